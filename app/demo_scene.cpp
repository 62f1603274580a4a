#include "app/demo_scene.h"

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"

namespace hs::app {

namespace {

// Escape or the phone's Back key leaves the demo.
class DemoQuitOnBack : public Component {
public:
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::AppBack)) Application::Quit();
    }
};

void BuildDemo(Scene& scene) {
    auto* root = GameObject::CreateIn(scene, "Demo");
    root->AddComponent<DemoQuitOnBack>();
}

}  // namespace

void RegisterDemoScene() { SceneManager::RegisterScene(kDemoSceneName, BuildDemo); }

}  // namespace hs::app
