// Umbrella header of 2D physics: bodies, box colliders, contact events, the per-scene world.
#pragma once

#include "engine/physics/collider_2d.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
