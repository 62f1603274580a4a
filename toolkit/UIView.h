// Animated views: UIView fades its group in and out while each of its parts (ViewChild) slides
// between its laid-out place and a place just off the screen on a chosen side. Parts open in
// chains (a part's follow-ups start when it has arrived); on closing every part leaves at once.
// While shown, a left click outside ClickOff.RayCastTarget closes the view when ClickOff.On is
// set. Hidden places assume the 1920 × 1080 reference screen the views are laid out for.
// Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "util/scene/ScreenHitTest.h"

namespace hs {
class UiGroup;
class UiRect;
class SceneObject;
}

namespace hs::toolkit {

enum class ShowStatus : int { 展示 = 0, 隐藏 = 1, 动画中 = 2 };
enum class HideDirection : int { 上 = 0, 下 = 1, 左 = 2, 右 = 3 };

struct ViewChild {
    hs::Ref<hs::SceneObject> partObject;
    HideDirection Direction = HideDirection::上;
    float ShowDuration = 0.35f;
    float CloseDuration = 0.2f;
    float delay = 0;  ///< carried for the scene; the view does not wait on it
    std::vector<ViewChild> NextChilds{};
    hs::Vector3 ShowPosition{};
    hs::Vector3 HidePosition{};
    hs::Vector3 Offset{};
    std::vector<std::function<void()>> StartEvent{};  ///< carried for the scene
    std::vector<std::function<void()>> EndEvent{};

    hs::UiRect* Rect() const;
};

class ScreenCompatibility : public hs::Component {
public:
    void OnCreate() override {}
};

class UIView : public ScreenCompatibility {
public:
    /// The reference screen the hidden places are computed for.
    static constexpr float kScreenWidth = 1920, kScreenHeight = 1080;

    std::vector<ViewChild> Childs;
    ShowStatus Status = ShowStatus::展示;
    bool InitShow = true;
    bool IsShow = false;
    bool StaticSwitch = false;
    bool ChangeRaycasts = true;
    bool ChangeAlpha = true;
    hs::Ref<hs::UiGroup> Group;
    float ShowDuration = 0.35f;
    float CloseDuration = 0.2f;
    hs::util::ClickOff ClickOff;
    std::function<void()> ShowAnimationEndFun;
    std::function<void()> CloseAnimationEndFun;

    void OnCreate() override;
    void OnFrame() override;

    virtual void Show();
    virtual void Close();
    virtual void ShowAnimationStart() {}
    virtual void CloseAnimationStart() {}
    virtual void ShowAnimationEnd();
    virtual void CloseAnimationEnd();

    void ShowAnimation();
    void CloseAnimation();
    void ShowChild(const ViewChild& child, bool isShow = true, std::function<void()> end = {});
    float GetM(float t) const { return GetM(t, IsShow); }
    static float GetM(float t, bool isShow) { return isShow ? t : 1 - t; }

    /// Every part reachable from Childs, the top level first (built at creation).
    const std::vector<ViewChild*>& allChilds() const { return AllChilds; }
    /// The hidden place of a part laid out at `show` with the given size and pivot.
    static hs::Vector3 HidePlace(HideDirection d, hs::Vector3 show, hs::Vector2 size, hs::Vector2 pivot);

private:
    void Collect(std::vector<ViewChild>& from);
    void MoveParts(std::vector<ViewChild>& parts);
    void SetHits(bool on);
    std::vector<ViewChild*> AllChilds;
};

}  // namespace hs::toolkit
