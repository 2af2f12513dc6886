// The addresses the Update and Help pages open on the support web server. The server's
// scheme and name come from config.ini ([Support] Host), so that an installation (or a test)
// can point the pages at another server.
#pragma once

#include <string>
#include <string_view>

namespace zuno::option {

enum class SupportPage { kUpdate, kHelp };

inline constexpr const char* kDefaultSupportHost = "http://support.korvan.com";

// The host from config.ini in `directory`; the default when none is set. A trailing '/' is
// dropped, since every path starts with one.
std::string ReadSupportHost(const std::string& directory);

// The address a page holds before the main window gives it one.
std::string InitialSupportAddress(std::string_view host, SupportPage page);
// The address for this installation: the product number, the software version text and
// the firmware version text (empty when the version is unknown) in the page's path.
std::string SupportAddress(std::string_view host, SupportPage page, std::string_view software,
                           std::string_view firmware);

// Whether two addresses are the same, letters compared without regard to case.
bool SameAddress(std::string_view a, std::string_view b);

}  // namespace zuno::option
