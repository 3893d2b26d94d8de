# Headless play runs the executable's bot on the shipped content.
target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/app/Bot.cpp ${PROJECT_SOURCE_DIR}/app/BotSession.cpp
                               ${PROJECT_SOURCE_DIR}/app/BotTraceStore.cpp)
target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(${name} PRIVATE SWINGRUN_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
