#include "engine/physics/internal/RoomyPairCache.h"

namespace engine::physics_detail {

RoomyPairCache::RoomyPairCache(int pairs) {
  int room = 1;
  while (room < pairs) room *= 2;
  // The cache is empty yet, so the tables need filling, not rehashing: an entry per slot of the pair
  // list, each naming no pair.
  getOverlappingPairArray().reserve(room);
  m_hashTable.resize(room);
  m_next.resize(room);
  for (int i = 0; i < room; ++i) {
    m_hashTable[i] = BT_NULL_PAIR;
    m_next[i] = BT_NULL_PAIR;
  }
}

}  // namespace engine::physics_detail
