#include <cmath>
#include <memory>
#include <string>
#include <vector>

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
constexpr float kStep = 1.0f / 60.0f;

bool Near(const engine::Color& a, const engine::Color& b) {
  return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
}

struct CutCase {
  const char* name;
  bool killedFirst;  // a weapon's kill in the same frame, as a sword's contact gives
  bool background;   // the cut computed on the slicer's worker
};

// An enemy of two limbs, each with its own look, cut through its chest: its own object goes with the
// cut, and its limbs and the halves of its chest live on in the two pieces.
class CutEnemyGreys : public SlicingTest, public ::testing::WithParamInterface<CutCase> {
 protected:
  CutEnemyGreys() { PieceBlink::Install(e); }

  void Step(int steps) {
    for (int i = 0; i < steps; ++i) e.Tick(kStep);
  }

  GameObject& Limb(GameObject& root, const char* name, float height) {
    auto& limb = e.CreateObject(name, &root.transform());
    limb.transform().LocalPosition(Vec3(0.0f, height, 0.0f));
    limb.AddComponent<engine::BoxCollider>().Size(Vec3(0.5f));
    auto& look = limb.AddComponent<engine::Renderer>();
    look.SharedMaterial(std::make_shared<engine::Material>());
    look.MaterialColor(kBody);
    return limb;
  }

  // Every look drawn in the two pieces.
  std::vector<engine::Renderer*> DrawnLooks() const {
    std::vector<engine::Renderer*> out;
    for (const char* name : {"Enemy_Positive", "Enemy_Negative"}) {
      GameObject* piece = e.Find(name);
      if (!piece) continue;
      for (engine::Renderer* r : piece->GetComponentsInChildren<engine::Renderer>()) {
        if (r->Enabled()) out.push_back(r);
      }
    }
    return out;
  }
};

TEST_P(CutEnemyGreys, ItsPiecesFlashThenGrey) {
  const CutCase c = GetParam();
  e.GetSystem<engine::Slicer>().Background(c.background);
  auto& root = e.CreateObject("Enemy");
  auto& cutter = root.AddComponent<engine::SliceableCharacter>();
  auto& brain = root.AddComponent<EnemyBrain>();
  brain._flashColor = kFlash;
  brain._renderer = Limb(root, "Chest", 1.5f).GetComponent<engine::Renderer>();
  Limb(root, "Legs", 0.5f);
  Step(1);
  engine::Ref<GameObject> enemy = &root;

  if (c.killedFirst) brain.Death(Vec3(0.0f, 0.0f, 1.0f));
  bool cut = false;
  cutter.Slice(engine::Plane::Through(engine::kUp, Vec3(0.0f, 1.5f, 0.0f)), 0,
               [&](const engine::SliceResult& r) { cut = r.cut; });
  e.GetSystem<engine::Slicer>().WaitIdle();
  Step(1);
  ASSERT_TRUE(cut);
  ASSERT_FALSE(enemy) << "the cut takes the enemy's own object away";
  const std::vector<engine::Renderer*> looks = DrawnLooks();
  // Two halves of the chest and the whole legs.
  ASSERT_EQ(looks.size(), 3u);
  for (engine::Renderer* r : looks) {
    EXPECT_GT(r->MaterialColor().r, 0.5f) << r->gameObject()->Name() << " flashes";
  }

  Step(90);  // 1.5 s
  for (engine::Renderer* r : DrawnLooks()) {
    EXPECT_TRUE(Near(r->MaterialColor(), EnemyBrain::kGrey))
        << r->gameObject()->Name() << " is " << r->MaterialColor().r << "," << r->MaterialColor().g << ","
        << r->MaterialColor().b;
  }
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutEnemyGreys,
                         ::testing::Values(CutCase{"CutAlone", false, false}, CutCase{"KilledThenCut", true, false},
                                           CutCase{"CutInTheBackground", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace slicing_test
