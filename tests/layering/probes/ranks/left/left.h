// Two modules of one rank: siblings, so this include is refused.
#pragma once

#include "right/right.h"
