// Camera conversions, rays, the main-camera choice and view-volume planes.
#include <cmath>
#include <sstream>

#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "tests/testing/engine_fixture.h"

using namespace hs;

namespace {

::testing::AssertionResult Near(Vector3 expected, Vector3 actual, float tol = 1e-3f) {
    // Tolerance applies to each axis separately, not to the distance between the points. A NaN on
    // either side makes its comparison false, so it ends up as a failure rather than slipping
    // through.
    if (std::fabs(expected.x - actual.x) <= tol && std::fabs(expected.y - actual.y) <= tol &&
        std::fabs(expected.z - actual.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected << " got " << actual;
}

class CameraTest : public hs::testing::EngineTest {
protected:
    // The pixel values in these tests assume this 720 by 1280 screen, whose aspect is 0.5625. The
    // base set-up runs first, and a test that needs another shape calls SetSize again itself.
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(720, 1280);
    }
    // The camera is left with its default settings, which give a perspective view; tests that want
    // a parallel one set orthographic afterwards. The scene object comes back only through the
    // camera's sceneObject().
    Camera* Make(const std::string& name, Vector3 pos, Vector3 euler = {}) {
        auto* go = SceneObject::Create(name);
        go->transform()->set_position(pos);
        go->transform()->set_angles(euler);
        return go->Add<Camera>();
    }
};

TEST_F(CameraTest, OrthographicMapsTheViewOntoTheScreen) {
    Camera* cam = Make("cam", {0, 0, -10});
    cam->orthographic = true;
    EXPECT_FLOAT_EQ(cam->aspect(), 720.f / 1280.f);
    EXPECT_EQ(cam->pixelWidth(), 720);
    EXPECT_EQ(cam->pixelHeight(), 1280);
    struct Case {
        // Screen x and y are pixels counted from the bottom left, and z is the depth in front of
        // the camera in world units. The view is 10 units high, so one unit is 128 pixels: world y
        // 2.5 gives 640 + 320 = 960, and world z 3 seen from z -10 gives depth 13.
        Vector3 world, screen;
    } cases[] = {
        {{0, 0, 0}, {360, 640, 10}},
        {{-2.8125f, -5, 0}, {0, 0, 10}},     // bottom-left corner of the view
        {{2.8125f, 5, 3}, {720, 1280, 13}},  // top-right, farther away: same pixel
        {{0, 2.5f, -10}, {360, 960, 0}},
    };
    for (auto& c : cases) {
        EXPECT_TRUE(Near(c.screen, cam->WorldToScreen(c.world))) << "world " << c.world;
        EXPECT_TRUE(Near(c.world, cam->ScreenToWorld(c.screen))) << "screen " << c.screen;
    }
}

TEST_F(CameraTest, PerspectiveEdgesFollowTheVerticalFieldOfView) {
    Camera* cam = Make("cam", {0, 0, -10});
    cam->fov = 60;
    // The field of view is the full vertical angle, so half of it, 30 degrees, reaches the top
    // edge: about 5.77 units up at depth 10. The side edge is that height times the aspect, about
    // 3.25 units.
    float top = 10 * std::tan(30 * math::kDegToRad);
    EXPECT_TRUE(Near({0.5f, 1, 10}, cam->WorldToViewport({0, top, 0})));
    EXPECT_TRUE(Near({1, 0.5f, 10}, cam->WorldToViewport({top * cam->aspect(), 0, 0})));
    // Twice as far, the same world offset covers half the distance to the edge.
    EXPECT_TRUE(Near({0.5f, 0.75f, 20}, cam->WorldToViewport({0, top, 10})));
    // Behind the camera the projection mirrors the point.
    Vector3 behind = cam->WorldToViewport({0, 1, -20});
    // The division by a depth of -10 flips the sign: y is 0.5 - 0.087, about 0.41, although the
    // point lies above the axis. Callers have to look at z to tell such a point from a visible
    // one.
    EXPECT_LT(behind.y, 0.5f);
    EXPECT_FLOAT_EQ(behind.z, -10);
}

TEST_F(CameraTest, ConversionsRoundTrip) {
    struct Setup {
        const char* name;
        bool ortho;
        Vector3 pos, euler;
        // Given as fractions of the screen: x, y, width, height. The last setup covers the right
        // half only, which makes viewport and screen positions differ by an offset as well as a
        // scale.
        Rect rect;
    };
    Setup setups[] = {
        {"ortho", true, {0, 5, -10}, {}, {0, 0, 1, 1}},
        {"ortho turned", true, {1, 2, -3}, {0, 30, 15}, {0, 0, 1, 1}},
        {"persp", false, {0, 0, -10}, {}, {0, 0, 1, 1}},
        {"persp turned, half rect", false, {4, -1, 2}, {20, -45, 5}, {0.5f, 0, 0.5f, 1}},
    };
    Vector3 worlds[] = {{0, 0, 0}, {1.5f, -2, 3}, {-4, 7, 12}, {0.25f, 0.5f, 30}};
    for (auto& s : setups) {
        Camera* cam = Make(s.name, s.pos, s.euler);
        cam->orthographic = s.ortho;
        cam->rect = s.rect;
        for (Vector3 w : worlds) {
            Vector3 scr = cam->WorldToScreen(w);
            if (scr.z <= 0) continue;  // behind the camera: no inverse
            EXPECT_TRUE(Near(w, cam->ScreenToWorld(scr))) << s.name << " screen " << scr;
            Vector3 vp = cam->WorldToViewport(w);
            EXPECT_TRUE(Near(w, cam->ViewportToWorld(vp))) << s.name;
            EXPECT_TRUE(Near(vp, cam->ScreenToViewport(scr))) << s.name;
            // The looser tolerance is in pixels. A viewport error of only 1e-6 already grows to
            // 0.00128 pixels over a height of 1280, more than the default tolerance.
            EXPECT_TRUE(Near(scr, cam->ViewportToScreen(vp), 1e-2f)) << s.name;
            // The ray through the point's pixel passes through the point.
            Ray ray = cam->RayThroughScreen(scr);
            // Projecting the offset onto the ray gives the distance to its point nearest to w,
            // provided the direction has unit length. If the ray missed w, that nearest point
            // would differ from it.
            float along = Vector3::Dot(w - ray.origin, ray.direction);
            EXPECT_TRUE(Near(w, ray.At(along), 2e-3f)) << s.name << " ray";
        }
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlane) {
    Camera* persp = Make("p", {0, 0, -10});
    // Depth 0 in the input does not put the origin at the camera itself: the ray begins 0.3 units
    // ahead, at -10 + 0.3 = -9.7.
    Ray r = persp->RayThroughScreen({360, 640, 0});
    EXPECT_TRUE(Near({0, 0, -9.7f}, r.origin));
    EXPECT_TRUE(Near({0, 0, 1}, r.direction));
    float enter = 0;
    Ray corner = persp->RayThroughScreen({0, 1280, 0});
    // The plane z = 0 lies at depth 10 from this camera, so the hit must match ScreenToWorld at
    // depth 10. The check is an ASSERT because enter holds no useful distance without a hit.
    ASSERT_TRUE(Plane({0, 0, 1}, Vector3{}).Intersect(corner, enter));
    EXPECT_TRUE(Near(persp->ScreenToWorld({0, 1280, 10}), corner.At(enter)));

    Camera* ortho = Make("o", {0, 0, -10});
    ortho->orthographic = true;
    // In a parallel view the pixel moves the origin, here by half the width and half the height,
    // while the direction stays the camera's forward.
    Ray o = ortho->RayThroughScreen({0, 0, 0});
    EXPECT_TRUE(Near({-2.8125f, -5, -9.7f}, o.origin));
    EXPECT_TRUE(Near({0, 0, 1}, o.direction));
}

TEST_F(CameraTest, AspectFollowsTheScreenUntilSet) {
    Camera* cam = Make("cam", {});
    Screen::SetSize(1000, 500);
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    // An explicit aspect survives later screen changes until ResetAspect, which then takes the
    // shape the screen has at that moment.
    cam->set_aspect(1.5f);
    Screen::SetSize(720, 1280);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.5f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 720.f / 1280.f);
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    EXPECT_EQ(Camera::Primary(), nullptr);
    Camera* first = Make("first", {});
    Camera* tagged = Make("second", {});
    // With no tagged camera, the one made first is chosen.
    EXPECT_EQ(Camera::Primary(), first);
    // The tag is set after the camera exists and must count at the very next call, so the choice
    // cannot be remembered from before.
    tagged->sceneObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::Primary(), tagged);
    EXPECT_EQ(Camera::All().size(), 2u);

    tagged->set_enabled(false);
    EXPECT_EQ(Camera::Primary(), first);
    EXPECT_EQ(Camera::All().size(), 1u);
    tagged->set_enabled(true);
    // Deactivating the object takes its camera out of the list just as disabling the component
    // does.
    first->sceneObject()->SetActive(false);
    EXPECT_EQ(Camera::All().size(), 1u);
    // The object is gone at once, without waiting for a frame, and tagged must not be used after
    // this. The first camera still exists but is inactive, so no candidate remains.
    DestroyNow(tagged->sceneObject());
    EXPECT_EQ(Camera::Primary(), nullptr);
    EXPECT_TRUE(Camera::All().empty());

    Camera* named = Make("MainCamera", {});
    Make("other", {});
    EXPECT_EQ(Camera::Primary(), named);
}

std::string Show(const Plane& p) {
    std::ostringstream os;
    os << p.normal << " d=" << p.distance;
    return os.str();
}

TEST_F(CameraTest, FrustumPlanesOfKnownCameras) {
    // Names follow the index order of the planes that ViewVolume::Planes returns.
    const char* order[] = {"left", "right", "bottom", "top", "near", "far"};
    const float s = std::sqrt(0.5f);
    {
        Camera* cam = Make("persp", {});
        cam->fov = 90;
        cam->set_aspect(1);
        cam->nearPlane = 1;
        cam->farPlane = 100;
        // Normals point into the volume, and a point is inside when normal · point + distance is
        // at least 0. For near that reads z - 1 >= 0, for far 100 - z >= 0. The four side planes
        // pass through the camera at the origin, hence distance 0.
        Plane expected[] = {Plane({s, 0, s}, 0.f),  Plane({-s, 0, s}, 0.f), Plane({0, s, s}, 0.f),
                            Plane({0, -s, s}, 0.f), Plane({0, 0, 1}, -1.f), Plane({0, 0, -1}, 100.f)};
        auto planes = ViewVolume::Planes(cam);
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(Near(expected[i].normal, planes[i].normal)) << order[i] << ": " << Show(planes[i]);
            EXPECT_NEAR(expected[i].distance, planes[i].distance, 1e-4f) << order[i];
        }
    }
    {
        Camera* cam = Make("ortho", {1, 2, -10});
        cam->orthographic = true;
        cam->set_aspect(2);
        // Half the height is 5 and half the width 5 * 2 = 10. Around x = 1 the sides lie at -9 and
        // 11, around y = 2 at -3 and 7, and from z = -10 the depth limits lie at -9.7 and 990.
        Plane expected[] = {Plane({1, 0, 0}, 9.f),  Plane({-1, 0, 0}, 11.f), Plane({0, 1, 0}, 3.f),
                            Plane({0, -1, 0}, 7.f), Plane({0, 0, 1}, 9.7f),  Plane({0, 0, -1}, 990.f)};
        auto planes = ViewVolume::Planes(cam);
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(Near(expected[i].normal, planes[i].normal)) << order[i] << ": " << Show(planes[i]);
            EXPECT_NEAR(expected[i].distance, planes[i].distance, 1e-3f) << order[i];
        }
    }
}

TEST_F(CameraTest, TurnedFrustumAgreesWithViewportTest) {
    Camera* cam = Make("cam", {3, -2, 1}, {10, 70, 25});
    auto planes = ViewVolume::Planes(cam);
    struct Case {
        // Inside means x and y between 0 and 1 and a depth between 0.3 and 1000, so 0.2 and 1001
        // fall just outside.
        Vector3 vp;
        bool inside;
    } cases[] = {
        {{0.5f, 0.5f, 5}, true},   {{0.02f, 0.98f, 50}, true},  {{-0.05f, 0.5f, 5}, false},
        {{0.5f, 1.05f, 5}, false}, {{0.5f, 0.5f, 0.2f}, false}, {{0.5f, 0.5f, 1001}, false},
    };
    for (auto& c : cases) {
        Vector3 w = cam->ViewportToWorld(c.vp);
        bool inside = true;
        // One negative distance is enough to put the point outside.
        for (auto& p : planes) inside = inside && p.SignedDistance(w) >= 0;
        EXPECT_EQ(c.inside, inside) << "viewport " << c.vp;
    }
}

TEST_F(CameraTest, BoxesAgainstTheViewVolume) {
    Camera* cam = Make("cam", {0, 0, -10});
    cam->orthographic = true;
    // The planes are computed from the camera's settings at this call, so the projection has to be
    // chosen before it.
    auto planes = ViewVolume::Planes(cam);
    struct Case {
        const char* what;
        // The view spans x from -2.8125 to 2.8125. A box centred at x = 3 still reaches back into
        // it and counts as visible. The enclosing box has no corner in view, so testing corners
        // alone would reject it.
        Bounds b;
        bool visible;
    } cases[] = {
        {"centre", Bounds({0, 0, 0}, {1, 1, 1}), true},
        {"straddles the right edge", Bounds({3, 0, 0}, {1, 1, 1}), true},
        {"left of the view", Bounds({-4, 0, 0}, {1, 1, 1}), false},
        {"above the view", Bounds({0, 6, 0}, {1, 1, 1}), false},
        {"behind the camera", Bounds({0, 0, -12}, {1, 1, 1}), false},
        {"encloses the camera", Bounds({0, 0, 0}, {100, 100, 100}), true},
    };
    for (auto& c : cases) EXPECT_EQ(c.visible, ViewVolume::Overlaps(planes, c.b)) << c.what;
}

}  // namespace
