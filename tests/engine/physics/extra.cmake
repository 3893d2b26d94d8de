# The contact-search comparison drives the engine's own searches and Bullet's general one directly.
find_package(Bullet REQUIRED)
target_include_directories(${name} SYSTEM PRIVATE ${BULLET_INCLUDE_DIRS})
target_link_libraries(${name} PRIVATE BulletDynamics BulletCollision LinearMath)
