// Widgets (slider, toggles, input field) and the text line layout.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

using namespace hs;

namespace {

// Adds nothing to UiTest but a suite name. On the 800 × 600 overlay canvas an element at offset
// {0, 0} is centred on (400, 300); the pointer positions in these tests are worked out from that.
class Widgets : public hs::testing::UiTest {};

TEST_F(Widgets, SliderWholeNumbersRoundHalvesToEvenAndClamp) {
    auto* canvas = MakeCanvas();
    auto* s = Element(canvas->transform(), "slider", {0, 0}, {200, 20})->Add<Slider>();
    s->set_maxValue(10);
    s->set_integersOnly(true);
    std::vector<float> seen;
    s->onChange.Add([&](float v) { seen.push_back(v); });
    struct Case {
        float in, out;
    };
    // 2.5 and 3.5 are the telling pair: rounding halves up would give 3 for the first. 12 and -1
    // leave the range 0..10 and stop at its ends. Each result differs from the one before it, so
    // every case brings one notification.
    const Case cases[] = {{3.4f, 3}, {3.6f, 4}, {2.5f, 2}, {3.5f, 4}, {12, 10}, {-1, 0}};
    for (const Case& c : cases) {
        s->set_value(c.in);
        EXPECT_FLOAT_EQ(s->value(), c.out) << "set " << c.in;
    }
    // Listeners get the value after rounding and clamping, not the one passed in.
    EXPECT_EQ(seen, (std::vector<float>{3, 4, 2, 4, 10, 0}));
    // A fraction goes through the same rounding: 0.25 of 0..10 is 2.5, stored as 2. Reading it
    // back gives 2 / 10, so the fraction set is not kept.
    s->set_fraction(0.25f);
    EXPECT_FLOAT_EQ(s->value(), 2);  // 2.5 → 2
    EXPECT_FLOAT_EQ(s->fraction(), 0.2f);
}

TEST_F(Widgets, SliderFollowsThePointerAndPlacesItsFill) {
    auto* canvas = MakeCanvas();
    SceneObject::Create("PointerRouter")->Add<PointerRouter>();
    auto* root = Element(canvas->transform(), "slider", {0, 0}, {200, 20});
    root->Add<Image>();
    auto* s = root->Add<Slider>();
    auto* area = Element(root->transform(), "fill area", {0, 0}, {0, 0});
    auto* areaRt = area->Get<UiRect>();
    // Anchors from corner to corner with no extra size make the area as large as the 200 × 20
    // slider, so the fill's width can be read as a share of 200.
    areaRt->set_minAnchor({0, 0});
    areaRt->set_maxAnchor({1, 1});
    auto* fill = Element(area->transform(), "fill", {0, 0}, {0, 0});
    s->fillRect = hs::Ref(fill->Get<UiRect>());
    s->set_minValue(0);
    s->set_maxValue(100);
    Frames(1);
    // The slider spans x 300..500: pressing at 350 is a quarter, dragging to 450 three quarters.
    MouseFrame({350, 300}, 0, true);
    // (350 - 300) / 200 is 0.25, which on the range 0..100 gives 25.
    EXPECT_NEAR(s->value(), 25, 0.01);
    // No button is passed, so the one pressed in the frame before is still held and the move
    // counts as a drag.
    MouseFrame({450, 300});
    EXPECT_NEAR(s->value(), 75, 0.01);
    // 900 is past the slider's right end and even past the screen; the drag goes on and the value
    // stops at the maximum.
    MouseFrame({900, 300});
    EXPECT_NEAR(s->value(), 100, 0.01);
    MouseFrame({900, 300}, 0, false);
    MouseFrame({350, 300});
    EXPECT_NEAR(s->value(), 100, 0.01);  // released: hovering does not move it
    s->set_value(40);
    // The fill follows a value set from code at once, with no frame run in between: its right
    // anchor becomes 40 / 100, and 0.4 × 200 is 80 wide.
    EXPECT_FLOAT_EQ(s->fillRect->maxAnchor().x, 0.4f);
    EXPECT_FLOAT_EQ(s->fillRect->rect().width, 80);
}

TEST_F(Widgets, ToggleGroupKeepsOneOn) {
    auto* canvas = MakeCanvas();
    SceneObject::Create("PointerRouter")->Add<PointerRouter>();
    auto* group = canvas->sceneObject()->Add<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        // The centres land on screen x 200, 400 and 600; at 100 wide the toggles leave gaps, so a
        // click can hit only one.
        auto* go = Element(canvas->transform(), "t" + std::to_string(i), {-200.f + 200 * i, 0}, {100, 100});
        go->Add<Image>();
        auto* t = go->Add<Toggle>();
        auto* mark = Element(go->transform(), "mark", {0, 0}, {10, 10})->Add<Image>();
        t->graphic = hs::Ref(mark);
        t->set_group(group);
        // `i` is captured by value because the callback outlives the loop step; `changes` is
        // shared by all three, which records the order across toggles.
        t->onChange.Add([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    auto states = [&] {
        std::string s;
        for (auto* t : toggles) s += t->isOn() ? '1' : '0';
        return s;
    };
    Frames(1);
    EXPECT_EQ(states(), "001");  // each joined lit and switched the previous ones off
    // Drops anything recorded while the toggles joined, so that the next check sees the click
    // alone.
    changes.clear();
    // A click takes two frames at the same spot, one for the press and one for the release.
    auto clickAt = [&](float x) {
        MouseFrame({x, 300}, 0, true);
        MouseFrame({x, 300}, 0, false);
    };
    clickAt(400);  // t1
    EXPECT_EQ(states(), "010");
    // The order matters: the toggle that was lit reports going off before the clicked one reports
    // going on.
    EXPECT_EQ(changes, (std::vector<std::string>{"2-", "1+"}));
    EXPECT_FALSE(toggles[2]->graphic->enabled());
    EXPECT_TRUE(toggles[1]->graphic->enabled());
    changes.clear();
    clickAt(400);  // the lit one stays lit without allowNone
    EXPECT_EQ(states(), "010");
    EXPECT_TRUE(changes.empty());
    group->allowNone = true;
    clickAt(400);
    EXPECT_EQ(states(), "000");
    // The group also acts on toggles set from code. With allowNone none need be lit, but still no
    // more than one may be: lighting t2 puts t0 out.
    toggles[0]->set_isOn(true);
    toggles[2]->set_isOn(true);
    EXPECT_EQ(states(), "001");
}

TEST_F(Widgets, InputFieldTakesFocusOnClickAndEditsFromTypedText) {
    auto* canvas = MakeCanvas();
    SceneObject::Create("PointerRouter")->Add<PointerRouter>();
    auto* go = Element(canvas->transform(), "field", {0, 0}, {200, 40});
    go->Add<Image>();
    auto* field = go->Add<InputField>();
    auto* label = Element(go->transform(), "text", {0, 0}, {200, 40})->Add<Text>();
    label->font = &font;
    auto* hint = Element(go->transform(), "hint", {0, 0}, {200, 40})->Add<Text>();
    hint->font = &font;
    field->label = hs::Ref(label);
    field->placeholder = hs::Ref(hint);
    field->maxChars = 4;
    field->contentType = InputField::ContentType::IntegerNumber;
    std::vector<std::string> ended;
    field->onSubmit.Add([&](const std::string& s) { ended.push_back(s); });
    Frames(1);
    // Text and key press share one frame. The key is released in a frame of its own, so it is not
    // left held for the next call.
    auto type = [&](const std::string& text, Key key = Key::None) {
        Input::BeginFrame(1 / 60.f);
        if (!text.empty()) Input::InjectText(text);
        if (key != Key::None) Input::InjectKey(key, true);
        Engine::Frame(1 / 60.f);
        if (key != Key::None) {
            Input::BeginFrame(1 / 60.f);
            Input::InjectKey(key, false);
            Engine::Frame(1 / 60.f);
        }
    };
    type("12");
    EXPECT_EQ(field->text(), "");  // not focused yet
    MouseFrame({400, 300}, 0, true);
    MouseFrame({400, 300}, 0, false);
    EXPECT_TRUE(field->isFocused());
    // The characters taken are '-', '1', '2' and '3'. The refused 'a' and '.' use up none of the
    // four places, the minus sign does, and "456" no longer fits.
    type("-1a2.3456");
    EXPECT_EQ(field->text(), "-123");  // letters and dots refused, cut at 4 characters
    EXPECT_EQ(label->text(), "-123");
    EXPECT_FALSE(hint->enabled());
    type("", Key::Backspace);
    EXPECT_EQ(field->text(), "-12");
    // Enter both drops the focus and submits the text once.
    type("", Key::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"-12"}));
    // Focus again, then a click elsewhere ends editing too.
    MouseFrame({400, 300}, 0, true);
    MouseFrame({400, 300}, 0, false);
    // The press alone is enough, without a release: (10, 10) lies outside the field's 300..500 by
    // 280..320. The text is submitted a second time although it has not changed.
    MouseFrame({10, 10}, 0, true);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.size(), 2u);
}

class TextLayout : public hs::testing::UiTest {};

// Starts are byte offsets into the raw text. In the tag case the opening tag takes 15 bytes,
// "hello" 5, the closing tag 8 and the space 1, so "world" starts at 29. An ideograph is one
// character wide but 3 bytes long, so ten of them end at 30. In the truncated case two 12-high
// lines fill 24 of 25, and a third would need 36.
TEST_F(TextLayout, LinesStartWhereTheTextBreaks) {
    struct Case {
        const char* name;
        std::string text;
        Vector2 size;
        LineWrap wrap;
        LineClip vertical;
        std::vector<int> starts;
    };
    // Monospace 10 px per character: a 100-wide box holds 10 characters.
    const Case cases[] = {
        {"fits", "hello", {100, 100}, LineWrap::Wrap, LineClip::Overflow, {0}},
        {"wraps at the space", "hello world", {100, 100}, LineWrap::Wrap, LineClip::Overflow, {0, 6}},
        {"breaks a long word", "abcdefghijklmno", {100, 100}, LineWrap::Wrap, LineClip::Overflow, {0, 10}},
        {"no wrap in overflow", "hello world again", {100, 100}, LineWrap::Overflow, LineClip::Overflow, {0}},
        {"newlines and an empty line", "a\nb\n\nc", {100, 100}, LineWrap::Wrap, LineClip::Overflow, {0, 2, 4, 5}},
        {"tags count in the offsets",
         "<color=#ff0000>hello</color> world",
         {100, 100},
         LineWrap::Wrap,
         LineClip::Overflow,
         {0, 29}},
        {"ideographs break anywhere",
         "你好世界你好世界你好世界",
         {100, 100},
         LineWrap::Wrap,
         LineClip::Overflow,
         {0, 30}},
        {"truncated to whole lines", "aaaa bbbb cccc", {50, 25}, LineWrap::Wrap, LineClip::Truncate, {0, 5}},
    };
    auto* canvas = MakeCanvas();
    for (const Case& c : cases) {
        auto* go = Element(canvas->transform(), c.name, {0, 0}, c.size);
        auto* t = go->Add<Text>();
        t->font = &font;
        t->fontSize = 10;
        t->lineWrap = c.wrap;
        t->lineClip = c.vertical;
        t->set_text(c.text);
        std::vector<int> starts;
        // The lines are asked for straight after the setters; no frame has to run first.
        for (auto& l : t->lines()) starts.push_back(l.firstByte);
        EXPECT_EQ(starts, c.starts) << c.name;
    }
}

TEST_F(TextLayout, AlignmentSpacingAndPreferredSize) {
    auto* canvas = MakeCanvas();
    auto* t = Element(canvas->transform(), "t", {0, 0}, {100, 100})->Add<Text>();
    t->font = &font;
    t->fontSize = 10;
    t->set_text("ab\nabcd");
    t->alignment = Alignment::Center;
    auto& lines = t->lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].height, 12);
    EXPECT_FLOAT_EQ(lines[0].topY, 12);  // two 12-high lines centred on the pivot
    EXPECT_FLOAT_EQ(lines[1].topY, 0);
    // Offsets are measured from the box's centre: "ab" is 20 wide and starts at -10, "abcd" is 40
    // wide and starts at -20.
    EXPECT_FLOAT_EQ(t->layout().lines[0].left, -10);
    EXPECT_FLOAT_EQ(t->layout().lines[1].left, -20);
    t->alignment = Alignment::BottomRight;
    t->lineSpacing = 2;
    EXPECT_FLOAT_EQ(t->lines()[0].topY, -50 + 48);
    // The right edge is at 50, less the 20 of "ab".
    EXPECT_FLOAT_EQ(t->layout().lines[0].left, 30);
    EXPECT_FLOAT_EQ(t->preferredWidth(), 40);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 48);
    // Best fit picks the largest size whose lines fit the box: unwrapped, 10 characters in 100.
    t->lineSpacing = 1;
    // With wrapping off, width decides: 10 characters × size must stay within 100, so 10 is the
    // largest size.
    t->lineWrap = LineWrap::Overflow;
    t->set_text("abcdefghij");
    t->bestFit = true;
    t->bestFitMin = 4;
    t->bestFitMax = 40;
    EXPECT_EQ(t->fittedFontSize(), 10);
    t->lineWrap = LineWrap::Wrap;  // wrapped: 4 per line × 3 lines at 25
    // At 25 the three lines are 3 × 30 = 90 high. At 26 only 3 characters fit on a line, and four
    // lines of 31.2 exceed 100.
    EXPECT_EQ(t->fittedFontSize(), 25);
}

TEST_F(TextLayout, RichTextRunsKeepTheirColours) {
    auto* canvas = MakeCanvas();
    auto* t = Element(canvas->transform(), "t", {0, 0}, {300, 100})->Add<Text>();
    t->font = &font;
    t->color = Color::white();
    t->set_text("a <color=#FF0000>red</color> b");
    auto& pieces = t->layout().lines.at(0).pieces;
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1].text, "red");
    EXPECT_EQ(pieces[1].color, Color(1, 0, 0, 1));
    // "a " comes before it, two characters at the default size of 14; the tag itself takes no
    // width.
    EXPECT_FLOAT_EQ(pieces[1].x, 2 * 14);
    // With rich text off the tags are ordinary characters, so nothing splits the line into runs.
    // Only the first line is looked at, as the raw 30 characters are 420 wide in a box of 300.
    t->richText = false;
    EXPECT_EQ(t->layout().lines.at(0).pieces.size(), 1u);
}

}  // namespace
