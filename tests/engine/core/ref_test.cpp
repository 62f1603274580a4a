// Ref's checks: a dereference of a handle whose object is gone fails loudly and names the type,
// whatever the build type (this file turns the checks on for its own probe type), and a raw
// pointer never turns into a handle or back without being asked.
#define HS_REF_CHECKS 1

#include <string>
#include <type_traits>
#include <vector>

#include "tests/testing/engine_fixture.h"

using namespace hs;

namespace {

// It sits in an unnamed namespace, which is why the expected messages below spell its name with
// {anonymous}.
class RefProbe : public Component {
public:
    int value = 7;
};

// Record is a free function and cannot reach the fixture, so the messages are collected in a
// global.
std::vector<std::string> g_failures;
// Returns instead of stopping the program, so the failed dereference carries on and the test can
// look at the pointer it gives.
void Record(const std::string& message) { g_failures.push_back(message); }

// Not convertible but constructible, as the next line checks, means that the constructor has to be
// called explicitly.
static_assert(!std::is_convertible_v<RefProbe*, Ref<RefProbe>>, "a raw pointer becomes a Ref only on purpose");
static_assert(std::is_constructible_v<Ref<RefProbe>, RefProbe*>);
static_assert(!std::is_convertible_v<Ref<RefProbe>, RefProbe*>, "a Ref gives its pointer only through get()");
static_assert(std::is_convertible_v<Ref<RefProbe>, Ref<Component>>, "a handle widens to a handle of a base");

class RefChecks : public hs::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list is global and keeps its content from one test to the next in the same process.
        g_failures.clear();
        // Setting a handler gives back the one it replaces, which TearDown needs to restore it.
        previous_ = SetRefFailureHandler(&Record);
    }
    void TearDown() override {
        SetRefFailureHandler(previous_);
        EngineTest::TearDown();
    }
    RefFailureHandler previous_ = nullptr;
};

TEST_F(RefChecks, DereferenceOfAGoneOrEmptyHandleNamesTheTypeAndTheCase) {
    auto* probe = SceneObject::Create("p")->Add<RefProbe>();
    Ref<RefProbe> live(probe);
    EXPECT_EQ(live->value, 7);
    EXPECT_EQ((*live).value, 7);
    EXPECT_TRUE(g_failures.empty()) << "a live handle dereferences without a check failing";

    Destroy(probe->sceneObject());
    EXPECT_EQ(live->value, 7) << "destruction is deferred to the end of the frame";
    Frames(1);
    // Calling the operator by name yields the bare pointer. Writing live->value here would read
    // through null, because the recording handler returns.
    EXPECT_EQ(live.operator->(), nullptr);
    Ref<RefProbe> empty;
    EXPECT_EQ(empty.operator->(), nullptr);

    // ASSERT, because the lines below index into the list and must not run if it is shorter.
    ASSERT_EQ(g_failures.size(), 2u);
    EXPECT_EQ(g_failures[0], "Ref<{anonymous}::RefProbe> used after its object was destroyed");
    EXPECT_EQ(g_failures[1], "Ref<{anonymous}::RefProbe> used while it names no object");
}

TEST_F(RefChecks, TestingAHandleOrTakingItsPointerIsNoUse) {
    auto* probe = SceneObject::Create("p")->Add<RefProbe>();
    Ref<RefProbe> ref(probe);
    Destroy(probe->sceneObject());
    Frames(1);
    // A truth test, get() and a comparison with nullptr are the ways to ask whether the object is
    // still there, so none of them may report a failure.
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(g_failures.empty());
}

using RefChecksDeathTest = RefChecks;

TEST_F(RefChecksDeathTest, DefaultHandlerStopsTheProgramWithTheMessage) {
    // In this style the child process runs the test binary again from the start up to the death
    // statement, instead of going on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Null selects the default handler in place of the recording one that SetUp installed.
    SetRefFailureHandler(nullptr);
    auto* probe = SceneObject::Create("p")->Add<RefProbe>();
    Ref<RefProbe> ref(probe);
    Destroy(probe->sceneObject());
    Frames(1);
    // The statement runs in a child process, and the pattern is matched against what it writes to
    // stderr. The .* leaves room for however the compiler spells the namespace.
    EXPECT_DEATH({ [[maybe_unused]] int v = (*ref).value; }, "Ref<.*RefProbe> used after its object was destroyed");
    EXPECT_DEATH({ [[maybe_unused]] int v = ref->value; }, "Ref<.*RefProbe> used after its object was destroyed");
}

TEST(RefTypeFromSignature, ReadsTheTypeOutOfEitherCompilersSignature) {
    struct Case {
        const char* signature;
        const char* type;
    };
    // One compiler writes "[with T = X]" and the other "[T = X]". The name ends at the closing
    // bracket or at a semicolon, so "A<int>; U = int" gives A<int>, and a signature without a type
    // gives "?".
    const Case cases[] = {
        {"T* hs::Ref<T>::operator->() const [with T = Crane]", "Crane"},
        {"T& hs::Ref<T>::operator*() const [with T = hs::UiRect]", "hs::UiRect"},
        {"T *hs::Ref<hs::Text>::operator->() const [T = hs::Text]", "hs::Text"},
        {"T* f() [with T = A<int>; U = int]", "A<int>"},
        {"no template arguments", "?"},
    };
    for (const Case& c : cases) EXPECT_EQ(RefTypeFromSignature(c.signature), c.type) << c.signature;
}

}  // namespace
