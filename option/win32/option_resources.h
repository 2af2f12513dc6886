// Resource numbers of the configuration application's own artwork (art/option), written only
// here: the artwork's build reads them (art/CMakeLists.txt). The buttons, check boxes and quick
// help bar it shares with every skinned program are the skin's (skin/skin_resources.h).
#pragma once

#include "skin/skin_resources.h"

namespace zuno::option::win32 {

inline constexpr int kIconOption = 128;

// The main window: its outline and its face in the four states of every button on it
// (each button's faces are cut out of these at its rectangle).
inline constexpr int kBmpMainMask = 239;
inline constexpr int kBmpMainNormal = 251;
inline constexpr int kBmpMainOver = 248;
inline constexpr int kBmpMainDown = 250;
inline constexpr int kBmpMainDisabled = 249;

// The pages: one outline, a face each.
inline constexpr int kBmpPageMask = 216;
inline constexpr int kBmpBrightnessPage = 238;
inline constexpr int kBmpUpdatePage = 231;
inline constexpr int kBmpHelpPage = 230;
// The Advanced page's face in the four states of every control on it.
inline constexpr int kBmpAdvancedNormal = 243;
inline constexpr int kBmpAdvancedOver = 240;
inline constexpr int kBmpAdvancedDown = 242;
inline constexpr int kBmpAdvancedDisabled = 241;
// The Update and Help pages' buttons.
inline constexpr int kBmpUpdateButtonNormal = 207, kBmpUpdateButtonOver = 205, kBmpUpdateButtonDown = 206;
inline constexpr int kBmpHelpButtonNormal = 211, kBmpHelpButtonOver = 208, kBmpHelpButtonDown = 210,
                     kBmpHelpButtonDisabled = 209;
// Where no web engine can show those pages: the button that opens them in the system's browser.
inline constexpr int kBmpOpenBrowserNormal = 310, kBmpOpenBrowserOver = 311,
                     kBmpOpenBrowserDown = 312;

// The LCD settings' dialogs and the driver reset warning (on the small dialogs' outline).
inline constexpr int kBmpDateMask = 282, kBmpDateFace = 283;
inline constexpr int kBmpTimeMask = 286, kBmpTimeFace = 281;
inline constexpr int kBmpPop3Mask = 284, kBmpPop3Face = 285;
inline constexpr int kBmpDriverResetFace = 225;

// The Main page: its face in the four states of every key on it, the hint label, and the
// two switch keys' own pictures (MRec and Esc, normal, over, down).
inline constexpr int kBmpMainPageNormal = 247, kBmpMainPageOver = 244, kBmpMainPageDown = 246,
                     kBmpMainPageDisabled = 245;
inline constexpr int kBmpKeyHint = 233;
inline constexpr int kBmpMrecNormal = 274, kBmpMrecOver = 277, kBmpMrecDown = 275;
inline constexpr int kBmpEscNormal = 280, kBmpEscOver = 278, kBmpEscDown = 279;

// The shortcut dialog.
inline constexpr int kBmpShortcutMask = 254, kBmpShortcutFace = 232;

// The game profile dialog.
inline constexpr int kBmpGameProfileMask = 218;
inline constexpr int kBmpGameProfileFace = 229;

// The short questions (the small ones share the skin's dialog outline, 213).
inline constexpr int kBmpCreateSetFace = 219;
inline constexpr int kBmpDeleteSetFace = 220;
inline constexpr int kBmpDeleteMacroFace = 221;
inline constexpr int kBmpSetNeededFace = 223;
inline constexpr int kBmpLibraryUnreadableFace = 222;
inline constexpr int kBmpKeyboardWarningMask = 302;
inline constexpr int kBmpKeyboardWarningFace = 296;
inline constexpr int kBmpHddWarningFace = 295;
inline constexpr int kBmpPlayerMask = 289;
inline constexpr int kBmpPlayerFace = 288;
inline constexpr int kBmpPlayerNormal = 291, kBmpPlayerOver = 287, kBmpPlayerDown = 290;

// The storage type of slot 5's layers.
inline constexpr int kBmpStorageMask = 293;
inline constexpr int kBmpStorageFace = 294;

// The macro manager, its two editor panels (one outline) and their buttons: normal, over,
// down (the disabled faces are the normal ones, but for the recording button's).
inline constexpr int kBmpManagerMask = 214, kBmpManagerFace = 228;
inline constexpr int kBmpSelectorNormal = 197, kBmpSelectorOver = 195, kBmpSelectorDown = 196;
inline constexpr int kBmpNewNormal = 193, kBmpNewOver = 194, kBmpNewDown = 192;
inline constexpr int kBmpDeleteNormal = 187, kBmpDeleteOver = 188, kBmpDeleteDown = 186;
inline constexpr int kBmpSwitchNormal = 184, kBmpSwitchOver = 185, kBmpSwitchDown = 183;
inline constexpr int kBmpPanelMask = 215, kBmpRecorderFace = 226, kBmpTimelinePanelFace = 227;
inline constexpr int kBmpRecordNormal = 166, kBmpRecordOver = 164, kBmpRecordDown = 165;
inline constexpr int kBmpStopNormal = 170, kBmpStopOver = 167, kBmpStopDown = 169, kBmpStopDisabled = 168;
inline constexpr int kBmpBarAddNormal = 173, kBmpBarAddOver = 171, kBmpBarAddDown = 172;
inline constexpr int kBmpBarDeleteNormal = 176, kBmpBarDeleteOver = 174, kBmpBarDeleteDown = 175;
inline constexpr int kBmpZoomPlusNormal = 182, kBmpZoomPlusOver = 177, kBmpZoomPlusDown = 181;
inline constexpr int kBmpZoomMinusNormal = 179, kBmpZoomMinusOver = 180, kBmpZoomMinusDown = 178;
// The macro manager's test play, and its stop while a test play runs.
inline constexpr int kBmpTestPlayNormal = 320, kBmpTestPlayOver = 321, kBmpTestPlayDown = 322,
                     kBmpTestPlayDisabled = 323;
inline constexpr int kBmpStopPlayNormal = 324, kBmpStopPlayOver = 325, kBmpStopPlayDown = 326;
// The question for a value of a timing change.
inline constexpr int kBmpTimingValueFace = 327;

// The button families: each button's four pictures (skin::ButtonFaces).
using skin::ButtonFaces;
inline constexpr ButtonFaces kMainFaces{kBmpMainNormal, kBmpMainOver, kBmpMainDown,
                                        kBmpMainDisabled};
inline constexpr ButtonFaces kAdvancedFaces{kBmpAdvancedNormal, kBmpAdvancedOver, kBmpAdvancedDown,
                                            kBmpAdvancedDisabled};
inline constexpr ButtonFaces kMainPageFaces{kBmpMainPageNormal, kBmpMainPageOver, kBmpMainPageDown,
                                            kBmpMainPageDisabled};
inline constexpr ButtonFaces kUpdateButtonFaces{kBmpUpdateButtonNormal, kBmpUpdateButtonOver,
                                                kBmpUpdateButtonDown, kBmpUpdateButtonNormal};
inline constexpr ButtonFaces kOpenBrowserFaces{kBmpOpenBrowserNormal, kBmpOpenBrowserOver,
                                               kBmpOpenBrowserDown, kBmpOpenBrowserNormal};
inline constexpr ButtonFaces kHelpButtonFaces{kBmpHelpButtonNormal, kBmpHelpButtonOver,
                                              kBmpHelpButtonDown, kBmpHelpButtonDisabled};
inline constexpr ButtonFaces kMrecFaces{kBmpMrecNormal, kBmpMrecOver, kBmpMrecDown, kBmpMrecNormal};
inline constexpr ButtonFaces kEscFaces{kBmpEscNormal, kBmpEscOver, kBmpEscDown, kBmpEscNormal};
inline constexpr ButtonFaces kPlayerFaces{kBmpPlayerNormal, kBmpPlayerOver, kBmpPlayerDown,
                                          kBmpPlayerNormal};
inline constexpr ButtonFaces kSelectorFaces{kBmpSelectorNormal, kBmpSelectorOver, kBmpSelectorDown,
                                            kBmpSelectorNormal};
inline constexpr ButtonFaces kNewFaces{kBmpNewNormal, kBmpNewOver, kBmpNewDown, kBmpNewNormal};
inline constexpr ButtonFaces kDeleteFaces{kBmpDeleteNormal, kBmpDeleteOver, kBmpDeleteDown,
                                          kBmpDeleteNormal};
inline constexpr ButtonFaces kSwitchFaces{kBmpSwitchNormal, kBmpSwitchOver, kBmpSwitchDown,
                                          kBmpSwitchNormal};
inline constexpr ButtonFaces kRecordFaces{kBmpRecordNormal, kBmpRecordOver, kBmpRecordDown,
                                          kBmpRecordNormal};
inline constexpr ButtonFaces kStopFaces{kBmpStopNormal, kBmpStopOver, kBmpStopDown,
                                        kBmpStopDisabled};
inline constexpr ButtonFaces kTestPlayFaces{kBmpTestPlayNormal, kBmpTestPlayOver, kBmpTestPlayDown,
                                            kBmpTestPlayDisabled};
inline constexpr ButtonFaces kStopPlayFaces{kBmpStopPlayNormal, kBmpStopPlayOver, kBmpStopPlayDown,
                                            kBmpStopPlayNormal};
inline constexpr ButtonFaces kBarAddFaces{kBmpBarAddNormal, kBmpBarAddOver, kBmpBarAddDown,
                                          kBmpBarAddNormal};
inline constexpr ButtonFaces kBarDeleteFaces{kBmpBarDeleteNormal, kBmpBarDeleteOver,
                                             kBmpBarDeleteDown, kBmpBarDeleteNormal};
inline constexpr ButtonFaces kZoomPlusFaces{kBmpZoomPlusNormal, kBmpZoomPlusOver, kBmpZoomPlusDown,
                                            kBmpZoomPlusNormal};
inline constexpr ButtonFaces kZoomMinusFaces{kBmpZoomMinusNormal, kBmpZoomMinusOver,
                                             kBmpZoomMinusDown, kBmpZoomMinusNormal};

}  // namespace zuno::option::win32
