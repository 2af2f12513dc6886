// Where the main window's controls sit, as control strings: the five page tabs side by side,
// the page area below them, and the profile slot bar: for each slot its button, its storage
// type button (only slot 5's is wide enough to be seen), its profile name and its four layer
// buttons underneath.
#pragma once

#include <array>
#include <string>

#include "core/config_model.h"

namespace zuno::option {

inline constexpr int kMainPageCount = 5;
inline constexpr std::array<const char*, kMainPageCount> kTabSpecs = {
    "Main,4,75,160,38,Main settings for the selected device",
    "Brightness,164,75,157,38,Brightness Settings for the selected device",
    "Advanced,321,75,157,38,Advanced settings for the selected device",
    "Update,478,75,157,38,Check for the lastest driver update",
    "Help,635,75,157,38,Get help and support",
};
inline constexpr const char* kPageArea = "Page position,6,115,790,330,";

inline constexpr std::array<const char*, kProfileCount> kSlotSpecs = {
    "Profile 1,8, 485,155,25,Click here to activate profile slot #1",
    "Profile 2,165, 485,155,25,Click here to activate profile slot #2",
    "Profile 3,322, 485,155,25,Click here to activate profile slot #3",
    "Profile 4,479, 485,155,25,Click here to activate profile slot #4",
    "Profile 5,637, 485,93,25,Click here to activate profile slot #5",
};
inline constexpr std::array<const char*, kProfileCount> kStoreTypeSpecs = {
    "Store Type,101, 485,0,25,Click here to set macro store type",
    "Store Type,258, 485,0,25,Click here to set macro store type",
    "Store Type,415, 485,0,25,Click here to set macro store type",
    "Store Type,572, 485,0,25,Click here to set macro store type",
    "Store Type,730, 485,62,25,Click here to set macro store type",
};
inline constexpr std::array<const char*, kProfileCount> kProfileNameSpecs = {
    "Profile 1 name,8,   514,152,21,Profile assigned to profile slot #1",
    "Profile 2 name,167, 514,152,21,Profile assigned to profile slot #2",
    "Profile 3 name,324, 514,152,21,Profile assigned to profile slot #3",
    "Profile 4 name,481, 514,152,21,Profile assigned to profile slot #4",
    "Profile 5 name,639, 514,152,21,Profile assigned to profile slot #5",
};
// Layer button `layer` of slot `slot`: "L1".."L4" in a row under the slot's name.
std::string LayerButtonSpec(int slot, int layer);

}  // namespace zuno::option
