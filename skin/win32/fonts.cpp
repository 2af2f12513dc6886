#include "skin/win32/fonts.h"

#include <cstring>
#include <map>
#include <string>

namespace zuno::skin::win32 {
namespace {

// Free faces found on the machines the suite runs on (Wine shows the host's fonts).
constexpr const char* kFallbackFaces[] = {"DejaVu Sans", "Tahoma", "Arial"};

int CALLBACK NoteFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FaceInstalled(const char* face) {
  winui::WindowDC screen(nullptr);
  LOGFONTA query{};
  query.lfCharSet = DEFAULT_CHARSET;
  std::strncpy(query.lfFaceName, face, LF_FACESIZE - 1);
  bool found = false;
  EnumFontFamiliesExA(screen.Get(), &query, &NoteFace, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

// Enumerating the fonts is slow; each face is looked up once per program.
std::string AvailableFace(const char* face) {
  static std::map<std::string, std::string> chosen;
  auto found = chosen.find(face);
  if (found != chosen.end()) return found->second;
  std::string result = face;
  if (!FaceInstalled(face))
    for (const char* fallback : kFallbackFaces)
      if (FaceInstalled(fallback)) {
        result = fallback;
        break;
      }
  chosen.emplace(face, result);
  return result;
}

}  // namespace

winui::Font MakeFont(const char* face, int height, int width, int weight) {
  return winui::Font(CreateFontA(height, width, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                          DEFAULT_PITCH | FF_SWISS, AvailableFace(face).c_str()));
}

}  // namespace zuno::skin::win32
