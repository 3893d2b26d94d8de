# The advert scenarios play the game through the bot, on the shipped content.
target_link_libraries(${name} PRIVATE bot)
