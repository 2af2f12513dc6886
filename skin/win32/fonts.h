// The toolkit's fonts. The artwork's face "Eurostile" is rarely installed; when it is
// missing a free face with similar proportions stands in, so texts keep their size.
#pragma once

#include <windows.h>

#include "winui/gdi.h"

namespace zuno::skin::win32 {

inline constexpr const char* kSkinFace = "Eurostile";

// A font of the given face, height, average character width (0: the face's own) and weight.
winui::Font MakeFont(const char* face, int height, int width, int weight);

}  // namespace zuno::skin::win32
