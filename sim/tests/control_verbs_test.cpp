// The control verbs as a user meets them: the README's command table lists exactly the
// verbs the emulator knows, and each verb answers words it cannot take with its usage.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/tests/virtual_clock.h"
#include "sim/control_command.h"

namespace zuno::sim {
namespace {

// The verbs of the "## Control commands" table: the first word of each row's first cell.
std::set<std::string> ReadmeVerbs(const std::string& readme) {
  std::set<std::string> verbs;
  std::istringstream in(readme);
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("## ", 0) == 0) inSection = line == "## Control commands";
    if (!inSection || line.rfind("| `", 0) != 0) continue;
    const std::size_t start = 3;
    const std::size_t end = line.find_first_of(" `", start);
    verbs.insert(line.substr(start, end - start));
  }
  return verbs;
}

TEST(ControlVerbs, TheReadmeTableListsEveryVerbAndNoOther) {
  std::ifstream file(std::string(ZUNO_SOURCE_DIR) + "/sim/README.md");
  ASSERT_TRUE(file) << "cannot read sim/README.md under " << ZUNO_SOURCE_DIR;
  std::stringstream readme;
  readme << file.rdbuf();
  std::set<std::string> known;
  for (const ControlVerb& verb : ControlVerbs()) known.insert(std::string(verb.name));
  const std::set<std::string> documented = ReadmeVerbs(readme.str());
  EXPECT_EQ(documented, known);
  // The table is found at all: the press row is there.
  EXPECT_TRUE(documented.count("press"));
}

TEST(ControlVerbs, EachVerbAnswersWordsItCannotTakeWithItsUsage) {
  zuno::testing::VirtualClock clock;
  KeyboardEngine engine{clock};
  for (const ControlVerb& verb : ControlVerbs()) {
    const std::string name(verb.name);
    SCOPED_TRACE(name);
    const ControlReply reply = RunControlCommand(engine, name + " zz zz zz");
    EXPECT_FALSE(reply.ok);
    // Verbs that take no words do not know the line, as they always answered.
    const std::string expected = verb.usage == verb.name
                                     ? "unknown command: " + name + "\n"
                                     : "usage: " + std::string(verb.usage) + "\n";
    EXPECT_EQ(reply.text, expected);
    EXPECT_THAT(std::string(verb.usage), ::testing::HasSubstr(name));
  }
  std::uint32_t word;
  EXPECT_FALSE(engine.PopEvent(word));
}

}  // namespace
}  // namespace zuno::sim
