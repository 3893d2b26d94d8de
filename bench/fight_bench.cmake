# The fight benchmark runs the same chase straight on Bullet beside the engine's, and counts Bullet's
# own allocations through its allocator hooks: it needs Bullet itself.
find_package(Bullet REQUIRED)
target_include_directories(${name} SYSTEM PRIVATE ${BULLET_INCLUDE_DIRS})
target_link_libraries(${name} PRIVATE BulletDynamics BulletCollision LinearMath)
