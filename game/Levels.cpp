/*
 * Parses the level table strictly and hands out its rows. Text goes through FromJson, which checks
 * the outer object, then each row's member names, its values and its ranges, and stops at the
 * first problem with the message in error. Shipped parses the built-in text once and throws if it
 * is faulty; Current returns that table unless Use has put a copy of another in its place. Lookups
 * of a level without a row fall back to the endless one.
 */
#include "game/Levels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/core/reflection_json.h"
#include "persistence/JsonText.h"

namespace hs::game {

namespace {

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

/// The range each field of a row must lie in.
struct Range {
    const char* field;
    double min, max;
};
// Matched to the reflected fields by name, so renaming a field drops its check unless the entry is
// renamed too. 关卡 and 风向随机 have no entry here.
constexpr Range kRanges[] = {
    {"目标高度", 1, 5000}, {"二星高度", 1, 5000}, {"三星完美", 0, 1000},    {"摆动时长", 0.2, 5},
    {"摆动半角", 0, 80},   {"提速", 0, 0.2},      {"最短摆动时长", 0.2, 5}, {"房子宽度", 0.3, 2},
    {"房子质量", 0.1, 10}, {"风力", 0, 20},       {"阵风", 0, 20},
};

template <class V>
double AsDouble(const V& v) {
    if constexpr (std::is_same_v<V, bool>) return v ? 1 : 0;
    else return static_cast<double>(v);
}

/// Empty when `row` (the level-th of the table) is sound, else the first problem.
std::string CheckRow(关卡设定& row, int level) {
    const std::string where = "第 " + std::to_string(level) + " 关: ";
    if (row.关卡 != level)
        return where + "关卡 = " + std::to_string(row.关卡) + ", expected " + std::to_string(level) +
            " (the rows go from 1 to 20 in order)";
    std::string problem;
    hs::Reflect::ForEachField(row, [&](auto& info, auto& value) {
        // The walk goes on after a problem; this skips the remaining fields, so the first problem
        // is the one reported.
        if (!problem.empty()) return;
        for (const Range& r : kRanges) {
            if (std::string_view(info.name) != r.field) continue;
            const double v = AsDouble(value);
            // Negated so that a NaN, which fails both comparisons, is reported too.
            if (!(v >= r.min && v <= r.max))
                problem =
                    where + info.name + " = " + Number(v) + ", expected " + Number(r.min) + " to " + Number(r.max);
        }
    });
    if (!problem.empty()) return problem;
    if (!(row.二星高度 > row.目标高度))
        return where + "二星高度 = " + Number(row.二星高度) + ", expected more than 目标高度 (" + Number(row.目标高度) +
            ")";
    if (row.最短摆动时长 > row.摆动时长)
        return where + "最短摆动时长 = " + Number(row.最短摆动时长) + ", expected at most 摆动时长 (" +
            Number(row.摆动时长) + ")";
    return "";
}

}  // namespace

int 关卡设定::星级(float height, int perfects) const {
    // With a goal of 100, a second star at 150 and 5 perfects asked for, 149 m gives 1 star, 150 m
    // with 4 perfects gives 2 and with 5 gives 3. A goal of 0, as in the endless row, gives no
    // star at any height.
    if (目标高度 <= 0 || !(height >= 目标高度)) return 0;
    if (!(height >= 二星高度)) return 1;
    return perfects >= 三星完美 ? 3 : 2;
}

关卡表 关卡表::FromJson(const std::string& text) {
    关卡表 t;
    std::string error;
    auto root = hs::persistence::JsonText::Parse(text, &error);
    if (!root) {
        t.error = "not valid JSON: " + error;
        return t;
    }
    if (!root->is_object() || !root->contains("关卡") || !(*root)["关卡"].is_array()) {
        t.error = "expected an object whose member \"关卡\" is an array of rows";
        return t;
    }
    for (auto it = root->begin(); it != root->end(); ++it)
        if (it.key() != "关卡" && it.key() != "说明") {
            t.error = "unknown member \"" + it.key() + "\"";
            return t;
        }
    const hs::json& list = (*root)["关卡"];
    if (list.size() != static_cast<size_t>(关卡数)) {
        t.error = "expected " + std::to_string(关卡数) + " rows, found " + std::to_string(list.size());
        return t;
    }
    const auto names = hs::Reflect::FieldNames<关卡设定>();
    for (size_t i = 0; i < list.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        const std::string where = "第 " + std::to_string(level) + " 关: ";
        const hs::json& j = list[i];
        if (!j.is_object()) {
            t.error = where + "expected an object";
            return t;
        }
        // Every field must be given: a row that leaves one out is a slip, not a wish for a default.
        for (const std::string& n : names)
            if (!j.contains(n)) {
                t.error = where + n + " is missing";
                return t;
            }
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find(names.begin(), names.end(), it.key()) == names.end()) {
                t.error = where + "unknown field \"" + it.key() + "\"";
                return t;
            }
        关卡设定 row;
        hs::JsonProblems problems;
        hs::FromJson(j, row, problems);
        if (!problems.empty()) {
            t.error = where + problems.items.front();
            return t;
        }
        if (std::string p = CheckRow(row, level); !p.empty()) {
            t.error = p;
            return t;
        }
        // Rows read before a faulty one stay in the returned table, so callers must ask ok()
        // before using it.
        t.rows.push_back(row);
    }
    return t;
}

const std::string& 关卡表::ShippedText() {
    extern const char* const kShippedLevelTable;
    static const std::string text = kShippedLevelTable;
    return text;
}

const 关卡表& 关卡表::Shipped() {
    static const 关卡表 table = [] {
        关卡表 t = FromJson(ShippedText());
        if (!t.ok()) throw std::runtime_error("the built-in level table (game/LevelTable.json): " + t.error);
        return t;
    }();
    return table;
}

namespace {
const 关卡表*& CurrentTable() {
    // Null stands for the shipped table, which is then parsed only when first asked for.
    static const 关卡表* current = nullptr;
    return current;
}
}  // namespace

const 关卡表& 关卡表::Current() { return CurrentTable() ? *CurrentTable() : Shipped(); }

void 关卡表::Use(const 关卡表& table) {
    // Holds a copy, so the caller's table may go away. The next Use overwrites it, so references
    // to its rows must not be kept across that call.
    static 关卡表 held;
    // Compared by address: an equal copy of the shipped table counts as another table.
    if (&table == &Shipped()) {
        CurrentTable() = nullptr;
        return;
    }
    held = table;
    CurrentTable() = &held;
}

const 关卡设定& 关卡表::无尽() {
    static const 关卡设定 endless{};
    return endless;
}

const 关卡设定& 关卡表::设定(int32_t level) const {
    if (level >= 1 && static_cast<size_t>(level) <= rows.size()) return rows[static_cast<size_t>(level) - 1];
    return 无尽();
}

}  // namespace hs::game
