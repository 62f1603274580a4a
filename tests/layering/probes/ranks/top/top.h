/*
 * Includes nothing itself; inline lets several sources define the function alike.
 */
#pragma once

inline int Top() { return 4; }
