/*
 * Checks that the media player menu holds one entry per player in order, that each entry's command
 * maps back to its player, that unknown commands give -1, and that damaged stored numbers show and
 * name player 0.
 */
#include "option/keys/media_players.h"

#include <gtest/gtest.h>

#include <string>

namespace zuno::option {
namespace {

TEST(MediaPlayers, TheMenuChoosesEachPlayerAndDamagedNumbersShowTheFirst) {
  const std::vector<skin::MenuEntry> menu = MediaPlayerMenu();
  ASSERT_EQ(menu.size(), 4u);
  const char* const names[] = {"Windows Media player", "iTunes", "VLC Media Player", "Winamp"};
  for (int player = 0; player < kMediaPlayers; ++player) {
    EXPECT_EQ(menu[player].text, names[player]);
    EXPECT_EQ(MediaPlayerOfCommand(menu[player].id), player);
    EXPECT_STREQ(MediaPlayerName(player), names[player]);
  }
  for (unsigned command : {0u, 1000u, 1005u, 2001u}) EXPECT_EQ(MediaPlayerOfCommand(command), -1);
  for (int damaged : {-1, 4, 255}) {
    EXPECT_EQ(ShownMediaPlayer(damaged), 0);
    EXPECT_STREQ(MediaPlayerName(damaged), names[0]);
  }
}

}  // namespace
}  // namespace zuno::option
