// The media players the player keys control, as the player dialog offers them in its menu:
// 0 "Windows Media player", 1 "iTunes", 2 "VLC Media Player", 3 "Winamp".
#pragma once

#include <vector>

#include "skin/skin_menu_model.h"

namespace zuno::option {

inline constexpr int kMediaPlayers = 4;

// A number out of range (a damaged layer record) counts as the first player.
int ShownMediaPlayer(int player);
const char* MediaPlayerName(int player);
// One command per player, 1001..1004, in their order.
std::vector<skin::MenuEntry> MediaPlayerMenu();
// The player a menu command chooses, or -1 when the command is not the menu's.
int MediaPlayerOfCommand(unsigned command);

}  // namespace zuno::option
