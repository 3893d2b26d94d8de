# The chase benchmark also runs the same workload straight on Bullet, so it needs Bullet itself.
find_package(Bullet REQUIRED)
target_include_directories(${name} SYSTEM PRIVATE ${BULLET_INCLUDE_DIRS})
target_link_libraries(${name} PRIVATE BulletDynamics BulletCollision LinearMath)
