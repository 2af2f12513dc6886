/*
 * Checks that SplitChosenFiles breaks a file dialog's NUL-separated buffer into either one full
 * path or a folder followed by file names. It also checks that FirstChosenPath joins the folder
 * and the first name with a backslash, and gives an empty path when nothing was chosen.
 */
#include "option/settings/file_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zuno::option {
namespace {

using Parts = std::vector<std::string>;

TEST(FileChoice, OnePathOrAFolderWithNamesAndNothingPastTheBuffer) {
  struct Case {
    std::string buffer;
    Parts parts;
    std::string first;
  };
  const Case cases[] = {
      {std::string("C:\\games\\a.exe\0\0", 16), {"C:\\games\\a.exe"}, "C:\\games\\a.exe"},
      {std::string("C:\\games\0a.exe\0b.exe\0\0", 23),
       {"C:\\games", "a.exe", "b.exe"},
       "C:\\games\\a.exe"},
      {std::string("\0\0", 2), {}, ""},
      {std::string(), {}, ""},
      // A buffer the dialog filled to its end without the closing NULs.
      {std::string("C:\\x\0abc", 8), {"C:\\x", "abc"}, "C:\\x\\abc"},
  };
  for (const Case& c : cases) {
    // The size is passed explicitly because the buffer holds embedded NULs. The last case gives 8
    // bytes with no closing NULs, so splitting must stop at the size and not read further.
    const Parts parts = SplitChosenFiles(c.buffer.data(), c.buffer.size());
    EXPECT_EQ(parts, c.parts) << c.first;
    EXPECT_EQ(FirstChosenPath(parts), c.first);
  }
}

}  // namespace
}  // namespace zuno::option
