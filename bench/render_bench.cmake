# The renderer draws the bot's game offscreen (Mesa's software renderer where there is no GPU).
target_link_libraries(${name} PRIVATE frontend bot)
