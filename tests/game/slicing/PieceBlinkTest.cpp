#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/slicer/SliceableCharacter.h"
#include "game/combat/EnemyBrain.h"
#include "game/combat/PieceBlink.h"
#include "tests/game/slicing/SlicingFixture.h"

namespace slicing_test {
namespace {

constexpr engine::Color kBody{0.2f, 0.4f, 0.9f, 1.0f};
constexpr engine::Color kFlash{1.0f, 0.1f, 0.1f, 1.0f};

bool Flashing(engine::Renderer& r) {
  const engine::Color c = r.MaterialColor();
  return c.r == kFlash.r && c.g == kFlash.g && c.b == kFlash.b;
}

// Enemies whose brains survive a cut: each carries its own renderer and flash colour. The cuts are
// asked of the slicer directly, not by a sword: the pieces blink whoever cut them.
class PieceBlinkTest : public SlicingTest {
 protected:
  PieceBlinkTest() { PieceBlink::Install(e); }

  engine::Renderer& Enemy(GameObject& go) {
    auto& renderer = go.AddComponent<engine::Renderer>();
    renderer.SharedMaterial(std::make_shared<engine::Material>());
    renderer.MaterialColor(kBody);
    auto& brain = go.AddComponent<EnemyBrain>();
    brain._renderer = &renderer;
    brain._flashColor = kFlash;
    return renderer;
  }
};

TEST_F(PieceBlinkTest, EachPieceCarryingAnEnemyBlinksAndOthersDoNot) {
  // Two enemies riding one sliceable root, one above the cut and one below; a third stands apart.
  auto& root = e.CreateObject("Pair");
  root.AddComponent<engine::SliceableCharacter>();
  auto& upper = e.CreateObject("Upper", &root.transform());
  upper.transform().LocalPosition(Vec3(0.0f, 1.5f, 0.0f));
  upper.AddComponent<engine::BoxCollider>().Size(Vec3(0.5f));
  auto& lower = e.CreateObject("Lower", &root.transform());
  lower.transform().LocalPosition(Vec3(0.0f, 0.5f, 0.0f));
  lower.AddComponent<engine::BoxCollider>().Size(Vec3(0.5f));
  engine::Renderer& upperLook = Enemy(upper);
  engine::Renderer& lowerLook = Enemy(lower);
  engine::Renderer& bystander = Enemy(e.CreateObject("Bystander"));
  Frame();

  bool cut = false;
  root.GetComponent<engine::SliceableCharacter>()->Slice(engine::Plane::Through(engine::kUp, Vec3(0.0f, 1.0f, 0.0f)), 0,
                                                         [&](const engine::SliceResult& r) { cut = r.cut; });
  ASSERT_TRUE(cut);
  EXPECT_TRUE(Flashing(upperLook));
  EXPECT_TRUE(Flashing(lowerLook));
  EXPECT_FALSE(Flashing(bystander));
}

TEST_F(PieceBlinkTest, ACutPartOfAnEnemyMakesItBlinkBeforeTheCutIsReported) {
  auto& enemy = e.CreateObject("Enemy");
  engine::Renderer& look = Enemy(enemy);
  auto& shield = e.CreateObject("Shield", &enemy.transform());
  shield.transform().LocalPosition(Vec3(0.0f, 1.0f, 0.5f));
  shield.AddComponent<engine::BoxCollider>().Size(Vec3(0.8f, 0.8f, 0.1f));
  auto& sliceable = shield.AddComponent<engine::SliceableObject>();
  Frame();

  bool flashingWhenReported = false;
  sliceable.Slice(engine::Plane::Through(engine::kRight, shield.transform().Position()), 0,
                  [&](const engine::SliceResult& r) { flashingWhenReported = r.cut && Flashing(look); });
  EXPECT_TRUE(flashingWhenReported);
  // The engine frees a child destroyed in the same frame as its parent twice (reported to its owner):
  // let the cut part go before the engine shuts down and destroys the enemy.
  Frame();
}

}  // namespace
}  // namespace slicing_test
