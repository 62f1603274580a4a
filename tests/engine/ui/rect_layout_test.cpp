// Placement of interface rectangles: anchors and pivots, the canvas's screen rectangle and
// scaler, and layout groups and fitters placing their children.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

using namespace hs;

namespace {

// Places rectangles under a canvas and compares the box each ends up with against numbers worked
// out by hand, on an 800 × 600 screen unless a test sets another size. WorldBox reads a rectangle
// into a Placed, Near compares two of them, and the stream operator prints them on failure. In
// world space y runs up and y0 is the bottom edge; InContainer measures down from the container's
// top, so there y0 is the top edge. Some changes show at once, others need CanvasScale::Handle,
// Layouts::RebuildNow or a frame first.
struct Placed {
    float x0, y0, x1, y1;
};
std::ostream& operator<<(std::ostream& os, const Placed& p) {
    return os << "(" << p.x0 << "," << p.y0 << ")-(" << p.x1 << "," << p.y1 << ")";
}

// Corners 0 and 2 serve as lower left and upper right, which describes the whole box only while
// the rectangle is not rotated.
Placed WorldBox(UiRect* rt) {
    Vector3 c[4];
    rt->WorldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

bool Near(const Placed& a, const Placed& b) {
    auto n = [](float u, float v) { return std::fabs(u - v) < 0.01f; };
    return n(a.x0, b.x0) && n(a.y0, b.y0) && n(a.x1, b.x1) && n(a.y1, b.y1);
}

class RectLayout : public hs::testing::UiTest {};

TEST_F(RectLayout, AnchorsAndPivotsPlaceTheRectangleOnAnOverlayCanvas) {
    struct Case {
        const char* name;
        Vector2 minAnchor, maxAnchor, pivot, pos, size;
        Placed expected;  // world = screen pixels, bottom-left origin
    };
    // The size is added to the span between the anchors, and the pivot is the point the offset
    // places. Stretched with margins: 800 - 20 = 780 wide and 600 - 40 = 560 high, centred, gives
    // 10 to 790 and 20 to 580. Pivot at bottom-right: that corner sits at (400, 300), so the box
    // reaches 100 left and 100 up.
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {350, 275, 450, 325}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 110, 70}},
        {"top-right corner, inset", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {740, 540, 790, 590}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {10, 20, 790, 580}},
        {"bottom bar", {0, 0}, {1, 0}, {.5f, 0}, {0, 5}, {0, 30}, {0, 5, 800, 35}},
        {"pivot at bottom-right", {.5f, .5f}, {.5f, .5f}, {1, 0}, {0, 0}, {100, 100}, {300, 300, 400, 400}},
    };
    auto* canvas = MakeCanvas();
    for (const Case& c : cases) {
        auto* go = SceneObject::Create(c.name, canvas->transform());
        auto* rt = go->Add<UiRect>();
        rt->set_minAnchor(c.minAnchor);
        rt->set_maxAnchor(c.maxAnchor);
        rt->set_pivot(c.pivot);
        rt->set_extraSize(c.size);
        rt->set_offset(c.pos);
        EXPECT_TRUE(Near(WorldBox(rt), c.expected)) << c.name << ": expected " << c.expected << " got " << WorldBox(rt);
    }
}

TEST_F(RectLayout, StretchedChildFollowsTheScreenAndOffsetsAreInsets) {
    auto* canvas = MakeCanvas();
    auto* rt = Rect_(SceneObject::Create("panel", canvas->transform()));
    rt->set_minAnchor({0, 0});
    rt->set_maxAnchor({1, 1});
    rt->set_minEdge({10, 20});
    rt->set_maxEdge({-30, -40});
    EXPECT_TRUE(Near(WorldBox(rt), {10, 20, 770, 560})) << WorldBox(rt);
    // The edges are insets from the anchors, so the right side moves from 800 - 30 = 770 to 400 -
    // 30 = 370.
    Screen::SetSize(400, 300);
    Frames(1);
    EXPECT_TRUE(Near(WorldBox(rt), {10, 20, 370, 260})) << WorldBox(rt);
    EXPECT_EQ(rt->minEdge(), Vector2(10, 20));
    EXPECT_EQ(rt->maxEdge(), Vector2(-30, -40));
}

TEST_F(RectLayout, MovingThePoseMovesTheAnchoredPosition) {
    auto* canvas = MakeCanvas();
    auto* rt = Rect_(SceneObject::Create("e", canvas->transform()));
    rt->set_minAnchor({0, 0});
    rt->set_maxAnchor({0, 0});
    // Both anchors lie on the canvas's lower-left corner, the world origin, so offset and world
    // position are equal.
    rt->set_position({100, 50, 0});
    EXPECT_EQ(rt->offset(), Vector2(100, 50));
    rt->SetSizeAlong(UiRect::Axis::Horizontal, 40);
    EXPECT_FLOAT_EQ(rt->rect().width, 40);
    EXPECT_EQ(rt->position(), Vector3(100, 50, 0));  // size changes turn about the pivot
}

TEST_F(RectLayout, ScalerScalesTheCanvasRectangle) {
    struct Case {
        Vector2 screen, reference;
        float match, scale;
    };
    // The width ratio is 1440 / 720 = 2 and the height ratio 1280 / 1280 = 1. The blend is
    // geometric: halfway gives sqrt(2 * 1), not 1.5. In the last row both ratios are 0.5, so the
    // blend makes no difference.
    const Case cases[] = {
        {{1440, 1280}, {720, 1280}, 0, 2},
        {{1440, 1280}, {720, 1280}, 1, 1},
        {{1440, 1280}, {720, 1280}, 0.5f, std::sqrt(2.f)},
        {{360, 640}, {720, 1280}, 0.3f, 0.5f},
    };
    for (const Case& c : cases) {
        Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        auto* canvas = MakeCanvas();
        auto* s = canvas->sceneObject()->Add<CanvasScale>();
        s->scaleMode = CanvasScale::ScaleMode::FitScreen;
        s->designSize = c.reference;
        s->widthHeightBlend = c.match;
        s->Handle();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4) << "match " << c.match;
        Rect r = canvas->uiRect()->rect();
        EXPECT_NEAR(r.width * c.scale, c.screen.x, 0.01);
        EXPECT_NEAR(r.height * c.scale, c.screen.y, 0.01);
        DestroyNow(canvas->sceneObject());
    }
}

// Child boxes in the container's space measured from its top-left corner, y down.
Placed InContainer(UiRect* container, UiRect* child) {
    Placed c = WorldBox(container), e = WorldBox(child);
    // For example, a 200 × 300 container centred on the screen has its top at y 450; a child from
    // 390 to 440 comes out with top 10 and bottom 60.
    return {e.x0 - c.x0, c.y1 - e.y1, e.x1 - c.x0, c.y1 - e.y0};
}

TEST_F(RectLayout, LayoutGroupsPlaceTheirChildren) {
    struct Case {
        const char* name;
        std::function<void(SceneObject* container)> setup;
        Vector2 containerSize;
        // Must match the size of expected, which is indexed by child number.
        int children;
        std::function<void(SceneObject* child, int i)> child;
        std::vector<Placed> expected;  // x0, top, x1, bottom
    };
    auto preferred = [](float w, float h) {
        return [w, h](SceneObject* g, int) {
            auto* le = g->Add<LayoutItem>();
            le->set_preferredWidth(w);
            le->set_preferredHeight(h);
        };
    };
    std::vector<Case> cases = {
        {"vertical, padding and spacing, width expanded",
         [](SceneObject* g) {
             auto* v = g->Add<ColumnLayout>();
             v->padding = {10, 10, 10, 10};
             v->spacing = 5;
             // Keeps the rows at their preferred 50 instead of sharing out the spare height: 10 to
             // 60, then 5 of spacing, 65 to 115. The width still expands to 200 - 10 - 10 = 180.
             v->expandHeight = false;
         },
         {200, 300},
         3,
         preferred(50, 50),
         {{10, 10, 190, 60}, {10, 65, 190, 115}, {10, 120, 190, 170}}},
        {"horizontal, surplus shared by force expand",
         [](SceneObject* g) { g->Add<RowLayout>(); },
         {300, 100},
         3,
         preferred(40, 20),
         {{0, 0, 100, 100}, {100, 0, 200, 100}, {200, 0, 300, 100}}},
        {"horizontal, sizes kept, centred",
         [](SceneObject* g) {
             auto* h = g->Add<RowLayout>();
             // The children keep their own 40 × 20. The content is 3 * 40 + 2 * 10 = 140 wide, so
             // it starts at (300 - 140) / 2 = 80, with its top at (100 - 20) / 2 = 40.
             h->controlWidth = h->controlHeight = false;
             h->expandWidth = h->expandHeight = false;
             h->align = Alignment::Center;
             h->spacing = 10;
         },
         {300, 100},
         3,
         [](SceneObject* g, int) {
             g->Get<UiRect>()->set_extraSize({40, 20});
         },
         {{80, 40, 120, 60}, {130, 40, 170, 60}, {180, 40, 220, 60}}},
        {"vertical, middle child ignored",
         [](SceneObject* g) {
             auto* v = g->Add<ColumnLayout>();
             v->expandHeight = false;
         },
         {100, 300},
         3,
         [](SceneObject* g, int i) {
             auto* le = g->Add<LayoutItem>();
             le->set_preferredHeight(30);
             if (i == 1) {
                 // The group passes over this child, so its own anchors and offset place it 50
                 // right and 200 down from the top-left corner. The third child follows the first
                 // directly, at 30, with no gap left.
                 le->set_ignoreLayout(true);
                 auto* rt = g->Get<UiRect>();
                 rt->set_minAnchor({0, 1});
                 rt->set_maxAnchor({0, 1});
                 rt->set_pivot({0, 1});
                 rt->set_extraSize({10, 10});
                 rt->set_offset({50, -200});
             }
         },
         {{0, 0, 100, 30}, {50, 200, 60, 210}, {0, 30, 100, 60}}},
        {"grid, two columns, spacing",
         [](SceneObject* g) {
             auto* gr = g->Add<GridLayout>();
             gr->cellSize = {50, 50};
             gr->spacing = {10, 10};
             // Without a limit three cells would fit, 3 * 50 + 2 * 10 = 170 of 200; two columns
             // send the third child to the second row at 50 + 10 = 60.
             gr->constraint = GridLayout::Constraint::Columns;
             gr->fixedCount = 2;
         },
         {200, 200},
         3,
         [](SceneObject*, int) {},
         {{0, 0, 50, 50}, {60, 0, 110, 50}, {0, 60, 50, 110}}},
        {"grid, flexible, from the lower right",
         [](SceneObject* g) {
             auto* gr = g->Add<GridLayout>();
             gr->cellSize = {50, 50};
             // Two 50-wide cells fit in 100. Filling starts at the lower right and runs left, then
             // the third child begins the row above, again at the right.
             gr->startCorner = GridLayout::Corner::BottomRight;
         },
         {100, 100},
         3,
         [](SceneObject*, int) {},
         {{50, 50, 100, 100}, {0, 50, 50, 100}, {50, 0, 100, 50}}},
    };
    auto* canvas = MakeCanvas();
    for (auto& c : cases) {
        auto* container = Element(canvas->transform(), c.name, {0, 0}, c.containerSize);
        c.setup(container);
        std::vector<UiRect*> kids;
        for (int i = 0; i < c.children; ++i) {
            auto* k = Element(container->transform(), "c" + std::to_string(i), {0, 0}, {10, 10});
            c.child(k, i);
            kids.push_back(k->Get<UiRect>());
        }
        // Lays out at once, so the boxes can be read without running a frame.
        Layouts::RebuildNow(container->Get<UiRect>());
        for (int i = 0; i < c.children; ++i) {
            Placed got = InContainer(container->Get<UiRect>(), kids[i]);
            EXPECT_TRUE(Near(got, c.expected[i]))
                << c.name << " child " << i << ": expected " << c.expected[i] << " got " << got;
        }
        DestroyNow(container);
    }
}

TEST_F(RectLayout, FitterSizesToContentInTheDrawPass) {
    auto* canvas = MakeCanvas();
    auto* list = Element(canvas->transform(), "list", {0, 0}, {120, 10});
    auto* v = list->Add<ColumnLayout>();
    v->padding = {0, 0, 5, 5};
    v->spacing = 10;
    v->expandHeight = false;
    auto* fit = list->Add<SizeFitter>();
    fit->heightFit = SizeFitter::FitMode::Preferred;
    for (int i = 0; i < 2; ++i)
        Element(list->transform(), "row", {0, 0}, {10, 10})->Add<LayoutItem>()->set_preferredHeight(30);
    // The fitted height is 5 + 30 + 10 + 30 + 5 = 80: padding, two rows and the spacing between
    // them.
    Frames(1);
    EXPECT_FLOAT_EQ(list->Get<UiRect>()->rect().height, 80);
    // A row switched off shrinks the list in the next drawn frame.
    list->transform()->child(1)->sceneObject()->SetActive(false);
    // The inactive row takes its spacing with it: 5 + 30 + 5 = 40.
    Frames(1);
    EXPECT_FLOAT_EQ(list->Get<UiRect>()->rect().height, 40);

    // A text sized to its content: one line of 5 monospace characters.
    auto* label = Element(canvas->transform(), "label", {0, 0}, {0, 0});
    auto* t = label->Add<Text>();
    t->font = &font;
    t->fontSize = 10;
    t->set_text("hello");
    auto* tf = label->Add<SizeFitter>();
    // The label starts at 0 × 0, so its size comes from the text alone: 5 characters of 10 each
    // make 50, and the one line is 12 high.
    tf->widthFit = tf->heightFit = SizeFitter::FitMode::Preferred;
    Frames(1);
    EXPECT_FLOAT_EQ(label->Get<UiRect>()->rect().width, 50);
    EXPECT_FLOAT_EQ(label->Get<UiRect>()->rect().height, 12);
}

}  // namespace
