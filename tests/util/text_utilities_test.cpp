// Text, colour, list, enumeration and hierarchy helpers, and the record logger.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "tests/testing/engine_fixture.h"
#include "util/EnumExtensions.h"
#include "util/ILog.h"
#include "util/ListExtensions.h"
#include "util/StringExtensions.h"
#include "util/scene/ColorExtensions.h"
#include "util/scene/SceneObjectExtensions.h"
#include "util/scene/TextExtensions.h"

using namespace hs;
using namespace hs::util;

// Covers small helpers for text, colours, lists, enumerations and the scene hierarchy, along with
// the logger that prints values and records. Pure functions are tested without the engine, while
// those that touch the scene or the log run in an engine fixture. The enumeration here has gaps in
// its values and names outside ASCII, and it is paired with a table of its values, names and
// descriptions that the enumeration helpers are tested with. The list tests set the seed of a
// shared random source and set it again when they finish.
enum class Mood类型 : int32_t { 愤怒 = 0, 开心 = 5, 满意 = 102 };
template <>
struct hs::util::EnumValues<Mood类型> {
    // The three arrays belong together by index: entry 1 is the value 0, its name and its
    // description. Reordering one means reordering all of them.
    static constexpr std::array values{Mood类型::满意, Mood类型::愤怒, Mood类型::开心};
    static constexpr std::array<const char*, 3> names{"满意", "愤怒", "开心"};
    static constexpr std::array<const char*, 3> descriptions{"", "生气", ""};
};

namespace {

struct Pair {
    int a = 1;
    std::string b = "x";
    // The logger prints the fields under these names and in this order.
    HS_FIELDS(Pair, HS_FIELD(Pair, a), HS_FIELD(Pair, b))
};

TEST(StringExtensionsTest, Joins) {
    EXPECT_EQ(StringExtensions::Join(std::vector<std::string>{}, ","), "");
    EXPECT_EQ(StringExtensions::Join(std::vector<int32_t>{1, -2}, ", "), "1, -2");
    // A whole float is written without a decimal point or trailing zeros.
    EXPECT_EQ(StringExtensions::Join(std::vector<float>{1.5f, 2}, ";"), "1.5;2");
    EXPECT_EQ(StringExtensions::JoinLineBreak({"a", "b"}), "a\nb");
}

TEST(StringExtensionsTest, ColourTagsBetweenMarkers) {
    struct Case {
        std::string text, marker;
        bool multiple;
        std::string expected;
    };
    // Markers pair up within one line, and a marker without a partner stays as text. In "a%b%c%d"
    // the multiple mode colours b, the first pair, and leaves the third marker. The single mode
    // colours only the text between the last two markers, so c. A "$1" in the text is kept as it
    // is and not read as a group reference.
    const std::vector<Case> cases = {
        {"a%b%c%d", "%", true, "a<color=#FF0000>b</color>c%d"},
        {"a%b%c%d", "%", false, "a%b<color=#FF0000>c</color>d"},
        {"[x[ and [y[", "[", true, "<color=#FF0000>x</color> and <color=#FF0000>y</color>"},
        {"one % left", "%", true, "one % left"},
        {"a%b\nc%d%e", "%", true, "a%b\nc<color=#FF0000>d</color>e"},
        {"", "%", true, ""},
        {"a%b%", "", true, "a%b%"},
        {"$1%x%", "%", true, "$1<color=#FF0000>x</color>"},
    };
    for (auto& c : cases)
        EXPECT_EQ(StringExtensions::ReplaceColorAdvanced(c.text, c.marker, "#FF0000", c.multiple), c.expected)
            << c.text << " / " << c.marker;
    // The tag carries only red, green and blue; the alpha of 0.2 is dropped.
    EXPECT_EQ(StringExtensions::ReplaceColorAdvanced("#up#", "#", Color{0, 1, 0, 0.2f}), "<color=#00FF00>up</color>");
    EXPECT_EQ(StringExtensions::ReplaceMultipleColors("*a* _b_", {{"*", "#111111"}, {"_", "#222222"}}),
              "<color=#111111>a</color> <color=#222222>b</color>");
}

TEST(StringExtensionsTest, PatternGroups) {
    // The empty pair of parentheses adds no entry.
    EXPECT_EQ(StringExtensions::ParsePatternGroups("x(ab)y(c)()"), (std::vector<std::string>{"ab", "c"}));
}

TEST(ColorExtensionsTest, BatteryRampAndParsing) {
    // Colour channels come out of float arithmetic and get a tolerance, while alpha must match
    // exactly.
    auto near = [](Color a, Color b) {
        return std::fabs(a.r - b.r) < 1e-6f && std::fabs(a.g - b.g) < 1e-6f && std::fabs(a.b - b.b) < 1e-6f &&
            a.a == b.a;
    };
    // Half charge is pure yellow, with blue at 0 rather than the 0.2 found at both ends of the
    // ramp.
    EXPECT_TRUE(near(ColorExtensions::GetBatteryColor(5, 10), Color{1, 1, 0, 1}));
    EXPECT_TRUE(near(ColorExtensions::GetBatteryColor(0, 10), Color{1, 0.2f, 0.2f, 1}));
    // 15 of 10 is treated as full.
    EXPECT_TRUE(near(ColorExtensions::GetBatteryColor(15, 10), Color{0.2f, 1, 0.2f, 1}));
    EXPECT_EQ(ColorExtensions::SetA(Color::red(), 0.5f).a, 0.5f);
    EXPECT_EQ(ColorExtensions::ToColor("#00FF00"), (Color{0, 1, 0, 1}));
}

class ColorLogTest : public hs::testing::EngineTest {};
TEST_F(ColorLogTest, AnInvalidColourIsWhiteWithAnError) {
    // The expected error is declared before the call that logs it.
    expectedErrors = {"Invalid color string: #GG"};
    EXPECT_EQ(ColorExtensions::ToColor("#GG"), Color::white());
}

TEST(EnumExtensionsTest, DeclaredValuesInUnsignedOrder) {
    EXPECT_EQ(EnumExtensions::Next(Mood类型::满意), Mood类型::愤怒);
    EXPECT_EQ(EnumExtensions::Next(Mood类型::愤怒), Mood类型::开心);
    // 7 is not a declared value. The result is the smallest value, 0, and not the next larger one,
    // 102.
    EXPECT_EQ(EnumExtensions::Next(static_cast<Mood类型>(7)), Mood类型::愤怒);
    EXPECT_EQ(EnumExtensions::GetCount<Mood类型>(), 3);
    EXPECT_EQ(EnumExtensions::GetDescription(Mood类型::愤怒), "生气");
    EXPECT_EQ(EnumExtensions::GetDescription(Mood类型::满意), "满意");
    EXPECT_EQ(EnumExtensions::ToDictionary<Mood类型>().at(102), Mood类型::满意);
    // A fraction is cut off toward zero, so -3.9 gives -3 and not -4.
    EXPECT_EQ(EnumExtensions::ToInt32(-3.9), -3);
    // Only the low 32 bits are kept: 0x100000005 becomes 5.
    EXPECT_EQ(EnumExtensions::ToInt32(int64_t{0x100000005}), 5);
    EXPECT_EQ(EnumExtensions::ToInt32(Mood类型::开心), 5);
}

TEST(ListExtensionsTest, MergeRandomOrdersAndShuffle) {
    struct Item {
        int key;
        std::vector<int> subs;
    };
    std::vector<Item> list{{1, {10}}};
    auto key = [](const Item& i) { return i.key; };
    auto subs = [](Item& i) -> std::vector<int>& { return i.subs; };
    // Key 2 is not in the list yet, so the item is appended. The next call finds key 1 and adds
    // its sub-entries to the existing item instead.
    ListExtensions::AddRepeat(list, Item{2, {20}}, key, subs);
    ListExtensions::AddRepeat(list, Item{1, {11}}, key, subs);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].subs, (std::vector<int>{10, 11}));
    // This overload takes a matcher that receives the existing item first and the new one second.
    // 2 + 3 == 5 matches the item with key 2, so the list does not grow.
    ListExtensions::AddRepeat(
        list, Item{5, {}}, [](const Item& a, const Item& b) { return a.key + 3 == b.key; }, subs);
    EXPECT_EQ(list.size(), 2u);

    FreshRandom::SetSeed(3);
    std::vector<int> one{4};
    ListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{4});
    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    auto picks = ListExtensions::RanNoRepeat(many, 5);
    // Sorting brings equal picks next to each other, which is where adjacent_find looks.
    std::sort(picks.begin(), picks.end());
    EXPECT_EQ(std::adjacent_find(picks.begin(), picks.end()), picks.end());
    EXPECT_EQ(picks.size(), 5u);
    // Asking for more than there are gives each element once.
    EXPECT_EQ(ListExtensions::RanNoRepeat(many, 20).size(), 8u);
    auto sorted = ListExtensions::RanSort(many);
    std::sort(sorted.begin(), sorted.end());
    // Also shows that the source list kept its order: the result was sorted and still equals it.
    EXPECT_EQ(sorted, many);
    EXPECT_EQ(ListExtensions::AddList(one, many).size(), 9u);
    // The random source is shared, so seed 3 must not carry over into later tests.
    FreshRandom::SetSeed(0);
}

class HierarchyTest : public hs::testing::EngineTest {};
TEST_F(HierarchyTest, FindScaleRotationActivityAndMirroring) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* a = SceneObject::Create("a", root->transform());
    SceneObject* b = SceneObject::Create("b", root->transform());
    SceneObject* label = SceneObject::Create("label", a->transform());
    label->Add<Text>();
    root->transform()->set_localScale({2, 3, 1});
    a->transform()->set_localScale({0.5f, 2, 1});
    // The search includes the starting object itself and reaches below its direct children.
    EXPECT_EQ(HierarchyExtensions::FindChildByName(root->transform(), "root"), root->transform());
    EXPECT_EQ(HierarchyExtensions::FindChildByName(root->transform(), "label"), label->transform());
    EXPECT_EQ(HierarchyExtensions::FindChildByName(root->transform(), "none"), nullptr);
    EXPECT_TRUE(HierarchyExtensions::IsFirstChild(a->transform()));
    EXPECT_TRUE(HierarchyExtensions::IsLastChild(b->transform()));
    // Scales multiply down the chain: 2 × 0.5 × 1 in x and 3 × 2 × 1 in y.
    EXPECT_EQ(HierarchyExtensions::GetRealScale(label->transform()), (Vector3{1, 6, 1}));
    b->SetActive(false);
    EXPECT_FALSE(HierarchyExtensions::GetRealActiveSelf(b->transform()));
    EXPECT_TRUE(HierarchyExtensions::GetRealActiveSelf(label->transform()));
    // Mirroring negates the root's x scale, which would leave text reading backwards; negating x
    // on the text object cancels that.
    SceneObjectExtensions::ReverseLeftAndRight(root);
    EXPECT_EQ(root->transform()->localScale(), (Vector3{-2, 3, 0}));
    EXPECT_EQ(label->transform()->localScale().x, -1) << "the text is flipped back";
    HierarchyExtensions::DestroyChildren(root->transform());
    // The count is read one frame later, which gives the destruction time to take effect.
    Frames(1);
    EXPECT_EQ(root->transform()->childCount(), 0);
}

TEST_F(HierarchyTest, SetOnceAndTheRecordLogger) {
    bool flag = true;
    int calls = 0;
    // The flag already has this value, so neither the callback nor the log line may follow. Only a
    // real change triggers them.
    BoolExtensions::SetOnce(flag, true, [&](bool) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(log->Contains("执行"));
    BoolExtensions::SetOnce(flag, false, [&](bool) { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log->Contains("执行"));
    // Drops the line logged by SetOnce, so the indices below start at the first record.
    log->Clear();
    ILog<int>::Info(5);
    ILog<Pair>::Info(Pair{});
    ILog<Pair>::Info("T", Pair{});
    ILog<Pair>::Info(std::vector<Pair>{});
    ILog<Pair>::Info("T", std::vector<Pair>{Pair{}, Pair{2, "y"}});
    // Each call makes one entry, even for a list; its records share that entry, separated by line
    // breaks, with the title only once in front.
    ASSERT_EQ(log->entries.size(), 5u);
    EXPECT_EQ(log->entries[0].message, "{ 5 }");
    EXPECT_EQ(log->entries[1].message, "{ a : 1 , b : x }");
    EXPECT_EQ(log->entries[2].message, "T: { a : 1 , b : x }");
    EXPECT_EQ(log->entries[3].message, "");
    EXPECT_EQ(log->entries[4].message, "T: { a : 1 , b : x }\n{ a : 2 , b : y }");
}

}  // namespace
