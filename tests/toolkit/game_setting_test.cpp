// The sound settings window as a player uses it: the settings button slides it in and out,
// the toggles start from the settings record and save each click (the file holds it after a
// reload), and the volume sliders move the mixer while dragged and save when let go.
#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "game/GameSetting.h"
#include "persistence/Preferences.h"
#include "tests/toolkit/ui_test_fixture.h"
#include "toolkit/EffectButton.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::audio;
using namespace hs::game;

namespace {

// Builds the settings window on the fixture's canvas, without the game scene, and works it with
// mouse frames. Record gives the controller's copy in memory and Reloaded reads the file again, so
// comparing the two shows when a change is saved. A test calls Build first and then, where it
// needs the controls, Open, which waits for the slide to finish because the controls move with the
// window. Two tests also destroy the window and build another to see which state it starts from.
class Settings : public uitest::ToolkitTest {
protected:
    SettingData& Record() { return PlayersDataController::Instance->SettingData; }
    /// The record as the file holds it.
    SettingData Reloaded() {
        SettingData fresh;
        fresh.Load();
        return fresh;
    }
    // One frame runs before the window is returned, so the tests look at it after its first
    // update.
    GameSetting* Build() {
        GameSetting* s = BuildGameSettingWindow(canvas->transform());
        MouseFrame(away);
        return s;
    }
    Vector2 At(Component* c) {
        Layouts::RebuildAll();
        Vector3 corners[4];
        c->sceneObject()->Get<UiRect>()->WorldCorners(corners);
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    // The settings button toggles, so the window must be closed when this is called; an open one
    // would slide out and fail the offset check. A failed ASSERT here leaves just this helper, and
    // the calling test carries on.
    void Open(GameSetting* s) {
        Click(At(s->设置.get()));
        Idle(30);
        ASSERT_FLOAT_EQ(s->Vertical->offset().x, 0);
    }
    float Alpha(GameSetting* s) { return s->Vertical->sceneObject()->Get<UiGroup>()->alpha; }
};

TEST_F(Settings, TheWindowSlidesInAndOutAndReversesFromWhereItIs) {
    GameSetting* s = Build();
    // The closed position is one window width to the right, so the expected offset is taken from
    // the rect and follows the window if its size changes.
    const float width = s->Vertical->rect().width;
    EXPECT_FLOAT_EQ(s->Vertical->offset().x, width) << "hidden one width to the right";
    EXPECT_FLOAT_EQ(Alpha(s), 0);
    EXPECT_TRUE(log->Contains("(460, 600)"));

    Open(s);
    EXPECT_TRUE(s->Show);
    EXPECT_FLOAT_EQ(Alpha(s), 1);

    Click(At(s->设置.get()));
    Idle(30);
    EXPECT_FALSE(s->Show);
    EXPECT_FLOAT_EQ(s->Vertical->offset().x, width);
    EXPECT_FLOAT_EQ(Alpha(s), 0);

    // Clicked again halfway in: it goes back out from where it was.
    Click(At(s->设置.get()));
    Idle(8);
    // Eight frames, against the thirty allowed for a whole slide, stop the window partway. The two
    // asserts make sure that the reversal really starts strictly between open and closed.
    const float mid = s->Vertical->offset().x;
    ASSERT_GT(mid, 0);
    ASSERT_LT(mid, width);
    // Called directly, with no frame since mid was read. One frame later the offset must be above
    // mid; a slide that first jumped to the open position would start again near 0 and fail.
    s->窗口动画();
    Idle(1);
    EXPECT_GT(s->Vertical->offset().x, mid);
    Idle(30);
    EXPECT_FLOAT_EQ(s->Vertical->offset().x, width);
}

TEST_F(Settings, TogglesStartFromTheRecordAndEachClickIsSaved) {
    // Muted before the audio system is initialised and before the window is built, so the toggle
    // and the music source are both checked against a state that no click has produced.
    Record().音乐静音 = true;
    audio->Init();
    GameSetting* s = Build();
    EXPECT_TRUE(s->音乐->On);
    EXPECT_TRUE(s->音乐->激活状态->selfActive());
    EXPECT_FALSE(s->音效->On);
    EXPECT_TRUE(audio->musicSource->mute());
    Open(s);

    Click(At(s->音乐.get()));
    EXPECT_FALSE(Record().音乐静音);
    EXPECT_FALSE(Reloaded().音乐静音) << "saved at once";
    EXPECT_FALSE(audio->musicSource->mute());
    EXPECT_FALSE(s->音乐->On);
    EXPECT_TRUE(s->音乐->未激活状态->selfActive());

    Click(At(s->音效.get()));
    EXPECT_TRUE(Reloaded().音效静音);
    // One switch governs two sources: the sound effects and the interface sounds are muted
    // together.
    EXPECT_TRUE(audio->sfxSource->mute());
    EXPECT_TRUE(audio->UISource->mute());
    EXPECT_TRUE(s->音效->On);

    // A new window (the next scene) starts from what was saved.
    Record().Load();
    // The record has just been read back from the file, so the new window shows the saved state:
    // music audible, effects muted. The old window is destroyed at once, before its successor is
    // built.
    DestroyNow(s->sceneObject());
    GameSetting* again = Build();
    EXPECT_FALSE(again->音乐->On);
    EXPECT_TRUE(again->音效->On);
}

TEST_F(Settings, SlidersMoveTheMixerWhileDraggedAndSaveWhenLetGo) {
    // This sets the record in memory and does not itself write the file. The check during the
    // drag, that a reload still gives 100, therefore compares with what the file or the defaults
    // hold.
    Record().MusicVolume = 100;
    GameSetting* s = Build();
    Open(s);
    EXPECT_FLOAT_EQ(s->音乐音量->value(), 100);
    EXPECT_EQ(s->音乐音量text->text(), "100");

    Vector3 corners[4];
    s->音乐音量->sceneObject()->Get<UiRect>()->WorldCorners(corners);
    const float y = (corners[0].y + corners[2].y) / 2;
    const float left = corners[0].x, right = corners[2].x;
    MouseFrame({right - 5, y});
    MouseFrame({right - 5, y}, 0, true);
    // Ten steps of 6 % of the width take the pointer 60 % to the left with the button held. From
    // 100 that lands near 40, and the accepted range of 20 to 60 leaves room for how the slider
    // maps the pointer to a value.
    for (int i = 1; i <= 10; ++i) MouseFrame({right - 5 - (right - left) * 0.06f * i, y});
    const float dragged = s->音乐音量->value();
    EXPECT_LT(dragged, 60);
    EXPECT_GT(dragged, 20);
    float db = 0;
    // Read while the button is still down. The mixer works with a fraction converted to decibels,
    // so a slider value of 40 goes in as 0.4.
    ASSERT_TRUE(audio->mixer->GetDecibels("Music", db));
    EXPECT_NEAR(db, AudioSystem::LinearToDecibel(dragged / 100), 0.01f) << "applied live";
    EXPECT_EQ(Reloaded().MusicVolume, 100) << "not saved while dragging";
    // The label cuts off the fraction and does not round, so 40.7 reads 40; the saved whole number
    // is made by the same cast.
    EXPECT_EQ(s->音乐音量text->text(), std::to_string(static_cast<int>(dragged)));

    // Released exactly where the last drag step ended (10 × 0.06 = 0.6 of the width), so the value
    // stays put and the save is the new effect.
    MouseFrame({right - 5 - (right - left) * 0.6f, y}, 0, false);
    EXPECT_EQ(Reloaded().MusicVolume, static_cast<int>(s->音乐音量->value()));
    EXPECT_EQ(Record().MusicVolume, static_cast<int>(s->音乐音量->value()));
}

}  // namespace

namespace {

TEST_F(Settings, TheCloseButtonClosesAndTheDimmerCoversWhatLiesBehindOnlyWhileOpen) {
    GameSetting* s = Build();
    ASSERT_NE(s->关闭, nullptr);
    ASSERT_NE(s->遮罩, nullptr);
    EXPECT_FALSE(s->遮罩->sceneObject()->activeInTree()) << "no dimmer while closed";
    Open(s);
    EXPECT_TRUE(s->遮罩->sceneObject()->activeInTree());
    EXPECT_NEAR(s->遮罩->color.a, s->遮罩透明度, 1e-4);
    EXPECT_TRUE(s->遮罩->hitTarget) << "it takes the taps meant for the menu";
    Click(At(s->关闭.get()));
    EXPECT_FALSE(s->Show);
    // Checked straight after the click, before the thirty frames of the closing slide: the dimmer
    // gives up the pointer when closing begins, while its object goes inactive by the end.
    EXPECT_FALSE(s->遮罩->hitTarget) << "the first tap after closing reaches what lies behind";
    Idle(30);
    EXPECT_FLOAT_EQ(Alpha(s), 0);
    EXPECT_FALSE(s->遮罩->sceneObject()->activeInTree());
    // The settings button still toggles the window, above the dimmer.
    Open(s);
    Click(At(s->设置.get()));
    EXPECT_FALSE(s->Show);
}

TEST_F(Settings, VibrationAndReducedMotionSwitchesSaveThePreferencesNotTheSettings) {
    GameSetting* s = Build();
    ASSERT_NE(s->震动, nullptr);
    ASSERT_NE(s->减少动态, nullptr);
    EXPECT_TRUE(s->震动->On) << "vibration is on by default";
    EXPECT_FALSE(s->减少动态->On);
    // The whole record is kept as text, so a change to any field it writes would show up in the
    // comparison, not just one to the volumes or mutes.
    const std::string settingsBefore = Reloaded().ToJsonObject(nullptr).dump();
    Open(s);
    Click(At(s->震动.get()));
    Click(At(s->减少动态.get()));
    EXPECT_FALSE(s->震动->On);
    EXPECT_TRUE(s->减少动态->On);
    PreferencesData fresh;
    fresh.Load();
    EXPECT_FALSE(fresh.震动) << "saved at once";
    EXPECT_TRUE(fresh.减少动态);
    EXPECT_EQ(Reloaded().ToJsonObject(nullptr).dump(), settingsBefore) << "the settings record is untouched";
    // A new window starts from what was saved.
    DestroyNow(s->sceneObject());
    GameSetting* again = Build();
    EXPECT_FALSE(again->震动->On);
    EXPECT_TRUE(again->减少动态->On);
}

}  // namespace
