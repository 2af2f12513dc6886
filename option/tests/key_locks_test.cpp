#include "option/settings/key_locks.h"

#include <gtest/gtest.h>

#include <set>

#include "skin/control_spec.h"

namespace zuno::option {
namespace {

// Each box writes a setting of its own, and the boxes stand one under the other.
TEST(KeyLocks, EachBoxHasItsOwnSettingAndRow) {
  std::set<Setting> fields;
  int previousBottom = 0;
  for (const LockKeyBox& box : kLockKeyBoxes) {
    SCOPED_TRACE(box.spec);
    EXPECT_TRUE(fields.insert(box.field).second);
    const skin::Rect rect = skin::ParseControlSpec(box.spec).rect;
    EXPECT_GE(rect.top, previousBottom);
    previousBottom = rect.bottom;
  }
}

TEST(KeyLocks, OnlyModeZeroActsAsTheWindowsKey) {
  struct Case {
    int mode;
    WindowsKeyView view;
  };
  for (const Case& c : {Case{0, {true, false, 1}}, Case{1, {false, true, 0}},
                        Case{2, {false, true, 0}}, Case{-1, {false, true, 0}}})
    EXPECT_EQ(WindowsKeyViewOf(c.mode), c.view) << c.mode;
}

}  // namespace
}  // namespace zuno::option
