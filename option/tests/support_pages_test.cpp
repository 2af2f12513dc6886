/*
 * Checks how support page addresses are built from a host, a page kind and the driver and firmware
 * versions. It also checks that the host comes from the settings file with trailing slashes
 * dropped, and that addresses compare without regard to case.
 */
#include "option/settings/support_pages.h"

#include <gtest/gtest.h>

#include "core/config_store.h"
#include "core/ini_file.h"
#include "core/tests/temp_dir.h"

namespace zuno::option {
namespace {

TEST(SupportPages, AddressesCarryTheProductAndBothVersions) {
  EXPECT_EQ(SupportAddress("http://h", SupportPage::kUpdate, "1.67", "1.05"),
            "http://h/support_driver_7310000000016_1.67_1.05");
  EXPECT_EQ(SupportAddress("http://h", SupportPage::kHelp, "1.67", "1.05"),
            "http://h/support_help_7310000000016_1.67_1.05");
  // An unknown firmware version leaves its place empty.
  EXPECT_EQ(SupportAddress("http://h", SupportPage::kUpdate, "1.67", ""), "http://h/support_driver_7310000000016_1.67_");
  EXPECT_EQ(InitialSupportAddress("http://h", SupportPage::kHelp),
            "http://h/support.php?product=xxx_number&driver=xxx_number&firmware=xxx_number");
}

TEST(SupportPages, TheHostComesFromTheSettingsFileOrTheDefault) {
  zuno::testing::TempDir dir;
  EXPECT_EQ(ReadSupportHost(dir.Directory()), kDefaultSupportHost);
  // Both trailing slashes are stripped, so the host never ends in a separator before the page path
  // is joined on with its own slash.
  ASSERT_TRUE(IniFile(ConfigIniPath(dir.Directory())).WriteString("Support", "Host", "http://127.0.0.1:8123//"));
  EXPECT_EQ(ReadSupportHost(dir.Directory()), "http://127.0.0.1:8123");
}

TEST(SupportPages, AddressesCompareWithoutRegardToCase) {
  EXPECT_TRUE(SameAddress("HTTP://Host/A_1.67_", "http://host/a_1.67_"));
  // Only case is ignored: an extra version at the end still makes two addresses differ.
  EXPECT_FALSE(SameAddress("http://host/a_1.67_", "http://host/a_1.67_1.05"));
}

}  // namespace
}  // namespace zuno::option
