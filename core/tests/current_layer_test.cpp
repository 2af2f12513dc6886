#include "core/current_layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace zuno {
namespace {

// The profile and layer indexes come from files and from another process: the strict lookup
// refuses a damaged pair, the one the views use shows the first profile or layer instead.
TEST(CurrentLayer, DamagedIndexesAreRefusedOrShownAsTheFirst) {
  struct Case {
    int profile, layer;
    std::optional<ProfileLayer> current;
    ProfileLayer shown;
  };
  const Case cases[] = {
      {2, 3, ProfileLayer{2, 3}, {2, 3}}, {0, 0, ProfileLayer{0, 0}, {0, 0}},
      {4, 1, ProfileLayer{4, 1}, {4, 1}}, {5, 1, std::nullopt, {0, 0}},
      {-1, 2, std::nullopt, {0, 0}},      {3, 4, std::nullopt, {3, 0}},
      {3, -7, std::nullopt, {3, 0}},      {99999, 99999, std::nullopt, {0, 0}},
  };
  auto model = std::make_unique<ConfigModel>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "profile " << c.profile << ", layer " << c.layer);
    model->settings[Setting::CurrentProfile] = c.profile;
    for (ProfileRecord& profile : model->profiles) profile.currentLayer = 0;
    // A profile out of range has no layer of its own: the first profile's is 0.
    if (c.profile >= 0 && c.profile < kProfileCount)
      model->profiles[c.profile].currentLayer = c.layer;
    EXPECT_EQ(CurrentProfileLayer(*model), c.current);
    EXPECT_EQ(ShownProfileLayer(*model), c.shown);
    EXPECT_EQ(CurrentLayerRecord(*model) != nullptr, c.current.has_value());
  }
}

}  // namespace
}  // namespace zuno
