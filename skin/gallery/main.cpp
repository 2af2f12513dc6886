// ZunoSkinGallery.exe: shows the toolkit gallery until it is closed.
#include <windows.h>

#include "skin/gallery/gallery_dialog.h"
#include "skin/win32/skin_menu.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  zuno::skin::win32::CoolMenu::Install();
  zuno::skin::gallery::GalleryDialog gallery;
  gallery.RunModal(nullptr);
  zuno::skin::win32::CoolMenu::Uninstall();
  return 0;
}
