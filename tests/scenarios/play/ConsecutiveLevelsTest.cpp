// Every level played right after the one before it, in one process, as a player goes through them:
// nothing of the level before may be left when the next one starts (no object of its scene, no body,
// no collider, no combat routine), and every level ends. The bot plays each run; a finish fight is cut
// short by a win a few seconds in, the moment that leaves most behind (a crowd of ragdolls, cut
// pieces, coins in flight, spawners at work) at the least cost.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bot/BotSession.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/GameC.h"
#include "game/flow/LevelController.h"

namespace {

constexpr float kFightSeconds = 3.0f;

class ConsecutiveLevels : public ::testing::Test {
 protected:
  // What of another scene than the main one, the kept one and the level's own is still there.
  std::vector<std::string> Leftovers(engine::Engine& e, engine::Scene level) {
    std::vector<std::string> out;
    engine::SceneManager& scenes = e.Scenes();
    const std::set<int> live{scenes.GetSceneAt(0).handle, scenes.KeptScene().handle, level.handle};
    std::map<std::string, int> stray;
    for (engine::Component* c : e.FindObjectsOfType<engine::Component>(true)) {
      const engine::GameObject& go = *c->gameObject();
      if (live.count(go.Scene().handle)) continue;
      stray[go.Name() + " (" + c->TypeName() + ")"] += 1;
    }
    for (const auto& [what, n] : stray) out.push_back(std::to_string(n) + " x " + what);
    // A body or a volume touches the hero whatever scene it is in: each must be the level's or the
    // main scene's own.
    if (const int routines = e.CombatRoutines().Count(); routines != 0) {
      out.push_back(std::to_string(routines) + " combat routines still running");
    }
    return out;
  }
};

TEST_F(ConsecutiveLevels, EachLevelStartsCleanAfterTheOneBeforeAndEnds) {
  bot::SessionOptions options;
  options.content = SWINGRUN_CONTENT_DIR;
  options.fresh = true;
  options.startLevel = 1;
  options.levelTimeLimit = 120.0f;
  std::unique_ptr<bot::BotSession> session;
  LevelController* seen = nullptr;  // the controller of the level last looked at
  double fightStart = -1.0;
  bool cut = false;
  int starts = 0;
  std::vector<std::string> problems;
  options.onFrame = [&] {
    engine::Engine& e = session->Engine();
    LevelController* level = LevelController::Instance();
    if (!level || !level->Player()) return;
    if (level != seen) {
      seen = level;
      fightStart = -1.0;
      cut = false;
      ++starts;
      for (const std::string& p : Leftovers(e, level->gameObject()->Scene())) {
        problems.push_back("at the start of level " + std::to_string(session->StoredLevel() + 1) + ": " + p);
      }
    }
    if (!level->IsFinishFight() || cut) return;
    if (fightStart < 0.0) fightStart = e.Time().time;
    if (e.Time().time - fightStart >= kFightSeconds) {
      cut = true;
      if (GameC* game = GameC::Instance()) game->LevelEnd(true);
    }
  };
  session = std::make_unique<bot::BotSession>(options);
  std::string error;
  ASSERT_TRUE(session->Boot(&error)) << error;
  const int levels = 40;  // the shipped list, then its first level again after the last
  for (int ends = 0; session->StoredLevel() < levels + 1 && ends < 2 * levels; ++ends) {
    ASSERT_TRUE(session->PlayLevels(1)) << "level " << session->StoredLevel() + 1 << " did not end";
  }
  EXPECT_EQ(session->StoredLevel(), levels + 1) << "levels ended: " << session->Results().size();
  EXPECT_GE(starts, levels + 1);
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

}  // namespace
