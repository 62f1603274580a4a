// Wind: the wind of a windy level, real physics on the falling house. Before each drop it decides
// the drop's steady push (its strength and, where the level says so, its direction) and while
// the house falls it pushes it with that force plus gusts. Both come from a generator of its
// own, seeded once from the game's shared generator, so a seed gives the same wind every time
// and the other draws of the game stay as they were. The wind sock shows the drop's wind before
// the player lets go. The foundation, dropped by the tap that starts the swing, falls in calm air.
#pragma once

#include <cstdint>
#include <random>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hs {
class UiRect;
class Text;
}  // namespace hs

namespace hs::game {

class House;

class Wind : public hs::Component {
public:
    static inline Wind* Instance = nullptr;

    float 风力 = 0;         ///< newtons: the largest steady push
    float 阵风 = 0;         ///< newtons: the largest gust on top of it
    bool 风向随机 = false;  ///< each drop draws its direction; else the wind blows to the right

    /// The steady push of the coming (or falling) drop, newtons along x (+ to the right).
    float 本次风力() const { return steady_; }
    /// The gust now, newtons along x.
    float 阵风力() const { return gust_; }
    /// The whole push a falling house gets now.
    float 合力() const { return steady_ + gust_; }
    /// Strength on a scale of 0 (calm) to 5, for the sock's label.
    static int 风级(float newtons);

    void OnCreate() override;
    void OnStep() override;
    void OnDestroy() override;

private:
    void NewDrop();
    std::mt19937 rng_;
    hs::Ref<House> house_;
    float steady_ = 0;
    float gust_ = 0;
    bool calm_ = true;  ///< the foundation's drop: no wind
    float gustTarget_ = 0;
    double nextGustAt_ = 0;
};

/// The wind sock on the screen: a pole with a striped sock that streams out with the wind's
/// strength and points where it blows, and a label "风力 3级 →". Hidden where there is no wind.
class WindSock : public hs::Component {
public:
    hs::Ref<hs::UiRect> 风袋;  ///< the sock, pivot at the pole
    hs::Ref<hs::Text> 文字;
    void OnFrame() override;

private:
    float shownSteady_ = 1e9f;
    float angle_ = 0;
};

}  // namespace hs::game
