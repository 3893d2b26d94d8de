# Pictures made by the game's own shot command; the executable must be built first.
add_dependencies(${name} swingrun)
target_link_libraries(${name} PRIVATE frontend)
