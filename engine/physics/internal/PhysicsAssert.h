#pragma once

#include <cstdio>
#include <cstdlib>

// The physics' invariants, checked in debug builds and compiled out of release ones. A local macro
// until the engine has one assertion for all its parts; then this header forwards to it.
#ifdef NDEBUG
#define PHYSICS_ASSERT(condition, what) ((void)0)
#else
#define PHYSICS_ASSERT(condition, what) \
  ((condition) ? (void)0 : ::engine::physics_detail::PhysicsAssertFailed(#condition, what, __FILE__, __LINE__))
#endif

namespace engine::physics_detail {

[[noreturn]] inline void PhysicsAssertFailed(const char* condition, const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: physics invariant broken: %s (%s)\n", file, line, what, condition);
  std::abort();
}

}  // namespace engine::physics_detail
