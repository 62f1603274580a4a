/*
 * Checks a registry of shared assets that is keyed by both type and path. Tests put assets in
 * directly, through a provider for one path, or through a resolver that is handed any path not
 * registered, then read them back with `Load`, `TryLoad`, `LoadAll` and `Exists`. Comparing the
 * returned `shared_ptr`s checks that the very same object comes back, not an equal copy. The
 * registry is static and outlives a single test, so the fixture empties it on both sides of each
 * one.
 */
#include "engine/resources/resources.h"

#include <gtest/gtest.h>

#include "tests/testing/engine_fixture.h"

namespace hs {
namespace {

// The base fixture supplies `log`, through which the tests see the warnings that a failed load
// leaves.
class ResourcesTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::Clear();
    }
    void TearDown() override {
        // Clears before the base teardown, so the registry lets go of its assets while the engine
        // fixture is still up.
        Resources::Clear();
        EngineTest::TearDown();
    }
    // The sprite takes its name from the texture, which lets the folder test recognise sprites by
    // the path they were made with.
    static std::shared_ptr<Sprite> MakeSprite(const std::string& name) {
        return Sprite::Create(std::make_shared<Texture>(2, 2, name));
    }
};

TEST_F(ResourcesTest, LoadReturnsWhatWasRegisteredAndTypesDoNotMix) {
    auto sprite = MakeSprite("s");
    auto clip = std::make_shared<AudioClip>("c", 1, 22050, std::vector<float>(10, 0.f));
    Resources::Register<Sprite>("Shared/name", sprite);
    Resources::Register<AudioClip>("Shared/name", clip);

    EXPECT_EQ(Resources::Load<Sprite>("Shared/name"), sprite);
    EXPECT_EQ(Resources::Load<AudioClip>("Shared/name"), clip);
    // Nothing of type `Texture` is stored here, so the two assets of other types must not satisfy
    // the request.
    EXPECT_EQ(Resources::Load<Texture>("Shared/name"), nullptr);
    EXPECT_TRUE(log->Contains("no Texture at path 'Shared/name'"));
}

TEST_F(ResourcesTest, MissingPathWarnsWithThePathAndTryLoadStaysQuiet) {
    EXPECT_EQ(Resources::Load<Sprite>("Sprite/none"), nullptr);
    ASSERT_EQ(log->Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log->Contains("'Sprite/none'"));

    EXPECT_EQ(Resources::TryLoad<Sprite>("Sprite/none"), nullptr);
    // Still one warning, the one from `Load` above: `TryLoad` added none.
    EXPECT_EQ(log->Count(LogLevel::Warning), 1);
}

TEST_F(ResourcesTest, RegisterReplacesAndRejectsMisuse) {
    auto a = MakeSprite("a"), b = MakeSprite("b");
    Resources::Register<Sprite>("p", a);
    Resources::Register<Sprite>("p", b);
    EXPECT_EQ(Resources::Load<Sprite>("p"), b);
    EXPECT_THROW(Resources::Register<Sprite>("", a), std::invalid_argument);
    EXPECT_THROW(Resources::Register<Sprite>("q", nullptr), std::invalid_argument);
    EXPECT_THROW(Resources::RegisterProvider<Sprite>("q", nullptr), std::invalid_argument);
}

TEST_F(ResourcesTest, LoadAllTakesTheFolderAndBelowInPathOrder) {
    // Registered out of order, so sorted results can't come from insertion order. `Audios/SFXtra`
    // and `AudiosSFX` begin with the text of a folder but lie outside it, so a bare prefix match
    // would fail. Order is by character: '/' sorts before 't', putting `SFX/deep/c` ahead of
    // `SFXtra/x`, and capital 'S' before 'm'.
    for (const char* p :
         {"Audios/SFX/b", "Audios/SFX/a", "Audios/SFX/deep/c", "Audios/SFXtra/x", "Audios/music/m", "AudiosSFX/y"})
        Resources::Register<Sprite>(p, MakeSprite(p));
    // Lies in the same folder as the sprites, and must not show up when sprites are listed.
    Resources::Register<AudioClip>("Audios/SFX/clip",
                                   std::make_shared<AudioClip>("clip", 1, 8000, std::vector<float>{}));

    struct Case {
        const char* folder;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"Audios/SFX", {"Audios/SFX/a", "Audios/SFX/b", "Audios/SFX/deep/c"}},
        {"Audios/SFX/", {"Audios/SFX/a", "Audios/SFX/b", "Audios/SFX/deep/c"}},
        {"Audios", {"Audios/SFX/a", "Audios/SFX/b", "Audios/SFX/deep/c", "Audios/SFXtra/x", "Audios/music/m"}},
        {"Nothing", {}},
        {"", {"Audios/SFX/a", "Audios/SFX/b", "Audios/SFX/deep/c", "Audios/SFXtra/x", "Audios/music/m", "AudiosSFX/y"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (auto& s : Resources::LoadAll<Sprite>(c.folder)) names.push_back(s->name);
        EXPECT_EQ(names, c.names) << "folder '" << c.folder << "'";
    }
}

TEST_F(ResourcesTest, ProviderRunsOnceOnFirstUseAndLoadAllReachesIt) {
    int made = 0;
    Resources::RegisterProvider<Template>("Import/Tip/Tip", [&] {
        ++made;
        return std::make_shared<Template>(Template{"Tip", nullptr});
    });
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(Resources::Exists<Template>("Import/Tip/Tip"));
    auto first = Resources::Load<Template>("Import/Tip/Tip");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Tip");
    EXPECT_EQ(Resources::LoadAll<Template>("Import").front(), first);
    // One run in total across `Exists`, `Load` and `LoadAll`: the first result is kept and handed
    // out again.
    EXPECT_EQ(made, 1);
}

TEST_F(ResourcesTest, ProviderThatMakesNothingIsAskedAgainLater) {
    bool ready = false;
    // Captures `ready` by reference, so the flip below changes what the next load gets. A null
    // result must not be remembered as the answer.
    Resources::RegisterProvider<Sprite>("late", [&] { return ready ? MakeSprite("late") : nullptr; });
    EXPECT_EQ(Resources::Load<Sprite>("late"), nullptr);
    EXPECT_TRUE(log->Contains("'late'"));
    ready = true;
    EXPECT_NE(Resources::Load<Sprite>("late"), nullptr);
}

TEST_F(ResourcesTest, ProviderMayLoadOtherAssets) {
    auto tex = std::make_shared<Texture>(4, 4, "atlas");
    Resources::Register<Texture>("Tex/atlas", tex);
    // The provider calls `Load` while a `Load` is already under way, so the registry has to stand
    // being re-entered.
    Resources::RegisterProvider<Sprite>("Sprite/piece",
                                        [] { return Sprite::Create(Resources::Load<Texture>("Tex/atlas"), "piece"); });
    auto s = Resources::Load<Sprite>("Sprite/piece");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->texture, tex);
}

TEST_F(ResourcesTest, ResolverAnswersUnregisteredPathsAndIsKept) {
    int asked = 0;
    Resources::RegisterProvider<Sprite>([&](const std::string& path) -> std::shared_ptr<Sprite> {
        ++asked;
        return path.starts_with("Gen/") ? MakeSprite(path) : nullptr;
    });
    auto g = Resources::Load<Sprite>("Gen/x");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->name, "Gen/x");
    EXPECT_EQ(Resources::Load<Sprite>("Gen/x"), g);
    EXPECT_EQ(Resources::Load<Sprite>("Other/x"), nullptr);
    // Once for `Gen/x`, whose second load is served from the kept sprite, and once for `Other/x`.
    EXPECT_EQ(asked, 2);
}

TEST_F(ResourcesTest, UnloadAndClearForgetButHoldersKeepTheirAsset) {
    auto s = MakeSprite("s");
    Resources::Register<Sprite>("p", s);
    auto held = Resources::Load<Sprite>("p");
    // The return value tells whether there was anything to remove, hence false the second time.
    EXPECT_TRUE(Resources::Unload<Sprite>("p"));
    EXPECT_FALSE(Resources::Unload<Sprite>("p"));
    EXPECT_EQ(Resources::TryLoad<Sprite>("p"), nullptr);
    EXPECT_EQ(held, s);

    Resources::Register<Sprite>("p", s);
    Resources::Clear();
    EXPECT_FALSE(Resources::Exists<Sprite>("p"));
}

}  // namespace
}  // namespace hs
