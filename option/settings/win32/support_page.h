// `UpdatePage` and `HelpPage`: a face with one large button that, once clicked, gives way to
// the platform's web browser filling the page and opening the page's address on the
// support web server. There is no way back to the button: the browser stays until the main
// window closes. Where no browser can be made or no web engine can draw the page (Wine
// without its HTML engine), the page says so, shows the address, and offers a button that
// opens it in the system's own browser.
#pragma once

#include <string>

#include "option/settings/support_pages.h"
#include "option/settings/win32/web_browser.h"
#include "option/win32/option_pages.h"
#include "skin/win32/bitmap_button.h"
#include "skin/win32/display_controls.h"

namespace zuno::option::win32 {

// The browser's place on the page.
inline constexpr RECT kBrowserRect = {0, 0, 785, 330};

class SupportPageBase : public OptionPage {
 public:
  // Replaces the address the button opens when it differs (letters compared without regard
  // to case). A browser already open keeps the page it shows.
  void SetAddress(const std::string& address);
  const std::string& address() const { return address_; }
  // The browser, once the button was clicked (for the tests).
  const WebBrowser& browser() const { return browser_; }
  // Whether the page shows the address instead of a browser.
  bool showsAddress() const { return addressLabel_.hwnd() != nullptr; }

 protected:
  SupportPageBase(int face, SupportPage page, const PageContext& context);
  bool CreateControls() override;
  void OnDestroy() override;

 private:
  void OpenBrowser();
  void ShowAddress();
  void OpenInSystemBrowser();

  SupportPage page_;
  std::string address_;
  skin::win32::BitmapButton button_;
  WebBrowser browser_;
  skin::win32::TextLabel noteLabel_, addressLabel_;
  skin::win32::BitmapButton openButton_;
};

class UpdatePage : public SupportPageBase {
 public:
  explicit UpdatePage(const PageContext& context)
      : SupportPageBase(kBmpUpdatePage, SupportPage::kUpdate, context) {}
};

class HelpPage : public SupportPageBase {
 public:
  explicit HelpPage(const PageContext& context)
      : SupportPageBase(kBmpHelpPage, SupportPage::kHelp, context) {}
};

}  // namespace zuno::option::win32
