# The store-facing save tests put values into a real profile database the way other tools may have.
find_package(SQLite3 REQUIRED)
target_link_libraries(${name} PRIVATE SQLite::SQLite3)
