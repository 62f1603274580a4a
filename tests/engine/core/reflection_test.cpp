// Field reflection and its JSON reading with type and range checks.
#include "engine/core/reflection_json.h"
#include "tests/testing/engine_fixture.h"

using namespace hs;

namespace {
struct Inner {
    int level = 1;
    HS_FIELDS(Inner, HS_FIELD(Inner, level))
};
struct Base {
    int32_t gold = 0;
    HS_FIELDS(Base, HS_FIELD(Base, gold))
};
// The defaults matter: when a value is refused on reading, the tests expect to find 0, "x" and
// true still in place.
struct Record : Base {
    std::string name = "x";
    bool music = true;
    float best = 0;
    std::vector<int> list;
    Inner inner;
    HS_FIELDS_BASE(Record, Base, HS_FIELD(Record, name), HS_FIELD(Record, music), HS_FIELD(Record, best),
                   HS_FIELD(Record, list), HS_FIELD(Record, inner))
};

TEST(Reflection, FieldsInDeclarationOrderBaseFirst) {
    EXPECT_EQ(Reflect::FieldNames<Record>(),
              (std::vector<std::string>{"gold", "name", "music", "best", "list", "inner"}));
    Record r;
    r.gold = 5;
    EXPECT_EQ(*Reflect::FieldPtr<int32_t>(r, "gold"), 5);
    EXPECT_EQ(Reflect::FieldPtr<float>(r, "gold"), nullptr) << "wrong type finds nothing";
    json j = ToJson(r);
    EXPECT_EQ(j.begin().key(), "gold");
    // The keys come in field order, not in alphabetical order, which would put "best" first. The
    // float is written as 0.0 and so stays apart from the integers.
    EXPECT_EQ(j.dump(), R"({"gold":5,"name":"x","music":true,"best":0.0,"list":[],"inner":{"level":1}})");
}

TEST(Reflection, ReadingChecksTypesAndRanges) {
    // One JSON text, the three values expected after reading it, and how many problems the reading
    // should note.
    struct Row {
        const char* json;
        int32_t gold;
        bool music;
        std::string name;
        size_t problems;
    };
    // A refused value notes one problem and leaves its field alone. A whole number written as 3.0
    // still fits an integer, but 3.5 does not. In the last row only the wrong type of "name"
    // counts; the unknown key adds nothing.
    std::vector<Row> rows = {
        {R"({"gold":7,"music":false,"name":"a"})", 7, false, "a", 0},
        {R"({"gold":true})", 0, true, "x", 1},        // a boolean is not a number
        {R"({"gold":4294967296})", 0, true, "x", 1},  // out of int32 range
        {R"({"gold":-2147483648})", INT32_MIN, true, "x", 0},
        {R"({"gold":3.0,"music":1})", 3, true, "x", 1},  // 1 is not a boolean
        {R"({"gold":3.5})", 0, true, "x", 1},
        {R"({"name":5,"unknown":1})", 0, true, "x", 1},
    };
    for (auto& row : rows) {
        // A fresh record for each row, so a value from the row before cannot pass for a default.
        Record r;
        JsonProblems p;
        // The result is true even for rows with refused fields. It is false only when the text as
        // a whole is not an object, as with the array below.
        ASSERT_TRUE(FromJson(json::parse(row.json), r, p)) << row.json;
        EXPECT_EQ(r.gold, row.gold) << row.json;
        EXPECT_EQ(r.music, row.music) << row.json;
        EXPECT_EQ(r.name, row.name) << row.json;
        EXPECT_EQ(p.items.size(), row.problems) << row.json;
    }
    Record r;
    JsonProblems p;
    EXPECT_FALSE(FromJson(json::parse("[1,2]"), r, p));
}

TEST(Reflection, NonFiniteFloatsAreNeverWrittenAsNull) {
    Record r;
    // JSON has no way to write infinity. The field has to come out as some number, and the
    // replacement is noted as one problem.
    r.best = std::numeric_limits<float>::infinity();
    JsonProblems p;
    json j = ToJson(r, &p);
    EXPECT_TRUE(j["best"].is_number());
    EXPECT_EQ(p.items.size(), 1u);
}

TEST(Reflection, CopyFields) {
    Record a, b;
    a.gold = 9;
    a.list = {1, 2};
    a.inner.level = 4;
    // Copies from the first argument to the second, including the field of the base, the list and
    // the nested struct.
    Reflect::CopyFields(a, b);
    EXPECT_EQ(b.gold, 9);
    EXPECT_EQ(b.list.size(), 2u);
    EXPECT_EQ(b.inner.level, 4);
}

TEST(ConsoleSink, ColourTagsBecomeTerminalColours) {
    EXPECT_EQ(ConsoleLogSink::RenderTags("<color=#FFC000>保存存档列表成功!</color> :", false), "保存存档列表成功! :");
    // FF0000 becomes the decimal triple 255;0;0 in the escape for a 24-bit text colour, and the
    // closing tag becomes the reset. With false, both tags are dropped and only the text stays.
    EXPECT_EQ(ConsoleLogSink::RenderTags("<color=#FF0000>a</color>", true), "\x1b[38;2;255;0;0ma\x1b[0m");
    // A tag whose colour cannot be read is kept as plain text.
    EXPECT_EQ(ConsoleLogSink::RenderTags("<color=nope>a", false), "<color=nope>a");
}

TEST(Random, RangesHoldTheirBounds) {
    Random::Seed(1);
    bool sawMin = false;
    // The bounds differ: integer ranges leave out their upper end, Random::Unit may reach 1, and
    // FreshRandom::Unit must stay below 1.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        float f = Random::Unit();
        ASSERT_GE(f, 0.f);
        ASSERT_LE(f, 1.f);
        double d = FreshRandom::Unit();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        // If the five values are equally likely, missing 0 in 2000 draws has a chance of 0.8 to
        // the power 2000, which is practically none.
        if (FreshRandom::Between(0, 5) == 0) sawMin = true;
        ASSERT_LT(FreshRandom::Between(0, 5), 5);
    }
    EXPECT_TRUE(sawMin);
    // An empty range gives its lower bound, while a reversed one is an error.
    EXPECT_EQ(FreshRandom::Between(3, 3), 3);
    EXPECT_THROW(FreshRandom::Between(4, 3), std::invalid_argument);
}
}  // namespace
