/*
 * Checks that the pool hands back stored objects last in, first out, and calls its factory when
 * nothing is stored. The fixture's functions count resets and one-time actions in each Item, so
 * the tests read the pool's behaviour from the objects themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/util/Pool.h"

namespace {

struct Item {
  std::string name;
  int resets = 0;
  int inits = 0;
};
using ItemPtr = std::shared_ptr<Item>;

class PoolTest : public ::testing::Test {
 protected:
  int made = 0;
  // The 4 makes no objects up front: the first one asked of an empty pool is still new1.
  Pool<ItemPtr> pool{4, [this] { return std::make_shared<Item>(Item{"new" + std::to_string(++made)}); },
                     [](ItemPtr& i) { ++i->resets; }, [](ItemPtr& i) { ++i->inits; }};
};

TEST_F(PoolTest, ReusesTheLastStoredFirstAndMakesNewOnlyWhenEmpty) {
  auto a = std::make_shared<Item>(Item{"A"});
  auto b = std::make_shared<Item>(Item{"B"});
  pool.Store(a);
  pool.Store(b);
  EXPECT_EQ(pool.Create(), b);
  EXPECT_EQ(pool.Create(), a);
  EXPECT_EQ(a->resets, 1);
  EXPECT_EQ(a->inits, 0);  // the one-time action is for objects the pool makes

  ItemPtr fresh = pool.Create();
  EXPECT_EQ(fresh->name, "new1");
  EXPECT_EQ(fresh->inits, 1);
  pool.Store(fresh);
  EXPECT_EQ(pool.Create(), fresh);
  EXPECT_EQ(fresh->inits, 1);  // not again on reuse
}

TEST_F(PoolTest, SizeCountsStoredObjects) {
  for (int i = 0; i < 3; ++i) pool.Store(std::make_shared<Item>());
  pool.Create();
  EXPECT_EQ(pool.GetSize(), 2);
}

TEST(PoolWithoutFunctions, GivesTheEmptyValueAndStillRunsTheOneTimeAction) {
  int inits = 0;
  // With no factory the pool passes a null pointer to the one-time action, so such an action must
  // accept null.
  Pool<ItemPtr> pool(-3, {}, {}, [&](ItemPtr& p) {
    EXPECT_EQ(p, nullptr);
    ++inits;
  });
  EXPECT_EQ(pool.Create(), nullptr);
  EXPECT_EQ(inits, 1);
}

}  // namespace
