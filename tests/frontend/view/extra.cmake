# The renderer's own tests draw offscreen (SDL's offscreen driver where there is no display).
target_link_libraries(${name} PRIVATE frontend)
