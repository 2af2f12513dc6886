#include "option/settings/win32/support_page.h"

namespace zuno::option::win32 {

SupportPageBase::SupportPageBase(int face, SupportPage page, const PageContext& context)
    : OptionPage(face, context),
      page_(page),
      address_(InitialSupportAddress(kDefaultSupportHost, page)) {}

bool SupportPageBase::CreateControls() {
  const bool update = page_ == SupportPage::kUpdate;
  const bool made =
      update ? skin::win32::CreateBitmapButton(
                   hwnd_, button_, "Button1,25,108,185,40,Check for the latest driver update",
                   kUpdateButtonFaces, false, help_)
             : skin::win32::CreateBitmapButton(hwnd_, button_,
                                               "Button1,25,108,185,40,Click here to access online "
                                               "support, the support form or to send an email "
                                               "request",
                                               kHelpButtonFaces, false, help_);
  if (!made) return false;
  OnClicked(button_.hwnd(), [this] { OpenBrowser(); });
  return true;
}

void SupportPageBase::SetAddress(const std::string& address) {
  if (!SameAddress(address_, address)) address_ = address;
}

void SupportPageBase::OpenBrowser() {
  ShowWindow(button_.hwnd(), SW_HIDE);
  // Without a browser the page stays empty: nothing more is said.
  if (browser_.Create(hwnd_, kBrowserRect)) browser_.Navigate(address_);
}

void SupportPageBase::OnDestroy() {
  browser_.Destroy();
  OptionPage::OnDestroy();
}

}  // namespace zuno::option::win32
