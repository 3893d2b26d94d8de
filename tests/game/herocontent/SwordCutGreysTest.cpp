// A sword swing through the shipped enemy: its halves flash, grey, and go as debris.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HeroContentScene.h"
#include "engine/render/Renderer.h"
#include "game/combat/EnemyBrain.h"
#include "game/combat/SliceSword.h"

namespace herocontent_test {
namespace {

// Returns Ref handles because the test keeps them until the pieces are destroyed and then expects
// them to be empty. Disabled renderers are skipped, so only looks that are being drawn count.
std::vector<engine::Ref<engine::Renderer>> DrawnLooksOfPieces(engine::Engine& e) {
  std::vector<engine::Ref<engine::Renderer>> looks;
  e.ForEachObject([&](engine::GameObject& go) {
    if (go.Name() != "Enemy_Positive" && go.Name() != "Enemy_Negative") return;
    if (go.transform().Parent()) return;  // a half of a cut limb, counted under its piece
    for (engine::Renderer* r : go.GetComponentsInChildren<engine::Renderer>()) {
      if (r->Enabled()) looks.emplace_back(r);
    }
  });
  return looks;
}

TEST_F(HeroContentScene, TheHalvesOfASwordCutEnemyFlashThenGreyUntilTheyGo) {
  Load(Weapons::Sword);
  engine::TemplatePtr enemyPrefab = Template("Enemy");
  ASSERT_NE(enemyPrefab, nullptr);
  // Two units to the weapon's right, where the drag below swings it.
  const Vec3 at = stick->transform().Position() + player->transform().Right() * 2.0f;
  engine::GameObject& enemy = e.Instantiate(*enemyPrefab, at, player->transform().Rotation());
  // Read before the swing, because the cut takes the enemy and its brain away.
  const engine::Color flash = enemy.GetComponent<EnemyBrain>()->_flashColor;
  Frame();
  std::vector<engine::Ref<engine::Renderer>> looks;
  // Stops at the first frame that has pieces, so the colours are read while the flash is fresh.
  for (int i = 0; i < 40 && looks.empty(); ++i) {
    DragFrame(engine::Vec2(40.0f, 0.0f));
    looks = DrawnLooksOfPieces(e);
  }
  ASSERT_FALSE(looks.empty()) << "the swing never cut the enemy";
  for (const auto& r : looks) {
    const engine::Color c = r->MaterialColor();
    // Accepts a flash that has faded by up to a fifth of its summed brightness.
    EXPECT_GT(c.r + c.g + c.b, 0.8f * (flash.r + flash.g + flash.b)) << r->gameObject()->Name() << " flashes";
  }

  Frame(90);  // 1.5 s
  for (const auto& r : looks) {
    ASSERT_TRUE(r);
    const engine::Color c = r->MaterialColor();
    // The three channel distances from mid grey are added: 0.505 in each gives 0.015 and passes,
    // 0.52 gives 0.06 and fails.
    EXPECT_LT(std::abs(c.r - 0.5f) + std::abs(c.g - 0.5f) + std::abs(c.b - 0.5f), 0.03f)
        << r->gameObject()->Name() << " is " << c.r << "," << c.g << "," << c.b;
  }
  // The cast drops a part frame, but the 90 frames already run more than cover it.
  Frame(static_cast<int>(SliceSword::kPieceLifetime / kFrame));
  for (const auto& r : looks) EXPECT_FALSE(r) << "the pieces go as debris";
}

}  // namespace
}  // namespace herocontent_test
