// Game code reaching past the engine for Box2D: the build must refuse it.
#include <box2d/box2d.h>

int ProbeBox2d() { return b2_maxPolygonVertices; }
