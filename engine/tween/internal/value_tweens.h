// Internal to engine/tween: factories of the value and punch appliers. `adjust` may rewrite the
// captured start and end once, at start-up (the rotation shortcuts take the short way round).
#pragma once

#include <functional>
#include <memory>

#include "engine/core/math.h"

namespace hs::detail {

class TweenCore;

std::shared_ptr<TweenCore> MakeValueCore(std::function<float()> g, std::function<void(float)> s, float end,
                                         std::function<void(float&, float&)> adjust = {});
std::shared_ptr<TweenCore> MakeValueCore(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end,
                                         std::function<void(Vector2&, Vector2&)> adjust = {});
std::shared_ptr<TweenCore> MakeValueCore(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end,
                                         std::function<void(Vector3&, Vector3&)> adjust = {});
std::shared_ptr<TweenCore> MakeValueCore(std::function<Color()> g, std::function<void(Color)> s, Color end,
                                         std::function<void(Color&, Color&)> adjust = {});
std::shared_ptr<TweenCore> MakePunchCore(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 punch,
                                         int vibrato, float elasticity);

/// Offset of a punch at eased time u, as a fraction of the punch vector: 0 at both ends.
float PunchShape(float u, int swings, float elasticity);

}  // namespace hs::detail
