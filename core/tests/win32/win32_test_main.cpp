/*
 * Runs the child role the command line names, if any; otherwise runs all tests.
 */
#include <gtest/gtest.h>

#include "core/tests/win32/child_process.h"

int main(int argc, char** argv) {
  int childResult = zuno::testing::RunChildIfAsked(argc, argv);
  // A negative result means no child role was asked for.
  if (childResult >= 0) return childResult;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
