# Content files are JSON; the shipped content folder is the default root of the game and its tools.
find_package(nlohmann_json REQUIRED)
target_link_libraries(engine PUBLIC nlohmann_json::nlohmann_json)
target_compile_definitions(engine PUBLIC SWINGRUN_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
