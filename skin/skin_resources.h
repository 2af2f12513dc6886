// Resource numbers of the skin's shared artwork (art/skin), compiled into every program that
// shows skinned dialogs. The numbers are written only here: the artwork's build reads them
// (art/CMakeLists.txt). Buttons list their images as normal, over, down, disabled.
#pragma once

namespace zuno::skin {

// The four pictures of a button: normal, over (the pointer on it), down (pressed, or checked)
// and disabled. A family without a disabled picture shows the normal one.
struct ButtonFaces {
  int normal;
  int over;
  int down;
  int disabled;
};

inline constexpr int kBmpOkNormal = 148, kBmpOkOver = 149, kBmpOkDown = 150;
inline constexpr int kBmpCancelDown = 151, kBmpCancelNormal = 152, kBmpCancelOver = 153;
inline constexpr int kBmpCloseOver = 154, kBmpCloseDown = 155, kBmpCloseNormal = 156;
inline constexpr int kBmpBrowseOver = 157, kBmpBrowseDisabled = 158, kBmpBrowseDown = 159,
                     kBmpBrowseNormal = 160;
inline constexpr int kBmpYesOver = 199, kBmpYesDown = 203, kBmpYesNormal = 204;
inline constexpr int kBmpNoDown = 200, kBmpNoNormal = 201, kBmpNoOver = 202;
// Check boxes: unchecked, hovered, checked, disabled.
inline constexpr int kBmpCheckOver = 161, kBmpCheckChecked = 162, kBmpCheckNormal = 163,
                     kBmpCheckDisabled = 297;
inline constexpr int kBmpRadioOver = 255, kBmpRadioChecked = 256, kBmpRadioNormal = 257;
inline constexpr int kBmpSliderThumbSmall = 252, kBmpSliderThumbLarge = 253;
inline constexpr int kBmpSpinOver = 234, kBmpSpinDisabled = 235, kBmpSpinDown = 236,
                     kBmpSpinNormal = 237;
// The scroll bar skin, in the order of its record (scroll_bar_model.h).
inline constexpr int kBmpScrollUpNormal = 268, kBmpScrollUpHover = 258, kBmpScrollDownNormal = 259,
                     kBmpScrollDownHover = 260, kBmpScrollLeftNormal = 261,
                     kBmpScrollLeftHover = 262, kBmpScrollRightNormal = 263,
                     kBmpScrollRightHover = 264, kBmpScrollThumbHover = 272, kBmpScrollTrack = 273,
                     kBmpScrollThumbNormal = 271;
inline constexpr int kBmpQuickHelpBar = 292;
inline constexpr int kBmpTimelineMask = 212, kBmpTimelineFace = 224;
// The outline shared by the small message dialogs (303 × 200).
inline constexpr int kBmpDialogMask = 213;
inline constexpr int kIconSubmenuArrow = 145;

inline constexpr ButtonFaces kOkFaces{kBmpOkNormal, kBmpOkOver, kBmpOkDown, kBmpOkNormal};
inline constexpr ButtonFaces kCancelFaces{kBmpCancelNormal, kBmpCancelOver, kBmpCancelDown,
                                          kBmpCancelNormal};
inline constexpr ButtonFaces kCloseFaces{kBmpCloseNormal, kBmpCloseOver, kBmpCloseDown,
                                         kBmpCloseNormal};
inline constexpr ButtonFaces kBrowseFaces{kBmpBrowseNormal, kBmpBrowseOver, kBmpBrowseDown,
                                          kBmpBrowseDisabled};
inline constexpr ButtonFaces kYesFaces{kBmpYesNormal, kBmpYesOver, kBmpYesDown, kBmpYesNormal};
inline constexpr ButtonFaces kNoFaces{kBmpNoNormal, kBmpNoOver, kBmpNoDown, kBmpNoNormal};
inline constexpr ButtonFaces kCheckFaces{kBmpCheckNormal, kBmpCheckOver, kBmpCheckChecked,
                                         kBmpCheckDisabled};
inline constexpr ButtonFaces kRadioFaces{kBmpRadioNormal, kBmpRadioOver, kBmpRadioChecked,
                                         kBmpRadioNormal};
inline constexpr ButtonFaces kSpinFaces{kBmpSpinNormal, kBmpSpinOver, kBmpSpinDown,
                                        kBmpSpinDisabled};

}  // namespace zuno::skin
