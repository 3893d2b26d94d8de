#pragma once

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace app {

struct BotSkillOptions {
  CLI::Option* reactionDelay = nullptr;
  CLI::Option* aimError = nullptr;
};

// --bot-reaction-delay S and --bot-aim-error DEG, the bot's skill, into `reactionDelay` and `aimError`
// (0 and 0, its best, unless given). Every command that lets the bot play declares them alike.
BotSkillOptions AddBotSkillOptions(CLI::App& cmd, float& reactionDelay, float& aimError);

}  // namespace app
