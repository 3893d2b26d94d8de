#pragma once

#include <string>

#include "app/BotSkillOptions.h"
#include "app/GameOptions.h"

namespace CLI {
class App;
}

namespace app {

// The options of `play` and `bot`, which are one command underneath: `bot` is `play --bot`.
struct PlayOptions {
  std::string command;  // the command's name, for messages
  GameOptions game;
  bool bot = false;           // --bot: the bot plays through pointer input
  double seconds = 3.0;       // --seconds: game seconds to run (with the bot: at most)
  bool secondsGiven = false;  //
  int levels = 3;             // --levels: with the bot, levels to play
  bool levelsGiven = false;   //
  std::string trace;          // --trace FILE: with the bot, JSON lines of what happened
  BotSkill botSkill;          // --bot-human-like and the bot's skill options
  std::string record;         // --record FILE: record the session for `swingrun replay`
};

// Declares the shared options on `play` or `bot`; `out.bot` set beforehand makes it the bot command.
void AddPlayOptions(CLI::App& cmd, PlayOptions& out);

int RunPlay(const PlayOptions& options);  // PlayCommand.cpp
int RunBot(const PlayOptions& options);   // BotCommand.cpp

}  // namespace app
