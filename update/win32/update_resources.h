// The updater's own resource numbers, written only here: the artwork's build reads them. They
// overlap the configuration application's, so the updater links its own artwork library
// (art/CMakeLists.txt, zuno_update_art).
#pragma once

#include "skin/skin_resources.h"

namespace zuno::update::win32 {

inline constexpr int kIconUpdater = 128;
inline constexpr int kBmpDownloadMask = 130;
inline constexpr int kBmpCancelDown = 132, kBmpCancelNormal = 133, kBmpCancelOver = 134;
inline constexpr int kBmpNoticeFace = 135;
inline constexpr int kBmpCloseDown = 136, kBmpCloseNormal = 137, kBmpCloseOver = 138;
inline constexpr int kBmpFailureFace = 139;
inline constexpr int kBmpOkDown = 140, kBmpOkNormal = 141, kBmpOkOver = 142;
inline constexpr int kBmpQuestionFace = 143;
inline constexpr int kBmpSuccessFace = 144;
inline constexpr int kBmpDownloadFace = 145;
inline constexpr int kBmpSmallMask = 146;
// The question whether to stop a download that runs.
inline constexpr int kBmpStopQuestionFace = 147;

// The updater's buttons under its own numbers (skin::ButtonFaces).
using skin::ButtonFaces;
inline constexpr ButtonFaces kOkFaces{kBmpOkNormal, kBmpOkOver, kBmpOkDown, kBmpOkNormal};
inline constexpr ButtonFaces kCancelFaces{kBmpCancelNormal, kBmpCancelOver, kBmpCancelDown,
                                          kBmpCancelNormal};
inline constexpr ButtonFaces kCloseFaces{kBmpCloseNormal, kBmpCloseOver, kBmpCloseDown,
                                         kBmpCloseNormal};

}  // namespace zuno::update::win32
