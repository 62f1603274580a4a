// Shared helpers for the interface tests: a monospace font with known metrics (10 px advance
// per character at size 10, line height 1.2 × size), a screen of 800 × 600 and builders.
#pragma once

#include <memory>
#include <string>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "tests/testing/engine_fixture.h"

namespace hs::testing {

class MonoFont : public Font {
public:
    const std::string& path() const override { return path_; }
    float MeasureWidth(const std::string& s, int size, FontStyle) override {
        int n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return static_cast<float>(n * size);
    }
    float LineHeight(int size) override { return size * 1.2f; }
    float Ascent(int size) override { return size * 0.8f; }
    std::shared_ptr<Texture> RenderLine(const std::string& s, int size, FontStyle st) override {
        return std::make_shared<Texture>(static_cast<int>(MeasureWidth(s, size, st)),
                                         static_cast<int>(LineHeight(size)));
    }

private:
    std::string path_ = "mono";
};

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
        Screen::SetSize(800, 600);
        OverlayText::font = &font;
    }
    void TearDown() override {
        OverlayText::font = nullptr;
        Input::Reset();
        EngineTest::TearDown();
    }
    Canvas* MakeCanvas(CanvasMode mode = CanvasMode::Overlay, const std::string& name = "Canvas") {
        auto* go = SceneObject::Create(name);
        auto* c = go->Add<Canvas>();
        c->set_mode(mode);
        return c;
    }
    static UiRect* Rect_(SceneObject* go) { return go->Add<UiRect>(); }
    /// A child element under `parent` with a UiRect placed at `pos` (anchored), `size`.
    static SceneObject* Element(Transform* parent, const std::string& name, Vector2 pos, Vector2 size) {
        auto* go = SceneObject::Create(name, parent);
        auto* rt = go->Add<UiRect>();
        rt->set_extraSize(size);
        rt->set_offset(pos);
        return go;
    }
    /// One frame of input: the backend's order (begin, inject, run the frame).
    void MouseFrame(Vector2 pos, int button = -1, bool down = false) {
        Input::BeginFrame(1 / 60.f);
        Input::InjectMousePosition(pos);
        if (button >= 0) Input::InjectMouseButton(button, down);
        Engine::Frame(1 / 60.f);
    }
    MonoFont font;
};

}  // namespace hs::testing
