// The platform's web browser control embedded in a window: a minimal in-place site for it
// (client site, in-place site and frame), created, placed and navigated. Everything runs on
// the thread that created it, where OLE is initialised when the control is first asked for
// (`EndOle` ends it): a program that never shows a page pays neither the time nor the
// memory of OLE's libraries.
#pragma once

#include <windows.h>

#include <string>

#include "core/win32/handles.h"

namespace zuno::option::win32 {

// Ends the OLE the controls began on this thread, if they did; at the program's end.
void EndOle();

class WebBrowser {
 public:
  WebBrowser();
  ~WebBrowser();  // made where Site is whole
  WebBrowser(const WebBrowser&) = delete;
  WebBrowser& operator=(const WebBrowser&) = delete;

  // Whether the platform has a web engine that can draw a page: without one (Wine without its
  // HTML engine) the control opens addresses but shows only a blank area.
  static bool EngineAvailable();
  // Creates the control as a child of `parent` filling `rect` and shows it; false (and
  // nothing left behind) when the control cannot be created or activated.
  bool Create(HWND parent, const RECT& rect);
  // Asks the control to open `address` (its Navigate method, through its dispatch
  // interface); false when the control refused.
  bool Navigate(const std::string& address);
  // The address the control says it shows or is opening; empty when it says nothing.
  std::string LocationUrl() const;
  // Closes and lets go of the control.
  void Destroy();
  bool created() const;

 private:
  class Site;
  // Reference counted: the control may hold on to it until it lets go itself.
  ComPtr<Site> site_;
};

}  // namespace zuno::option::win32
