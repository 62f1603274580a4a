// Low reaches for high: refused unless high ranks below it.
#pragma once

#include "high/high.h"
