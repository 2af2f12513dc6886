#include "skin/control_spec.h"

#include <gtest/gtest.h>

#include <string>

namespace zuno::skin {
namespace {

TEST(ControlSpec, ParsesTheFieldsAsWritten) {
  const struct {
    const char* text;
    ControlSpec expected;
  } cases[] = {
      {"BUTTON_EXIT,277,4,22,22,", {"BUTTON_EXIT", {277, 4, 299, 26}, ""}},
      {"Exit,771, 4,22,22,Close the application without saving the changes to the device",
       {"Exit",
        {771, 4, 793, 26},
        "Close the application without saving the changes to the device"}},
      {"BUTTON_CANCEL,114,160,100,0,", {"BUTTON_CANCEL", {114, 160, 214, 160}, ""}},
      {"logo-light,20,68,200,20,Adjust logo brightness",
       {"logo-light", {20, 68, 220, 88}, "Adjust logo brightness"}},
      // A help text with commas keeps only its last piece.
      {"Button1,25,108,185,40,Click here to access online support, the support form or to "
       "send an email request",
       {"Button1", {25, 108, 210, 148}, "the support form or to send an email request"}},
      // The name is kept untrimmed; the tip is trimmed at both ends.
      {" a b ,1,2,3,4,\t tip \r\n", {" a b ", {1, 2, 4, 6}, "tip"}},
      {"neg,-5,+7,10,-3,x", {"neg", {-5, 7, 5, 4}, "x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseControlSpec(c.text), c.expected) << c.text;
}

TEST(ControlSpec, MissingOrBadNumbersReadAsZero) {
  const struct {
    const char* text;
    Rect rect;
    const char* tip;
  } cases[] = {
      {"", {0, 0, 0, 0}, ""},
      {"name", {0, 0, 0, 0}, "name"},
      {"name,", {0, 0, 0, 0}, ""},
      {"name,12", {12, 0, 12, 0}, "12"},
      {"name,12,34", {12, 34, 12, 34}, "34"},
      {"name,1,x,3,4,tip", {1, 0, 1, 0}, "tip"},   // stops at x: y, w and h stay 0
      {"name,1 ,2,3,4,tip", {1, 0, 1, 0}, "tip"},  // a blank before a comma is a mismatch
      {"name,,2,3,4,tip", {0, 0, 0, 0}, "tip"},
      // Without any comma: no name, numbers from the start, the whole text as tip.
      {" 42 help", {42, 0, 42, 0}, "42 help"},
  };
  for (const auto& c : cases) {
    const ControlSpec spec = ParseControlSpec(c.text);
    EXPECT_EQ(spec.rect, c.rect) << c.text;
    EXPECT_EQ(spec.tip, c.tip) << c.text;
  }
  EXPECT_EQ(ParseControlSpec("no commas here").name, "");
}

TEST(ControlSpec, LongFieldsAreCutAndHugeNumbersSaturate) {
  const std::string name(60, 'n');
  const std::string tip(600, 't');
  const ControlSpec spec = ParseControlSpec(name + ",1,2,3,4," + tip);
  EXPECT_EQ(spec.name, std::string(kControlNameMax, 'n'));
  EXPECT_EQ(spec.tip, std::string(kControlTipMax, 't'));

  const ControlSpec huge = ParseControlSpec("big,99999999999999999999,-99999999999,2147483647,5,");
  EXPECT_EQ(huge.rect, (Rect{2147483647, -2147483648, 2147483647, -2147483643}));
}

}  // namespace
}  // namespace zuno::skin
