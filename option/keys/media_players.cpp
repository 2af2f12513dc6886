/*
 * Maps player numbers to names and to menu command ids: player p is command 1001 + p, so command
 * 1003 gives player 2 and command 1005 gives -1.
 */
#include "option/keys/media_players.h"

namespace zuno::option {
namespace {

constexpr const char* kPlayerNames[kMediaPlayers] = {"Windows Media player", "iTunes",
                                                     "VLC Media Player", "Winamp"};
constexpr unsigned kFirstPlayerCommand = 1001;

}  // namespace

// Player 7 or -1 gives 0, so MediaPlayerName never reads outside the table.
int ShownMediaPlayer(int player) { return player >= 0 && player < kMediaPlayers ? player : 0; }

const char* MediaPlayerName(int player) { return kPlayerNames[ShownMediaPlayer(player)]; }

std::vector<skin::MenuEntry> MediaPlayerMenu() {
  std::vector<skin::MenuEntry> entries;
  for (int player = 0; player < kMediaPlayers; ++player)
    entries.push_back(
        {kFirstPlayerCommand + static_cast<unsigned>(player), kPlayerNames[player], false, {}});
  return entries;
}

int MediaPlayerOfCommand(unsigned command) {
  return command >= kFirstPlayerCommand && command < kFirstPlayerCommand + kMediaPlayers
             ? static_cast<int>(command - kFirstPlayerCommand)
             : -1;
}

}  // namespace zuno::option
