// The pair cache made with room ahead must find, keep and drop pairs exactly as Bullet's own does,
// inside its room and after growing past it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/internal/RoomyPairCache.h"

namespace {

using engine::physics_detail::RoomyPairCache;

std::vector<std::unique_ptr<btBroadphaseProxy>> Proxies(int count) {
  std::vector<std::unique_ptr<btBroadphaseProxy>> proxies;
  for (int i = 0; i < count; ++i) {
    auto p = std::make_unique<btBroadphaseProxy>(btVector3(0, 0, 0), btVector3(1, 1, 1), nullptr,
                                                 btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    p->m_uniqueId = i + 1;
    proxies.push_back(std::move(p));
  }
  return proxies;
}

TEST(RoomyPairCache, FindsKeepsAndDropsPairsAsBulletsCacheInsideAndBeyondItsRoom) {
  for (int room : {1, 16, 1000}) {
    SCOPED_TRACE(room);
    RoomyPairCache roomy(room);
    btHashedOverlappingPairCache plain;
    auto proxies = Proxies(40);
    // Every pair of the first 40 proxies: 780 pairs, past the smaller rooms.
    for (size_t i = 0; i < proxies.size(); ++i) {
      for (size_t j = i + 1; j < proxies.size(); ++j) {
        ASSERT_NE(roomy.addOverlappingPair(proxies[j].get(), proxies[i].get()), nullptr);
        plain.addOverlappingPair(proxies[j].get(), proxies[i].get());
      }
    }
    EXPECT_EQ(roomy.getNumOverlappingPairs(), plain.getNumOverlappingPairs());
    // Adding a pair again keeps one.
    roomy.addOverlappingPair(proxies[0].get(), proxies[1].get());
    EXPECT_EQ(roomy.getNumOverlappingPairs(), 780);
    // Drop the pairs of every third proxy; the rest are still found, the dropped ones are not.
    for (size_t i = 0; i < proxies.size(); i += 3) {
      roomy.removeOverlappingPairsContainingProxy(proxies[i].get(), nullptr);
      plain.removeOverlappingPairsContainingProxy(proxies[i].get(), nullptr);
    }
    EXPECT_EQ(roomy.getNumOverlappingPairs(), plain.getNumOverlappingPairs());
    for (size_t i = 0; i < proxies.size(); ++i) {
      for (size_t j = i + 1; j < proxies.size(); ++j) {
        const bool kept = i % 3 != 0 && j % 3 != 0;
        EXPECT_EQ(roomy.findPair(proxies[i].get(), proxies[j].get()) != nullptr, kept) << i << "," << j;
      }
    }
  }
}

TEST(RoomyPairCache, HoldsItsRoomFromTheStart) {
  RoomyPairCache roomy(3000);
  EXPECT_EQ(roomy.getOverlappingPairArray().capacity(), 4096);
  auto proxies = Proxies(80);
  for (size_t i = 0; i < proxies.size(); ++i) {
    for (size_t j = i + 1; j < proxies.size(); ++j) roomy.addOverlappingPair(proxies[i].get(), proxies[j].get());
  }
  EXPECT_EQ(roomy.getNumOverlappingPairs(), 3160);
  EXPECT_EQ(roomy.getOverlappingPairArray().capacity(), 4096);
}

}  // namespace
