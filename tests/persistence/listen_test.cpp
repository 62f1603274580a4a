// Event lists whose callbacks decide their own lifetime, and values that call back on every set.
#include <stdexcept>

#include "persistence/Listen.h"
#include "tests/persistence/persistence_fixture.h"

using namespace hs::persistence;

namespace {

// Checks that a Listen runs its callbacks in order and drops those that return false, and that
// changes made during a pass wait for its end. Typed callbacks receive an optional, empty when
// Called has no argument. AutoChangeValue is checked for calling back after the new value is
// stored.
TEST(ListenTest, SubscriptionsRunInOrderAndThoseThatSayFalseAreGone) {
    Listen l;
    l.Called();  // an empty list does nothing
    std::string runs;
    int b = 0;
    l.Add([&] { runs += "A"; });
    // Returns true for b = 1 and 2 and false at 3, so B runs in three passes and is missing from
    // the fourth.
    l.Add([&] {
        runs += "B";
        return ++b < 3;
    });
    l.Add<int>([&](std::optional<int> v) { runs += "C" + std::to_string(v.value_or(-1)); });
    for (int i = 0; i < 3; ++i) l.Called(i);
    EXPECT_EQ(runs, "ABC0ABC1ABC2");
    EXPECT_EQ(l.Count(), 2u);
    runs.clear();
    l.Called(9);
    EXPECT_EQ(runs, "AC9");
}

TEST(ListenTest, APredicateThatSaysFalseAtOnceRunsOnceAndAbsentArrivesAsAbsent) {
    Listen l;
    int once = 0;
    l.Add([&] { return ++once < 0; });
    bool absent = false;
    l.Add<std::string>([&](std::optional<std::string> s) {
        absent = !s.has_value();
        return true;
    });
    l.Called();
    l.Called();
    EXPECT_EQ(once, 1);
    EXPECT_TRUE(absent);
}

TEST(ListenTest, AWrongParameterTypeThrowsAndLeavesTheListAsItWas) {
    Listen l;
    int before = 0;
    l.Add([&] {
        ++before;
        return false;
    });
    l.Add<int>([](std::optional<int>) {});
    EXPECT_THROW(l.Called(std::string("text")), std::bad_any_cast);
    EXPECT_EQ(before, 1);
    // The first callback returned false, but the exception ended the pass before removals were
    // applied, so both remain.
    EXPECT_EQ(l.Count(), 2u);
}

TEST(ListenTest, ChangesDuringAPassTakeEffectAfterIt) {
    Listen l;
    auto self = std::make_shared<Listen::IAction>();
    int added = 0;
    self->Fun = [&](const std::any&) {
        l.Add([&] { ++added; });
        // Removing itself while it runs must not destroy the function being executed; the removal
        // waits.
        l.Remove(self);
        return true;
    };
    l.AddAction(self);
    l.Called();
    EXPECT_EQ(added, 0);
    EXPECT_EQ(l.Count(), 1u);
    l.Called();
    EXPECT_EQ(added, 1);
    // Starting a pass from inside one is refused with logic_error.
    EXPECT_THROW(
        {
            Listen inner;
            inner.Add([&] { inner.Called(); });
            inner.Called();
        },
        std::logic_error);
}

TEST(AutoChangeValueTest, EveryAssignmentCallsBackAfterStoring) {
    AutoChangeValue<int> v;
    std::vector<int> seen;
    // Encodes both views of the value: 303 means Value() was already 3, while calling back before
    // storing would give 300 first.
    v.ChangeFun = [&](const int& x) { seen.push_back(x * 100 + v.Value()); };
    v = 3;
    v = 3;
    EXPECT_EQ(seen, (std::vector<int>{303, 303}));
}

}  // namespace
