// SkyBackdrop: the sky behind the game, which shows how high the tower has climbed. Over the
// town's sky, with the camera's height, come bands of clouds, then the deep blue of the high
// sky, then dusk, then the night with its stars, each blended in over a stretch of height rather
// than switched. The clouds of the cloud band drift sideways and pass by slower than the tower
// (their own parallax), so the climb shows even where the sky's colour stays. A layer wholly
// covered by an opaque one above it is not drawn. Only the look changes: no rule reads it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hs { class Camera; class Image; class UiRect; }

class SkyBackdrop : public hs::Component {
public:
    /// The game camera; its height above 起点Y is the altitude.
    hs::Camera* 相机 = nullptr;
    /// Camera y at the start of a game (altitude 0).
    float 起点Y = 5;
    /// Bottom to top: the town's sky (always opaque), the high sky, dusk, night.
    hs::Image* 城镇 = nullptr;
    hs::Image* 高空 = nullptr;
    hs::Image* 黄昏 = nullptr;
    hs::Image* 夜空 = nullptr;
    /// Clouds pass at this fraction of the camera's climb.
    float 视差 = 0.35f;

    struct 云 {
        hs::UiRect* rect = nullptr;
        hs::Image* image = nullptr;
        float 高度 = 0;   ///< world units in the clouds' own (parallax) space
        float x = 0;      ///< canvas pixels from the centre
        float 速度 = 0;   ///< canvas pixels a second
        float 透明 = 1;   ///< this cloud's own opacity
    };
    std::vector<云> 云朵;

    /// How much of each layer shows at `metres` of altitude (0 to 1).
    struct 分层 {
        float 云量 = 0, 高空 = 0, 黄昏 = 0, 夜空 = 0;
    };
    static 分层 按高度(float metres);
    /// The colour at the top of the sky at `metres` (the camera clears the unsafe bands with it).
    static hs::Color 天顶色(float metres);

    /// The altitude in metres the sky shows now.
    float 高度() const { return 高度_; }

    void OnStart() override;
    void OnLateFrame() override;

private:
    void Apply(float metres);
    float 高度_ = -1;
    float shownCamY_ = -1e9f;
};
