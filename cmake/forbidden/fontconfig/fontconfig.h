// Stands in for fontconfig in game-layer code (see cmake/Housestack.cmake).
#error "game code may not include fontconfig: fonts come through Font in engine/render"
