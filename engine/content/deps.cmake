# Content files are JSON (the game reads its records with the same library, so it is public).
find_package(nlohmann_json REQUIRED)
target_link_libraries(engine PUBLIC nlohmann_json::nlohmann_json)
