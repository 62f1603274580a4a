// Stands in for libcurl in game-layer code (see cmake/Housestack.cmake).
#error "game code may not include libcurl: use WebGet and WebGetAsync of engine/platform"
