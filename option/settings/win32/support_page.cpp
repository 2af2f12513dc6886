/*
 * Runs the Update and Help pages. CreateControls makes the page's one button. A click on it hides
 * the button and tries the embedded browser on address_. When the web engine is missing, or the
 * browser cannot be made or cannot navigate, the browser is torn down and ShowAddress puts up a
 * note, the address and a button that passes the address to the shell. SetAddress may change
 * address_ at any time, and what is already on the page stays as it is.
 */
#include "option/settings/win32/support_page.h"

#include <shellapi.h>

#include "core/win32/late_bound.h"
#include "skin/skin_colours.h"

namespace zuno::option::win32 {

// Until the main window sets one, the address is built from the default support host.
SupportPageBase::SupportPageBase(int face, SupportPage page, const PageContext& context)
    : OptionPage(face, context),
      page_(page),
      address_(InitialSupportAddress(kDefaultSupportHost, page)) {}

bool SupportPageBase::CreateControls() {
  // The page kind picks only the button's help text and faces; its place and its click are the
  // same for both pages.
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
  // When SameAddress counts the two addresses as equal, address_ keeps its old spelling.
  if (!SameAddress(address_, address)) address_ = address;
}

void SupportPageBase::OpenBrowser() {
  // The button is hidden before the attempt and stays hidden whichever way it goes.
  ShowWindow(button_.hwnd(), SW_HIDE);
  if (WebBrowser::EngineAvailable() && browser_.Create(hwnd_, kBrowserRect) &&
      browser_.Navigate(address_))
    return;
  // This also closes a browser that was made but could not navigate, before the address takes its
  // place.
  browser_.Destroy();
  ShowAddress();
}

// The button that opens the address elsewhere takes the place of the page's own, and the two
// lines beside it, over the face's text, say why and show the address.
void SupportPageBase::ShowAddress() {
  // The open button takes the hidden button's rectangle, 25,108,185,40.
  const bool made = skin::win32::CreateLabel(hwnd_, noteLabel_, "Note,240,108,530,20,") &&
                    skin::win32::CreateLabel(
                        hwnd_, addressLabel_,
                        "Address,240,128,530,20,The page's address on the support site", help_) &&
                    skin::win32::CreateBitmapButton(
                        hwnd_, openButton_, "Open,25,108,185,40,Opens the page in your web browser",
                        kOpenBrowserFaces, false, help_);
  // If any of the three controls could not be made, the page keeps its face with the button
  // hidden.
  if (!made) return;
  for (skin::win32::TextLabel* label : {&noteLabel_, &addressLabel_}) {
    label->SetCompact(true);
    label->SetBackgroundColour(skin::kPageColour);
  }
  noteLabel_.SetText("No web engine here can show this page. Open it in your browser:", false);
  addressLabel_.SetText(address_, true);
  OnClicked(openButton_.hwnd(), [this] { OpenInSystemBrowser(); });
}

void SupportPageBase::OpenInSystemBrowser() {
  // The shell's library is loaded the first time it is wanted.
  const auto shellExecute =
      zuno::win32::LateBound<decltype(&ShellExecuteA)>("shell32.dll", "ShellExecuteA");
  // When shell32 or its function cannot be loaded, result is 0 and is handled as a failed start.
  const auto result = shellExecute
                          ? reinterpret_cast<INT_PTR>(shellExecute(hwnd_, "open", address_.c_str(),
                                                                   nullptr, nullptr, SW_SHOWNORMAL))
                          : 0;
  // ShellExecute returns a value above 32 on success. Any other value only changes the note, which
  // asks the user to copy the address by hand.
  if (result <= 32)
    noteLabel_.SetText("No web browser could be started: copy the address below into one.", true);
}

void SupportPageBase::OnDestroy() {
  // The browser control is closed before the page's own window goes.
  browser_.Destroy();
  OptionPage::OnDestroy();
}

}  // namespace zuno::option::win32
