// Umbrella header of the interface toolkit.
#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/shadow.h"
#include "engine/ui/gui.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "engine/ui/ui_tweens.h"
