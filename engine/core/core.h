// Umbrella header of the engine core.
//
// How the engine reports trouble (every module follows this):
// - Misuse that leaves a call without meaning (an unknown scene name, a template without the
//   asked component, a child index out of range, a parent loop, an empty resource path) throws
//   std::invalid_argument, std::out_of_range or std::logic_error, with a message that names the
//   call, the value and the fix. Nothing has changed when it throws.
// - Misuse with an obvious harmless reading (destroying a Transform on its own, starting a
//   routine on an inactive object, playing a switched-off sound source, a NaN volume) logs a
//   warning or an error that names the fix and does nothing else.
// - Failures of the outside world (files, the network, the sound device, the window) are not
//   misuse: they come back as a result the caller can act on, with a message.
// - An exception that escapes game code the engine called (lifecycle calls, contact and pointer
//   events, routines, tween callbacks and values) is caught at that call, logged once per object
//   and call with both names (guard.h), and the frame goes on; a routine that threw ends.
// - main() turns whatever still reaches it into one line on stderr and a non-zero exit status.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
