# Rigid-body physics runs on Bullet. Its headers stay private to the engine: nothing outside
# engine/physics includes them, and they are system includes so their warnings do not fail the build.
find_package(Bullet REQUIRED)
target_include_directories(engine SYSTEM PRIVATE ${BULLET_INCLUDE_DIRS})
target_link_libraries(engine PRIVATE BulletDynamics BulletCollision LinearMath)
