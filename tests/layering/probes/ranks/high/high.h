/*
 * Gives low.h something to include; inline permits its definition in several sources.
 */
#pragma once

inline int High() { return 1; }
