// Umbrella header of the engine core.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
