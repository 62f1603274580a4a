// Includes nothing: its manifest lists a higher module in its DEPS all the same.
#pragma once

inline int Base() { return 3; }
