// Umbrella header of 2D physics: bodies, box colliders, contact events, the per-scene world.
#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
