/*
 * Builds the addresses the support pages open and compares them. The host comes from the settings
 * in a directory, with trailing slashes removed. A page starts on an address with a query string,
 * then gets a path carrying the software and firmware version texts. Two addresses are compared
 * letter by letter, ignoring case.
 */
#include "option/settings/support_pages.h"

#include <algorithm>
#include <cctype>

#include "core/config_store.h"

namespace zuno::option {

std::string ReadSupportHost(const std::string& directory) {
  std::string host = ReadSupportHostSetting(directory);
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host.empty() ? kDefaultSupportHost : host;
}

std::string InitialSupportAddress(std::string_view host, SupportPage page) {
  const char* path =
      page == SupportPage::kUpdate
          ? "/driver_check.php?product=xxx_number&driver=xxx_number&firmware=xxx_number"
          : "/support.php?product=xxx_number&driver=xxx_number&firmware=xxx_number";
  return std::string(host) + path;
}

std::string SupportAddress(std::string_view host, SupportPage page, std::string_view software,
                           std::string_view firmware) {
  std::string address(host);
  // The update and help paths differ only in this prefix; the software and firmware texts follow
  // it, joined by '_'.
  address += page == SupportPage::kUpdate ? "/support_driver_7310000000016_"
                                          : "/support_help_7310000000016_";
  address += software;
  address += '_';
  address += firmware;
  return address;
}

bool SameAddress(std::string_view a, std::string_view b) {
  // The four-iterator std::equal returns false when the lengths differ. tolower gets unsigned char
  // values so that bytes above 127 are never passed as negatives.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace zuno::option
