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

// The bars' choices: a profile keeps its own layer, a layer goes to the profile shown (the
// first when the current index is damaged), and an index out of range changes nothing.
TEST(CurrentLayer, ChoicesWriteTheShownProfileAndRefuseIndexesOutOfRange) {
  struct Case {
    const char* what;
    int current;  // the current profile before the choice
    int profile;  // chosen with SelectProfile, -100 for none
    int layer;    // chosen with SelectLayer, -100 for none
    bool taken;
    int currentAfter;
    int layersAfter[kProfileCount];
  };
  const Case cases[] = {
      {"a profile keeps its layer", 1, 3, -100, true, 3, {0, 1, 2, 3, 0}},
      {"a layer of the current profile", 2, -100, 0, true, 2, {0, 1, 0, 3, 0}},
      {"the last layer", 4, -100, 3, true, 4, {0, 1, 2, 3, 3}},
      {"a profile past the last", 1, 5, -100, false, 1, {0, 1, 2, 3, 0}},
      {"a negative profile", 1, -1, -100, false, 1, {0, 1, 2, 3, 0}},
      {"a layer past the last", 1, -100, 4, false, 1, {0, 1, 2, 3, 0}},
      {"a damaged current profile: the first shown takes the layer",
       9,
       -100,
       2,
       true,
       9,
       {2, 1, 2, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto model = std::make_unique<ConfigModel>();
    model->settings[Setting::CurrentProfile] = c.current;
    for (int p = 0; p < kProfileCount; ++p) model->profiles[p].currentLayer = p % kLayerCount;
    const bool taken =
        c.profile != -100 ? SelectProfile(*model, c.profile) : SelectLayer(*model, c.layer);
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(model->settings[Setting::CurrentProfile], c.currentAfter);
    for (int p = 0; p < kProfileCount; ++p)
      EXPECT_EQ(model->profiles[p].currentLayer, c.layersAfter[p]) << "profile " << p;
  }
}

TEST(CurrentLayer, APairIsTakenWholeOrNotAtAll) {
  auto model = std::make_unique<ConfigModel>();
  model->settings[Setting::CurrentProfile] = 1;
  EXPECT_TRUE(SelectProfileLayer(*model, {4, 2}));
  EXPECT_EQ(CurrentProfileLayer(*model), (ProfileLayer{4, 2}));
  for (const ProfileLayer bad :
       {ProfileLayer{5, 0}, ProfileLayer{0, 4}, ProfileLayer{-1, 1}, ProfileLayer{2, -1}}) {
    EXPECT_FALSE(SelectProfileLayer(*model, bad));
    EXPECT_EQ(CurrentProfileLayer(*model), (ProfileLayer{4, 2}));
    EXPECT_EQ(model->profiles[2].currentLayer, 0);
  }
}

}  // namespace
}  // namespace zuno
