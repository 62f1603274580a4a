// Stands in for SDL in game-layer code (see cmake/Housestack.cmake).
#error \
    "game code may not include SDL: windows, input, drawing and sound come through engine/platform, engine/input, engine/render and engine/audio"
