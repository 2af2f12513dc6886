// Where the main window's controls sit, as control specs ("name,x,y,width,height,help"): the
// five page tabs side by side, the page area below them, the profile buttons, and the profile
// slot bar: for each slot its button, its storage type button (only slot 5's is wide enough to
// be seen), its profile name and its four layer buttons underneath. The window cuts each
// button's pictures out of its four faces at these rectangles, and the artwork generator
// (art/option/make_faces.py) reads this file to draw those faces, so a button is moved here
// and nowhere else.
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

// Create, Load, Save and Edit, in that order.
inline constexpr std::array<const char*, 4> kProfileButtonSpecs = {
    "Create,290,450,110,25,Create a new profile for the selected profile slot",
    "Load,430,450,110,25,Load a new profile for the selected profile slot",
    "Save,560,450,110,25,Save the current setting of the selected profile slot",
    "Edit,685,450,110,25,Edit the profile settings of the selected profile slot",
};

inline constexpr std::array<const char*, kProfileCount> kSlotSpecs = {
    "Profile 1,8,485,155,25,Click here to activate profile slot #1",
    "Profile 2,165,485,155,25,Click here to activate profile slot #2",
    "Profile 3,322,485,155,25,Click here to activate profile slot #3",
    "Profile 4,479,485,155,25,Click here to activate profile slot #4",
    "Profile 5,637,485,93,25,Click here to activate profile slot #5",
};
inline constexpr std::array<const char*, kProfileCount> kStoreTypeSpecs = {
    "Store Type,101,485,0,25,Click here to set macro store type",
    "Store Type,258,485,0,25,Click here to set macro store type",
    "Store Type,415,485,0,25,Click here to set macro store type",
    "Store Type,572,485,0,25,Click here to set macro store type",
    "Store Type,730,485,62,25,Click here to set macro store type",
};
inline constexpr std::array<const char*, kProfileCount> kProfileNameSpecs = {
    "Profile 1 name,8,514,152,21,Profile assigned to profile slot #1",
    "Profile 2 name,167,514,152,21,Profile assigned to profile slot #2",
    "Profile 3 name,324,514,152,21,Profile assigned to profile slot #3",
    "Profile 4 name,481,514,152,21,Profile assigned to profile slot #4",
    "Profile 5 name,639,514,152,21,Profile assigned to profile slot #5",
};
// The layer buttons: each slot's four left edges, in one row, all of one size.
inline constexpr int kLayerX[kProfileCount][kLayerCount] = {{68, 92, 116, 140},
                                                            {225, 249, 273, 297},
                                                            {382, 406, 430, 454},
                                                            {540, 564, 588, 612},
                                                            {698, 722, 746, 770}};
inline constexpr int kLayerY = 537;
inline constexpr int kLayerWidth = 23;
inline constexpr int kLayerHeight = 20;
// Layer button `layer` of slot `slot`: "L1".."L4" in a row under the slot's name; empty for a
// slot or layer that does not exist.
std::string LayerButtonSpec(int slot, int layer);

// The title bar's two buttons and the three that end the window.
inline constexpr const char* kMinimizeSpec = "Min,749,4,22,22,Minimize the application";
inline constexpr const char* kExitSpec =
    "Exit,771,4,22,22,Close the application without saving the changes to the device";
inline constexpr const char* kOkSpec =
    "OK,582,563,58,30,Save the setting on the device and close the application";
inline constexpr const char* kApplySpec = "Apply,640,563,72,30,Apply the setting to the device";
inline constexpr const char* kCancelSpec =
    "Cancel,712,563,80,30,Close the application without saving the changes to the device";

}  // namespace zuno::option
