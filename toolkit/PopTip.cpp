/*
 * Opens a dialog by spawning a template, filling in its texts and storing the action to run on an
 * answer, and can build a template of its own. The three public openers all go through Open; two
 * of them then show the check box or swap the confirm button for custom ones. Clicks reach Confirm
 * or Close through handlers added in OnStart, while a custom button runs its own action and then
 * closes the dialog. These routes share closed_, so a dialog that has closed ignores later clicks.
 */
#include "toolkit/PopTip.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/pressable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "toolkit/EffectButton.h"
#include "toolkit/UiBuild.h"

using namespace hs;

namespace hs::toolkit {

// ---- PopTip ----

void PopTip::OnStart() {
    Ref<PopTip> self(this);
    if (Button_Success)
        Button_Success->onClick.Add([self] {
            if (self) self->Confirm();
        });
    if (Button_Close)
        Button_Close->onClick.Add([self] {
            if (self) self->Close();
        });
}

// Being hidden counts as dismissal: the dialog goes without running SuccessFun.
void PopTip::OnDeactivate() { Close(); }

void PopTip::Confirm() {
    if (closed_) return;
    // Answered once: the object goes at the end of the frame, and a second click in between
    // finds the dialog closed.
    bool ticked = Toggle && Toggle->isOn();
    // The action runs while closed_ is still false and the dialog still exists. If it hides the
    // dialog, OnDeactivate closes it and the Close below returns at once.
    if (SuccessFun) SuccessFun(ticked);
    Close();
}

void PopTip::Close() {
    if (closed_) return;
    // Set before Destroy, so an OnDeactivate that comes with the teardown finds the dialog closed
    // and does not destroy it a second time.
    closed_ = true;
    Destroy(sceneObject());
}

void PopTip::CreateOtherBtn(const std::string& title, std::function<void()> fun) {
    if (!OtherBtnTemplate || !Main) {
        Log::Warning("PopTip: the dialog has no custom button template or no button row", sceneObject());
        return;
    }
    auto* btn = Spawn<Pop_OtherBtn>(*OtherBtnTemplate, Main.get());
    Ref<PopTip> self(this);
    // self is tested again after fun, since the action may itself have ended the dialog. An empty
    // fun leaves a button that just closes.
    btn->Set(title, [self, fun = std::move(fun)] {
        if (self && self->closed_) return;
        if (fun) fun();
        if (self) self->Close();
    });
}

// ---- Pop_OtherBtn ----

void Pop_OtherBtn::Set(const std::string& str, std::function<void()> fun) {
    if (Text) Text->set_text(str);
    if (auto* b = sceneObject()->Get<UI_Button>()) {
        b->默认文字 = str;
        b->失效文字 = str;
    }
    // The click handler reads ClickFun when the click comes, so Set may run before or after
    // OnStart, and a later Set replaces the action.
    ClickFun = std::move(fun);
}

void Pop_OtherBtn::OnStart() {
    // A template may have filled in the button already; otherwise the one on this object is used,
    // and with neither the component stays inert.
    if (!Button) Button = hs::Ref(sceneObject()->Get<hs::Button>());
    if (!Button) return;
    Ref<Pop_OtherBtn> self(this);
    Button->onClick.Add([self] {
        if (self && self->ClickFun) self->ClickFun();
    });
}

// ---- PopTipSystem ----

PopTip* PopTipSystem::Open(Transform* parent, const std::string& title, const std::string& info,
                           std::function<void(bool)> success) {
    if (!Resources::Exists<Template>(kTemplatePath)) RegisterTemplate();
    auto tpl = Resources::Load<Template>(kTemplatePath);
    auto* tip = Spawn<PopTip>(*tpl, parent);
    if (tip->Title) tip->Title->set_text(title);
    if (tip->Info) tip->Info->set_text(info);
    tip->SuccessFun = std::move(success);
    // The caller gets a borrowed pointer: the dialog destroys itself when it closes.
    return tip;
}

PopTip* PopTipSystem::弹窗(Transform* parent, const std::string& title, const std::string& info,
                           std::function<void()> success) {
    // The wrapper drops the check box state. It is itself never empty, so Confirm calls it even
    // when success is empty, and the inner test is what prevents a call to an empty function.
    return Open(parent, title, info, [success = std::move(success)](bool) {
        if (success) success();
    });
}

PopTip* PopTipSystem::弹窗Toggle(Transform* parent, const std::string& title, const std::string& info,
                                 std::function<void(bool)> success) {
    PopTip* tip = Open(parent, title, info, std::move(success));
    if (tip->Toggle) tip->Toggle->sceneObject()->SetActive(true);
    return tip;
}

PopTip* PopTipSystem::弹窗Other(Transform* parent, const std::string& info, const std::vector<Button>& list) {
    PopTip* tip = 弹窗(parent, "", info, nullptr);
    // No title: the message heads the window.
    if (tip->Title) tip->Title->sceneObject()->SetActive(false);
    if (tip->Button_Success) tip->Button_Success->sceneObject()->SetActive(false);
    // Each button lands at the end of Main, behind the close button: with captions A and B the
    // visible row reads close, A, B until the close button is moved last below.
    for (const auto& [caption, fun] : list) tip->CreateOtherBtn(caption, fun);
    // A longer row gets a wider window (within the 720-wide layout).
    if (tip->Main && list.size() >= 2)
        if (auto* window = dynamic_cast<UiRect*>(tip->Main->parent()))
            window->set_extraSize({list.size() == 2 ? 660.0f : 690.0f, window->extraSize().y});
    if (tip->Button_Close) tip->Button_Close->transform()->MoveToLast();
    return tip;
}

// ---- the toolkit's dialog template ----

namespace {

constexpr Color kInk{0.30f, 0.20f, 0.12f, 1};
constexpr Color kSoftInk{0.40f, 0.30f, 0.22f, 1};

UI_Button* RowButton(const std::string& name, Transform* row, const std::string& caption, Color tint) {
    UI_Button* b = UiBuild::EffectButton(name, row, {0.5f, 0.5f}, {0, 0}, {220, 96}, caption, "Sprite/UI/button", 36);
    b->sceneObject()->Get<Image>()->color = tint;
    UiBuild::Sized(b->sceneObject()->Get<UiRect>(), 220, 96, 1);
    // A long caption shrinks to fit its button rather than spill over the rim.
    Text* label = b->ButtonText.get();
    label->uiRect()->set_extraSize({-28, -12});
    label->bestFit = true;
    label->bestFitMin = 20;
    // The upper bound repeats the 36 given to EffectButton above, so fitting can lower a caption
    // towards 20 but does not enlarge it.
    label->bestFitMax = 36;
    return b;
}

Template OtherButtonTemplate() {
    return Template{"OtherBtn", [](Transform* parent) {
                        UI_Button* b = RowButton("OtherBtn", parent, "按钮", Color::white());
                        auto* other = b->sceneObject()->Add<Pop_OtherBtn>();
                        other->Button = hs::Ref(b->sceneObject()->Get<Button>());
                        other->Text = b->ButtonText;
                        return b->sceneObject();
                    }};
}

// Builds the whole dialog under parent and returns its root. The column stacks its children in the
// order they are created here, so moving a block moves it on screen. The input line, the loading
// line and the check box start inactive.
SceneObject* BuildDialog(Transform* parent) {
    UiRect* root = UiBuild::Stretch("PopTip", parent);
    // The dimmer takes every press: the dialog can only be answered.
    UiBuild::AddImage(root, "", Color{0, 0, 0, 0.55f}, true);
    auto* tip = root->sceneObject()->Add<PopTip>();

    UiRect* window = UiBuild::Element("Window", root, {0.5f, 0.5f}, {0, 0}, {600, 360});
    UiBuild::AddImage(window, "Sprite/UI/panel", Color::white(), true);
    auto* column = window->sceneObject()->Add<ColumnLayout>();
    // A width of 600 less 44 on the left and 44 on the right leaves 512, the width given to the
    // elements below.
    column->padding = Insets{44, 44, 44, 40};
    column->spacing = 22;
    column->align = Alignment::TopCenter;
    column->expandHeight = false;
    auto* fit = window->sceneObject()->Add<SizeFitter>();
    // Only the height follows the content, so the 360 above is a starting value; the width stays
    // free for 弹窗Other to set.
    fit->heightFit = SizeFitter::FitMode::Preferred;

    UiRect* title = UiBuild::Element("Title", window, {0.5f, 1}, {0, 0}, {512, 56});
    tip->Title = hs::Ref(UiBuild::AddText(title, "", 42, kInk));
    tip->Title->fontStyle = FontStyle::Bold;
    tip->Title->lineWrap = LineWrap::Wrap;
    UiBuild::Sized(title, -1, 56);

    UiRect* info = UiBuild::Element("Info", window, {0.5f, 1}, {0, 0}, {512, 100});
    tip->Info = hs::Ref(UiBuild::AddText(info, "", 32, kSoftInk));
    tip->Info->lineWrap = LineWrap::Wrap;
    tip->Info->lineSpacing = 1.15f;
    // A minimum rather than a fixed height: a short message still holds 96, and a long one can
    // push the window taller.
    info->sceneObject()->Add<LayoutItem>()->set_minHeight(96);

    // Kept in the template for dialogs that ask for a line of text; hidden until then.
    UiRect* input = UiBuild::Element("Input", window, {0.5f, 1}, {0, 0}, {512, 72});
    UiBuild::AddImage(input, "Sprite/UI/slider_bg", Color::white(), true);
    UiBuild::Sized(input, -1, 72);
    Text* inputLabel = UiBuild::AddText(UiBuild::Stretch("Text", input), "", 30, kInk);
    tip->Input = hs::Ref(input->sceneObject()->Add<InputField>());
    tip->Input->label = hs::Ref(inputLabel);
    input->sceneObject()->SetActive(false);

    UiRect* loading = UiBuild::Element("loadingView", window, {0.5f, 1}, {0, 0}, {512, 48});
    UiBuild::AddText(loading, "加载中…", 28, kSoftInk);
    UiBuild::Sized(loading, -1, 48);
    tip->loadingView = hs::Ref(loading->sceneObject());
    loading->sceneObject()->SetActive(false);

    // The check box: the whole row (box and label) takes the press.
    UiRect* toggleRow = UiBuild::Element("Toggle", window, {0.5f, 1}, {0, 0}, {512, 56});
    UiBuild::AddImage(toggleRow, "", Color{1, 1, 1, 0}, true);
    UiBuild::Sized(toggleRow, -1, 56);
    // With centred pivots the box covers -114 to -66 and the label below covers -60 to 140, a gap
    // of 6.
    UiRect* box = UiBuild::Element("Box", toggleRow, {0.5f, 0.5f}, {-90, 0}, {48, 48});
    Image* boxImage = UiBuild::AddImage(box, "Sprite/UI/panel", Color{1, 0.97f, 0.9f, 1});
    boxImage->type = Image::Type::Simple;
    UiRect* check = UiBuild::Element("Check", box, {0.5f, 0.5f}, {0, 0}, {44, 44});
    Image* checkImage = UiBuild::AddImage(check, "Sprite/UI/checkmark", Color::white());
    UiRect* toggleLabel = UiBuild::Element("Label", toggleRow, {0.5f, 0.5f}, {40, 0}, {200, 48});
    UiBuild::AddText(toggleLabel, "不再提示", 30, kSoftInk, Alignment::MiddleLeft);
    tip->Toggle = hs::Ref(toggleRow->sceneObject()->Add<Toggle>());
    tip->Toggle->graphic = hs::Ref(checkImage);
    tip->Toggle->tintTarget = hs::Ref(boxImage);
    // Starts unticked, which is also what Confirm passes on from dialogs that never show the row.
    tip->Toggle->SetOnQuietly(false);
    toggleRow->sceneObject()->SetActive(false);

    UiRect* main = UiBuild::Element("Main", window, {0.5f, 1}, {0, 0}, {512, 96});
    auto* row = main->sceneObject()->Add<RowLayout>();
    row->spacing = 24;
    row->align = Alignment::Center;
    UiBuild::Sized(main, -1, 96);
    tip->Main = hs::Ref(main);
    tip->Button_Success =
        hs::Ref(RowButton("Button_Success", main, "确定", Color::white())->sceneObject()->Get<Button>());
    tip->Button_Close =
        hs::Ref(RowButton("Button_Close", main, "取消", Color{0.80f, 0.86f, 0.95f, 1})->sceneObject()->Get<Button>());
    tip->OtherBtnTemplate = std::make_shared<Template>(OtherButtonTemplate());
    return root->sceneObject();
}

}  // namespace

void PopTipSystem::RegisterTemplate() {
    Resources::Register<Template>(kTemplatePath, std::make_shared<Template>(Template{"PopTip", BuildDialog}));
}

}  // namespace hs::toolkit
