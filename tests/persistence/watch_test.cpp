// The field watcher on the headless clock: once-per-frame reporting of the last value, shared
// entries, removal by an equal callback, absorbed writes from callbacks, and an owner that dies.
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/core.h"
#include "persistence/WatchController.h"
#include "tests/testing/engine_fixture.h"

using namespace hs;
using namespace hs::persistence;

namespace {

// Drives a WatchController frame by frame and checks what its callbacks receive. The tests
// register fields with HS_WATCH_FIELD and 监听, write to them directly, then call Frames, since an
// ordinary write reaches a callback only when a frame runs. The fixture gives each test its own
// watcher and wallet. Log lines are checked beside the values because they show counts and
// removals that the callbacks cannot.
struct Wallet {
    int32_t 金币 = 0;
    int32_t 钻石 = 0;
    std::string Name = "a";
};

/// A record of a derived class: unwatching the base class takes its entries too.
struct RichWallet : Wallet {
    int32_t 点券 = 0;
};

/// An owner that is an engine object: its entries must end with it.
class Purse : public Component {
public:
    int32_t 金币 = 0;
};

// Two operations with the same signature let callbacks differ by receiver or by operation alone.
// Other stores the negated value, so a call through the wrong one shows up in got.
struct Receiver {
    std::vector<int32_t> got;
    void On(int32_t v) { got.push_back(v); }
    void Other(int32_t v) { got.push_back(-v); }
};

class WatchTest : public hs::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        watcher = SceneObject::Create("Watcher")->Add<WatchController>();
    }
    WatchController* watcher = nullptr;
    // A member, so it outlives TearDown: gtest destroys the fixture object only afterwards, and
    // entries still watching it never point at a dead local.
    Wallet wallet;
};

TEST_F(WatchTest, ReportsOncePerFrameWithTheLastValue) {
    Receiver r;
    // The final true asks for a call during registration, which is why got holds 0 before any
    // frame has run.
    watcher->监听(HS_WATCH_FIELD(&wallet, Wallet, 金币), WatchCallback<int32_t>::Of(&r, &Receiver::On), "金币改变",
                  true);
    EXPECT_EQ(r.got, (std::vector<int32_t>{0}));  // at once, with the current value
    EXPECT_TRUE(log->Contains("<color=#FD6907>监听</color>: Wallet类 => (Int32)金币 金币改变"));

    wallet.金币 = 3;
    wallet.金币 = 10;  // two writes before the frame: one report, the last value
    Frames(1);
    EXPECT_EQ(r.got, (std::vector<int32_t>{0, 10}));
    EXPECT_TRUE(log->Contains("金币 发生变化: 0 -> 10"));

    // The comparison is with the value last reported, 10, so 10, 15, 10 between two frames leaves
    // nothing to tell and got stays at two values.
    wallet.金币 = 15;
    wallet.金币 = 10;  // changed and changed back: nothing
    Frames(3);
    EXPECT_EQ(r.got.size(), 2u);
}

TEST_F(WatchTest, EntriesAreSharedAndAnEqualCallbackRemovesTheEarlierOne) {
    Receiver r1, r2;
    wallet.金币 = 7;
    const WatchKey key =
        watcher->监听(HS_WATCH_FIELD(&wallet, Wallet, 金币), WatchCallback<int32_t>::Of(&r1, &Receiver::On), "", true);
    watcher->监听(HS_WATCH_FIELD(&wallet, Wallet, 金币), WatchCallback<int32_t>::Of(&r2, &Receiver::On), "", true);
    // Count is in entries, not callbacks: both receivers hang on the one entry for this field.
    EXPECT_EQ(watcher->Count(), 1);
    EXPECT_TRUE(r2.got.empty());  // the entry existed: no immediate call
    EXPECT_TRUE(log->Contains("正在监听 值为 7"));

    // The same receiver with another operation is a different callback and removes nothing.
    watcher->注销监听<Wallet, int32_t>(key, WatchCallback<int32_t>::Of(&r1, &Receiver::Other));
    // Had the call with Other removed r1's callback, r1.got would still end in the 7 it received
    // at registration.
    wallet.金币 = 8;
    Frames(1);
    EXPECT_EQ(r1.got.back(), 8);
    EXPECT_EQ(r2.got.back(), 8);

    // The callback is built anew here; it matches the registered one because receiver and
    // operation are the same. One callback, r2's, is left, so the entry stays.
    watcher->注销监听<Wallet, int32_t>(key, WatchCallback<int32_t>::Of(&r1, &Receiver::On));
    EXPECT_TRUE(log->Contains("移除后:1"));
    // Removing the last callback also drops the entry, so the key is no longer known. This form
    // names the field instead of passing the key.
    EXPECT_TRUE(
        watcher->注销监听(HS_WATCH_FIELD(&wallet, Wallet, 金币), WatchCallback<int32_t>::Of(&r2, &Receiver::On)));
    EXPECT_TRUE(log->Contains("无监听回调，已清理 金币"));
    EXPECT_FALSE(watcher->Has(key));
    wallet.金币 = 9;
    Frames(1);
    EXPECT_EQ(r1.got.back(), 8);
}

TEST_F(WatchTest, AWriteByACallbackToItsOwnFieldIsAbsorbed) {
    int calls = 0;
    watcher->监听(HS_WATCH_FIELD(&wallet, Wallet, 金币), WatchCallback<int32_t>::Func(this, "cap", [&](int32_t v) {
                      ++calls;
                      if (v > 100) wallet.金币 = 100;
                  }));
    wallet.金币 = 500;
    Frames(3);
    // The callback hears 500 and writes 100. Were that write not absorbed, the next frame would
    // report 100 as a change and calls would reach 2.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(wallet.金币, 100);
}

TEST_F(WatchTest, AWatchedObjectThatIsDestroyedStopsQuietly) {
    auto* purse = SceneObject::Create("Purse")->Add<Purse>();
    SceneObject* keeper = SceneObject::Create("Keeper");
    auto* held = new Wallet;  // a plain record kept by an engine object
    int purseCalls = 0, heldCalls = 0;
    watcher->监听(HS_WATCH_FIELD(purse, Purse, 金币),
                  WatchCallback<int32_t>::Func(this, "purse", [&](int32_t) { ++purseCalls; }));
    // A plain Wallet has no engine lifetime to follow, so KeptBy names the object whose end also
    // ends the entry. The Purse above is a component and needs no keeper.
    watcher->监听(HS_WATCH_FIELD(held, Wallet, 钻石).KeptBy(keeper),
                  WatchCallback<int32_t>::Func(this, "held", [&](int32_t) { ++heldCalls; }));
    purse->金币 = 4;
    held->钻石 = 4;
    Frames(1);
    EXPECT_EQ(purseCalls, 1);
    EXPECT_EQ(heldCalls, 1);

    Destroy(purse->sceneObject());
    Destroy(keeper);
    // The frame must come before the delete: it lets the destruction of both objects take effect
    // while held is still valid memory.
    Frames(1);
    delete held;  // freed memory: the watcher must not read it any more
    Frames(3);
    EXPECT_EQ(watcher->Count(), 0);
    EXPECT_EQ(purseCalls, 1);
    EXPECT_EQ(heldCalls, 1);
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(WatchTest, UnwatchingByInstanceTypeAndAllAndDestroyingTheWatcher) {
    Wallet other;
    auto cb = [this](const char* id) { return WatchCallback<int32_t>::Func(this, id, [](int32_t) {}); };
    watcher->监听(HS_WATCH_FIELD(&wallet, Wallet, 金币), cb("a"));
    watcher->监听(HS_WATCH_FIELD(&wallet, Wallet, 钻石), cb("b"));
    watcher->监听(HS_WATCH_FIELD(&other, Wallet, 金币), cb("c"));
    Wallet nobody;
    // Cleared so that the next check sees only what unwatching an instance without entries logs,
    // which is nothing.
    log->Clear();
    watcher->注销实例所有监听(&nobody);
    EXPECT_TRUE(log->entries.empty());
    // Takes both fields of wallet and leaves the entry on other, the single one the type-wide call
    // below then finds.
    watcher->注销实例所有监听(&wallet);
    EXPECT_TRUE(log->Contains("已取消实例 Wallet 的所有监听，共 2 个"));
    EXPECT_EQ(watcher->Count(), 1);
    watcher->注销类型所有监听<Wallet>();
    EXPECT_TRUE(log->Contains("已取消类型 Wallet 的所有监听，共 1 个"));

    watcher->监听(HS_WATCH_FIELD(&wallet, Wallet, 金币), cb("a"));
    watcher->监听(HS_WATCH_FIELD(&wallet, Wallet, 钻石), cb("b"));
    // The empty callback is never invoked, as no frame runs after this; the entry is here to be
    // counted and printed with its text value.
    watcher->监听(HS_WATCH_FIELD(&wallet, Wallet, Name), WatchCallback<std::string>::Func(this, "n", {}));
    watcher->打印监听信息();
    EXPECT_TRUE(log->Contains("当前监听数量: 3"));
    EXPECT_TRUE(log->Contains("监听: Wallet.Name = a"));
    // DestroyNow acts without waiting for a frame, so the three entries are already cleared and
    // Instance is already null at the checks.
    DestroyNow(watcher->sceneObject());
    EXPECT_TRUE(log->Contains("已清空所有监听，共 3 个"));
    EXPECT_EQ(WatchController::Instance, nullptr);
}

TEST_F(WatchTest, UnwatchingATypeTakesOwnersOfDerivedTypesToo) {
    RichWallet rich, rich2;
    auto cb = [this](const char* id) { return WatchCallback<int32_t>::Func(this, id, [](int32_t) {}); };
    watcher->监听(HS_WATCH_FIELD(&wallet, Wallet, 金币), cb("plain"));
    watcher->监听(HS_WATCH_FIELD(&rich, RichWallet, 点券), cb("own field"));
    // 金币 is declared in Wallet, but the owner is given as RichWallet, so the entry goes with that
    // type. The three removed below are two of rich and one of rich2.
    watcher->监听(HS_WATCH_FIELD(&rich, RichWallet, 金币), cb("inherited field"));
    watcher->监听(HS_WATCH_FIELD(&rich2, RichWallet, 点券), cb("another"));
    watcher->注销类型所有监听<RichWallet>();
    EXPECT_TRUE(log->Contains("已取消类型 RichWallet 的所有监听，共 3 个"));
    EXPECT_EQ(watcher->Count(), 1) << "a plain Wallet is not a RichWallet";

    watcher->监听(HS_WATCH_FIELD(&rich, RichWallet, 点券), cb("own field"));
    // Removes two: the plain wallet's entry that survived the first call, and the one on rich just
    // added again.
    watcher->注销类型所有监听<Wallet>();
    EXPECT_TRUE(log->Contains("已取消类型 Wallet 的所有监听，共 2 个"));
    EXPECT_EQ(watcher->Count(), 0);
}

// NaN is not equal to itself, yet a field that keeps holding it has not changed.
TEST_F(WatchTest, AFloatHoldingNaNIsReportedOnlyWhenItChanges) {
    struct Gauge {
        float level = std::nanf("");
        double depth = std::nan("");
    } gauge;
    std::vector<float> levels;
    std::vector<double> depths;
    watcher->监听(HS_WATCH_FIELD(&gauge, Gauge, level),
                  WatchCallback<float>::Func(this, "level", [&](float v) { levels.push_back(v); }));
    watcher->监听(HS_WATCH_FIELD(&gauge, Gauge, depth),
                  WatchCallback<double>::Func(this, "depth", [&](double v) { depths.push_back(v); }));
    // A plain != would find NaN different from itself in each of these frames and fill both lists.
    Frames(3);
    EXPECT_TRUE(levels.empty());
    EXPECT_TRUE(depths.empty());
    gauge.level = 1.5f;
    gauge.depth = 2.5;
    Frames(2);
    gauge.level = std::nanf("");
    gauge.depth = std::nan("");
    // Going from a number to NaN is one change; the two further frames add nothing, so each list
    // ends with two values.
    Frames(3);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0], 1.5f);
    EXPECT_TRUE(std::isnan(levels[1]));
    ASSERT_EQ(depths.size(), 2u);
    EXPECT_EQ(depths[0], 2.5);
    EXPECT_TRUE(std::isnan(depths[1]));
}

TEST_F(WatchTest, AFieldWithoutAnOwnerIsRefused) {
    expectedErrors = {"无法获取实例"};
    Wallet* none = nullptr;
    try {
        watcher->监听(HS_WATCH_FIELD(none, Wallet, 金币), WatchCallback<int32_t>::Func(this, "x", [](int32_t) {}));
        // Reached only when nothing was thrown; the refusal has to be an exception, not just a log
        // line.
        FAIL() << "watched a field of nothing";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "无效的字段表达式");
    }
    EXPECT_TRUE(log->Contains("无法获取实例"));
    // Unwatching the same ownerless field answers false instead of throwing.
    EXPECT_FALSE(watcher->注销监听(HS_WATCH_FIELD(none, Wallet, 金币)));
    EXPECT_EQ(watcher->Count(), 0);
}

TEST_F(WatchTest, ACallbackMayUnwatchDuringThePass) {
    Wallet b;
    int calls = 0;
    const WatchKey kb = watcher->监听(HS_WATCH_FIELD(&b, Wallet, 金币),
                                      WatchCallback<int32_t>::Func(this, "b", [&](int32_t) { ++calls; }));
    watcher->监听(HS_WATCH_FIELD(&wallet, Wallet, 金币), WatchCallback<int32_t>::Func(this, "a", [&](int32_t) {
                      ++calls;
                      // Removes another entry while the watcher is still going through its
                      // entries, which the pass has to survive.
                      watcher->注销监听(kb);
                  }));
    wallet.金币 = 1;
    b.金币 = 1;
    Frames(1);
    // The order of the two entries is left open: calls is 1 if wallet's callback runs first and
    // removes b's, and 2 if b's runs first. Either way just wallet's entry remains.
    EXPECT_GE(calls, 1);
    EXPECT_EQ(watcher->Count(), 1);
}

}  // namespace
