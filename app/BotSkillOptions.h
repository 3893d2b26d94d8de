#pragma once

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace bot {
struct BotSettings;
}  // namespace bot

namespace app {

// The bot's skill as the command line gives it: a value below 0 was not given.
struct BotSkill {
  bool humanLike = false;       // --bot-human-like
  float reactionDelay = -1.0f;  // --bot-reaction-delay S
  float aimError = -1.0f;       // --bot-aim-error DEG
  float fingerSpeed = -1.0f;    // --bot-finger-speed W

  // The bot at its best, or the human-like model with --bot-human-like, with each value given on the
  // command line in place of its own.
  void ApplyTo(bot::BotSettings& settings) const;
};

struct BotSkillOptions {
  CLI::Option* humanLike = nullptr;
  CLI::Option* reactionDelay = nullptr;
  CLI::Option* aimError = nullptr;
  CLI::Option* fingerSpeed = nullptr;
};

// --bot-human-like, --bot-reaction-delay S, --bot-aim-error DEG and --bot-finger-speed W, the bot's
// skill, into `skill`. Every command that lets the bot play declares them alike.
BotSkillOptions AddBotSkillOptions(CLI::App& cmd, BotSkill& skill);

}  // namespace app
