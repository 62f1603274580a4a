// Game code reaching past the engine for SDL: the build must refuse it.
#include <SDL2/SDL.h>

int ProbeSdl() { return SDL_GetTicks() > 0 ? 1 : 0; }
