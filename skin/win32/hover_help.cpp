/*
 * Posts hover-help changes to the target window; Hover skips the current text, so each change of
 * text posts once.
 */
#include "skin/win32/hover_help.h"

#include "skin/control_messages.h"

namespace zuno::skin::win32 {

void HoverHelp::Post(bool entering) const {
  if (target_) PostMessageA(target_, UM_QUICK_HELP, entering ? 1 : 0, 0);
}

void HoverHelp::Hover(std::string_view text) {
  if (text == text_) return;
  SetText(text);
  Post(true);
}

}  // namespace zuno::skin::win32
