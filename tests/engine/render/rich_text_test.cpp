// Rich-text tags split into styled runs; what is not a balanced, known tag stays as text.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/render/rich_text.h"

using namespace hs;

namespace {

// Turns runs into one string, so that a mismatch prints both sides in full. Bold, italic and size
// appear only when set, a size of 0 meaning that no tag gave one. Colours are compared as printed.
std::string Describe(const std::vector<TextRun>& runs) {
    std::ostringstream os;
    for (auto& r : runs) {
        os << "[" << r.text << "|" << r.color;
        if (r.bold) os << " b";
        if (r.italic) os << " i";
        if (r.size) os << " size=" << r.size;
        os << "]";
    }
    return os.str();
}

TEST(RichText, TagsSplitIntoStyledRuns) {
    const Color base = Color::white();
    const Color gold = Color::FromHex(0xFFC000);
    auto run = [](std::string t, Color c, bool b = false, bool i = false, int size = 0) {
        return TextRun{std::move(t), c, b, i, size};
    };
    // Closing an inner colour brings back the outer one, so the text after the nested blue is red
    // again. Tag and colour names match in either case, and values may be quoted. In an
    // eight-digit colour the last two digits are alpha: 80 is 128 / 255.
    struct Case {
        std::string input;
        std::vector<TextRun> expected;
    } cases[] = {
        {"plain", {run("plain", base)}},
        {"", {}},
        {"<color=#FFC000>保存存档列表成功!</color> :", {run("保存存档列表成功!", gold), run(" :", base)}},
        {"a<color=#FF000080>b</color>c", {run("a", base), run("b", Color(1, 0, 0, 128 / 255.f)), run("c", base)}},
        {"<color=red>r<color=blue>b</color>r</color>",
         {run("r", Color::FromHex(0xff0000)), run("b", Color::FromHex(0x0000ff)), run("r", Color::FromHex(0xff0000))}},
        {"<COLOR=Orange>o</color>", {run("o", Color::FromHex(0xffa500))}},
        {"<color=\"yellow\">y</color>", {run("y", Color::FromHex(0xffff00))}},
        {"<b>B<i>BI</i></b><size=40>big</size>",
         {run("B", base, true), run("BI", base, true, true), run("big", base, false, false, 40)}},
        {"<b>x</b><b>y</b>", {run("xy", base, true)}},  // same style merges
        // Overlapping tags still style each stretch.
        {"<b>1<i>2</b>3</i>", {run("1", base, true), run("2", base, true, true), run("3", base, false, true)}},
    };
    for (auto& c : cases)
        EXPECT_EQ(Describe(c.expected), Describe(ParseRichText(c.input, base))) << "input: " << c.input;
}

TEST(RichText, UnknownMalformedAndUnbalancedTagsStayAsText) {
    // Deliberately not white: a run that lost the base colour and fell back to white would fail
    // the last check of this test.
    const Color base(0.2f, 0.4f, 0.6f, 1);
    struct Case {
        std::string input;
        std::string visible;
    } cases[] = {
        {"<u>x</u>", "<u>x</u>"},
        {"<color=#12345>x</color>", "<color=#12345>x</color>"},
        {"<color=nope>x</color>", "<color=nope>x</color>"},
        {"<size=big>x</size>", "<size=big>x</size>"},
        {"<size=0>x</size>", "<size=0>x</size>"},
        {"<b>never closed", "<b>never closed"},
        {"closes nothing</i>", "closes nothing</i>"},
        {"<b>one<b>two</b>", "<b>onetwo"},  // the inner pair wins, the outer opener shows
        {"a < b and c > d", "a < b and c > d"},
        {"<color=red", "<color=red"},
        {"<<b>x</b>", "<x"},
    };
    for (auto& c : cases) {
        auto runs = ParseRichText(c.input, base);
        std::string seen;
        // Joining the runs leaves out where they split, so these cases check only which characters
        // stay visible.
        for (auto& r : runs) seen += r.text;
        EXPECT_EQ(c.visible, seen) << "input: " << c.input << " runs " << Describe(runs);
        // StripRichText has to accept and reject exactly the same tags as the parser, or its plain
        // text would differ from what the runs show.
        EXPECT_EQ(c.visible, StripRichText(c.input));
    }
    // Text shown for a rejected tag keeps the surrounding style.
    auto runs = ParseRichText("<b>x<u>y</b>", base);
    // A single run shows that the rejected u tag did not split the text: its characters merge with
    // the x and y around it, all bold.
    ASSERT_EQ(runs.size(), 1u) << Describe(runs);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[0].color, base);
}

TEST(RichText, ColourValues) {
    // Short forms double each digit, so f becomes ff and a fourth digit of 8 becomes alpha 88, or
    // 136 / 255. The name green means 008000, half as bright as full green. A lone # and an empty
    // value are refused.
    struct Case {
        std::string value;
        bool ok;
        Color expected;
    } cases[] = {
        {"#FFC000", true, Color::FromHex(0xFFC000)},
        {"#ffc00080", true, Color::FromHex(0xFFC00080, true)},
        {"#f00", true, Color(1, 0, 0, 1)},
        {"#f008", true, Color(1, 0, 0, 0x88 / 255.f)},
        {"green", true, Color::FromHex(0x008000)},
        {"#GG0000", false, {}},
        {"#", false, {}},
        {"", false, {}},
    };
    for (auto& c : cases) {
        Color got;
        EXPECT_EQ(c.ok, ParseRichTextColor(c.value, got)) << c.value;
        // The output colour is compared only on success; nothing is expected of it after a
        // refusal.
        if (c.ok) {
            EXPECT_EQ(c.expected, got) << c.value;
        }
    }
}

}  // namespace
