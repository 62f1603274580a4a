// Umbrella header of the interface toolkit.
#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/overlay_text.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/pressable.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/widgets.h"
