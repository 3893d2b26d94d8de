/*
 * Checks that layer ids are looked up by name in the engine's layer table, and that the mask
 * helpers agree with each other for layers in and out of range. The lookups keep an id once it is
 * found, for the whole run and across engines. The table tests therefore give each engine the same
 * numbering, and the test for undefined layers needs a process of its own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "game/combat/LayerMaskExtensions.h"
#include "game/combat/LayersUtility.h"

namespace {

struct LayerCase {
  const char* name;
  // A plain function pointer, as the getters are static and take no arguments.
  int (*property)();
  int layer;
};

class LayerIds : public ::testing::TestWithParam<LayerCase> {
 protected:
  // Runs for each case, because each one has its own engine. The numbers must not differ between
  // them, or an id cached under an earlier engine would be wrong for the next.
  LayerIds() {
    e.GetLogger().SetConsole(false);
    // The content's numbering; "Default" is layer 0 in every table.
    const char* names[] = {"TransparentFX", "Ignore Raycast", "Water",       "UI",           "Player",
                           "Enemy",         "PlayerWeapon",   "EnemyWeapon", "DestroyedPart"};
    const int numbers[] = {1, 2, 4, 5, 8, 9, 10, 11, 12};
    for (int i = 0; i < 9; ++i) e.Layers().SetName(numbers[i], names[i]);
  }
  engine::Engine e;
};

TEST_P(LayerIds, ReadTheLayerTableByName) { EXPECT_EQ(GetParam().property(), GetParam().layer); }

INSTANTIATE_TEST_SUITE_P(Table, LayerIds,
                         ::testing::Values(LayerCase{"Default", &LayersUtility::Default, 0},
                                           LayerCase{"TransparentFX", &LayersUtility::TransparentFX, 1},
                                           LayerCase{"IgnoreRaycast", &LayersUtility::IgnoreRaycast, 2},
                                           LayerCase{"Water", &LayersUtility::Water, 4},
                                           LayerCase{"UI", &LayersUtility::UI, 5},
                                           LayerCase{"Player", &LayersUtility::Player, 8},
                                           LayerCase{"Enemy", &LayersUtility::Enemy, 9},
                                           LayerCase{"PlayerWeapon", &LayersUtility::PlayerWeapon, 10},
                                           LayerCase{"EnemyWeapon", &LayersUtility::EnemyWeapon, 11},
                                           LayerCase{"DestroyedPart", &LayersUtility::DestroyedPart, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// The caches live for the whole run, so this runs in a freshly started copy of the test program.
TEST(LayersUtilityTest, AnUndefinedLayerIsLookedUpAgainUntilItExists) {
  // The "fast" style can fork this process together with its caches. If the table tests had
  // already stored 12 for DestroyedPart, the first check for -1 would fail.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Only the exit code comes back from the child process, so the checks are gathered in one bool.
  // Asking twice for the missing layer shows that -1 is not kept; renaming layer 17 afterwards
  // shows that a found id is.
  EXPECT_EXIT(
      {
        engine::Engine e;
        e.GetLogger().SetConsole(false);
        bool ok = LayersUtility::DestroyedPart() == -1 && LayersUtility::DestroyedPart() == -1;
        e.Layers().SetName(17, "DestroyedPart");
        ok = ok && LayersUtility::DestroyedPart() == 17;
        // Found once, the id is kept for the run.
        e.Layers().SetName(17, "Renamed");
        ok = ok && LayersUtility::DestroyedPart() == 17;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(LayersUtilityTest, TagNames) {
  EXPECT_STREQ(LayersUtility::TAG_Untagged, "Untagged");
  EXPECT_STREQ(LayersUtility::TAG_Finish, "Finish");
  EXPECT_STREQ(LayersUtility::TAG_Unhookable, "Unhookable");
}

struct MaskCase {
  std::uint32_t mask;
  int layer;
  bool in;
};

class Membership : public ::testing::TestWithParam<MaskCase> {};

TEST_P(Membership, AllThreeTestsAgree) {
  const MaskCase c = GetParam();
  EXPECT_EQ(LayerMaskExtensions::Includes(c.mask, c.layer), c.in);
  EXPECT_EQ(LayerMaskExtensions::Excludes(c.mask, c.layer), !c.in);
  // This helper takes the layer first, the other two the mask first. Both are integers, so swapped
  // arguments would still compile.
  EXPECT_EQ(LayersUtility::IsLayerInMask(c.layer, c.mask), c.in);
}

// 0x80000000 has only bit 31 set and 0x7FFFFFFF has all but that one, which tests the sign bit
// both ways. Layers -1 and 32 belong to no mask, not even the full one; C++ leaves a 32-bit shift
// by either undefined, so they cannot be left to the shift.
INSTANTIATE_TEST_SUITE_P(Masks, Membership,
                         ::testing::Values(MaskCase{1u << 9, 9, true}, MaskCase{1u << 9, 8, false},
                                           MaskCase{1u, 0, true}, MaskCase{0x80000000u, 31, true},
                                           MaskCase{0x7FFFFFFFu, 31, false}, MaskCase{0xFFFFFFFFu, 0, true},
                                           MaskCase{0u, 0, false}, MaskCase{0xFFFFFFFFu, -1, false},
                                           MaskCase{0xFFFFFFFFu, 32, false}));

}  // namespace
