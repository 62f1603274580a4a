// SkyBackdrop: the sky behind the game, which shows how high the tower has climbed. Over the
// town's sky, with the camera's height, come bands of clouds, then the deep blue of the high
// sky, then dusk, then the night with its stars, each blended in over a stretch of height rather
// than switched. The clouds of the cloud band pass by slower than the tower and drift sideways
// as it climbs, each at its own rate (their own parallax), so the climb shows even where the
// sky's colour stays; while the camera stays, they stay, so the window can keep the layers under
// the tower in one picture. The sky is one opaque picture whatever the height: a band's own
// picture, or, between two bands, a blend of them painted anew at each step of the blend (not
// blended again in every frame); the clouds fade in and out the same way, in steps, each step
// a picture of its own with the fade in it. Sky and clouds cover the whole window, the unsafe
// bands the camera leaves out too. Only the look changes: no rule reads it.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hs {
class Camera;
class Image;
class UiRect;
struct Sprite;
}  // namespace hs

namespace hs::game {

class SkyBackdrop : public hs::Component {
public:
    /// The game camera; its height above 起点Y is the altitude.
    hs::Ref<hs::Camera> 相机;
    /// Camera y at the start of a game (altitude 0).
    float 起点Y = 5;
    /// The sky's one full-view picture.
    hs::Ref<hs::Image> 天空;
    /// The bands' pictures, bottom to top: the town's sky, the high sky, dusk, night.
    std::shared_ptr<hs::Sprite> 城镇图, 高空图, 黄昏图, 夜空图;
    /// A cloud at full strength (its own translucency in the picture).
    std::shared_ptr<hs::Sprite> 云图;
    /// Steps of a blend between two bands: the blended picture is painted anew at each.
    static constexpr int 混合级数 = 32;
    /// The blended picture's size (a quarter of the 720 × 1280 design, drawn stretched).
    static constexpr int 混合宽 = 360, 混合高 = 640;
    /// Clouds pass at this fraction of the camera's climb.
    float 视差 = 0.35f;

    struct 云 {
        hs::Ref<hs::UiRect> rect;
        hs::Ref<hs::Image> image;
        float 高度 = 0;  ///< world units in the clouds' own (parallax) space
        float x = 0;     ///< canvas pixels from the centre at the start of a game
        float 漂移 = 0;  ///< canvas pixels sideways for each world unit the camera climbs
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
    /// The blended picture (shown between two bands), and how often it was painted.
    const std::shared_ptr<hs::Sprite>& 混合图() const { return mix_; }
    int 混合次数() const { return bakes_; }
    /// The clouds' picture now: 云图 on the band's plateau, else the one of the fade's step.
    const std::shared_ptr<hs::Sprite>& 云的图() const { return cloudShown_; }

    void OnStart() override;
    void OnLateFrame() override;

private:
    void Apply(float metres);
    void Bake(int high, int dusk, int night);
    /// Stretches the sky over the unsafe bands; the covered rectangle in canvas pixels.
    hs::Rect Cover();
    void PlaceClouds(float camY, float fade, const hs::Rect& covered);
    float 高度_ = -1;
    std::shared_ptr<hs::Sprite> mix_;
    int baked_[3] = {-1, -1, -1};
    int bakes_ = 0;
    std::shared_ptr<hs::Sprite> cloudShown_;
    int cloudStep_ = -1;
    // What the clouds were last placed for: camera height, covered rectangle, fade step.
    float placedCamY_ = -1e9f;
    hs::Rect placedFor_;
    int placedStep_ = -1;
};

}  // namespace hs::game
