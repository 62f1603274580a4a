/*
 * Gives left.h a sibling to include; inline permits repeated definitions.
 */
#pragma once

inline int Right() { return 2; }
