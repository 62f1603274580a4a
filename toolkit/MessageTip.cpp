/*
 * Spawns floating notices, animates them and keeps them stacked, and also logs and handles a
 * watched key. The four kind methods funnel into CreateTip, which spawns a template, appends an
 * entry to tip_list and starts ShowTip; its end starts HideTip, whose end drops the entry and
 * destroys the object. Both halves run through Step, which calls SetY on each tick, so a moving
 * tip pushes its older neighbours. The shared tip_list owns the entries, and its creation order
 * decides who pushes whom.
 */
#include "toolkit/MessageTip.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "toolkit/UiBuild.h"
#include "util/ComponentExtensions.h"

using namespace hs;
using namespace hs::util;

namespace hs::toolkit {

namespace {

// Linear search by object identity. When nothing matches it returns null and leaves `index`
// untouched, so callers must test the result before using the index.
std::shared_ptr<MessageTip::ObjTip> EntryOf(const SceneObject* tip, size_t* index = nullptr) {
    auto& list = MessageTip::tip_list;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->tip.get() == tip) {
            if (index) *index = i;
            return list[i];
        }
    }
    return nullptr;
}

UiGroup* GroupOf(SceneObject* go) { return go ? go->Get<UiGroup>() : nullptr; }

}  // namespace

void MessageTipItem::SetText(const std::string& text) {
    if (TipText) TipText->set_text(text);
}

void MessageTipItem::OnDestroy() {
    // A tip destroyed early (its scene unloaded, say) leaves the list with it, so that no newer
    // tip tries to push a dead one.
    std::erase_if(MessageTip::tip_list, [this](const std::shared_ptr<MessageTip::ObjTip>& e) {
        // Entries whose item is already gone are swept out in the same pass.
        return !e->TipItem || e->TipItem.get() == this;
    });
}

MessageTipItem* MessageTip::Tip(const std::string& message) { return CreateTip("message_default", message); }
MessageTipItem* MessageTip::Success(const std::string& message) { return CreateTip("message_success", message); }
MessageTipItem* MessageTip::Waring(const std::string& message) { return CreateTip("message_waring", message); }
MessageTipItem* MessageTip::Error(const std::string& message) { return CreateTip("message_error", message); }

Transform* MessageTip::Parent() {
    if (SceneObject* high = SceneObject::Find(kParentPath)) return high->transform();
    // Static, so the warning is logged once per run although every new tip comes through here.
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning(std::string("MessageTip: 找不到 ") + kParentPath + ", 消息提示放在最前面的界面上");
    }
    // The front-most overlay canvas of the loaded scenes, else one made for the tips.
    Canvas* best = nullptr;
    // With `>=` the later of two canvases of equal order wins: for orders 0, 5, 5 the third is
    // taken.
    for (Scene* sc : Scenes::Loaded())
        for (auto& root : sc->roots())
            for (Canvas* c : root->FindAllInChildren<Canvas>())
                if (c->mode() == CanvasMode::Overlay && (!best || c->order >= best->order)) best = c;
    if (best) return best->transform();
    SceneObject* go = SceneObject::Create("MessageTips");
    go->Add<UiRect>();
    auto* canvas = go->Add<Canvas>();
    canvas->set_mode(CanvasMode::Overlay);
    canvas->order = 1000;
    auto* scale = go->Add<CanvasScale>();
    scale->scaleMode = CanvasScale::ScaleMode::FitScreen;
    scale->designSize = {720, 1280};
    scale->widthHeightBlend = 0.5f;
    return go->transform();
}

// Returns the item of the new tip, or null when the template's object carries no MessageTipItem.
MessageTipItem* MessageTip::CreateTip(const std::string& tipName, const std::string& message) {
    const std::string path = "Tip/" + tipName;
    if (!Resources::Exists<Template>(path)) RegisterTemplates();
    auto tpl = Resources::Load<Template>(path);
    SceneObject* go = Spawn(*tpl, Parent());
    auto entry = std::make_shared<ObjTip>();
    entry->tip = hs::Ref(go);
    entry->TipItem = hs::Ref(go->Get<MessageTipItem>());
    // Must come before ShowTip: the animation holds the entry only weakly, so without the list it
    // would die when this function returns and its callbacks would do nothing.
    tip_list.push_back(entry);
    ShowTip(entry);
    // The caption is found by the child's name, so a template needs a child called "Text" with a
    // Text on it; otherwise the message is not shown.
    if (Transform* t = go->transform()->Find("Text"))
        if (auto* text = t->sceneObject()->Get<Text>()) text->set_text(message);
    return entry->TipItem.get();
}

namespace {
// Half a second of a tip's life: it rises (once on its way up) and fades in or out, holds for
// `keep` seconds, then `done` runs with the tip if it is still there.
void Step(const std::shared_ptr<MessageTip::ObjTip>& objTip, bool fadeIn, float keep,
          std::function<void(const std::shared_ptr<MessageTip::ObjTip>&)> done) {
    // Weak, so that a running transition does not keep alive an entry that has left the list. Once
    // it is gone, the ticks and `done` are skipped.
    std::weak_ptr<MessageTip::ObjTip> weak = objTip;
    ComponentExtensions::Transition(
        objTip->TipItem.get(),
        [weak, fadeIn](float p) {
            auto o = weak.lock();
            if (!o || !o->tip) return;
            p = std::clamp(p, 0.0f, 1.0f);
            // `up` is read on every tick, so a push that clears it stops the rise at once while
            // the fade goes on. At scale 1 a start of 200 gives 225 at p = 0.5 and 250 at the end.
            if (o->up) MessageTip::SetY(o->tip.get(), o->start + p * 50 * o->tip->transform()->localScale().y);
            if (UiGroup* g = GroupOf(o->tip.get())) g->alpha = fadeIn ? p : 1 - p;
        },
        0.5f, false, keep,
        [weak, done = std::move(done)] {
            // The locked pointer keeps the entry alive through `done`, even when `done` erases it
            // from the list.
            if (auto o = weak.lock()) done(o);
        });
}
}  // namespace

void MessageTip::ShowTip(const std::shared_ptr<ObjTip>& objTip) {
    if (!objTip->TipItem) {
        Log::Warning("MessageTip: the tip has no MessageTipItem, so it cannot rise or fade");
        return;
    }
    Step(objTip, true, 3, [](const std::shared_ptr<ObjTip>& o) {
        // A newer tip may have cleared this during the first half; setting it again lets the tip
        // rise while it fades out.
        o->up = true;
        HideTip(o);
    });
}

void MessageTip::HideTip(const std::shared_ptr<ObjTip>& objTip) {
    if (!objTip->tip || !objTip->TipItem) return;
    // Continues from where the tip stands now, which a push may have changed; the old start would
    // make it jump back.
    objTip->start = objTip->tip->transform()->localPosition().y;
    Step(objTip, false, 0, [](const std::shared_ptr<ObjTip>& o) {
        std::erase(tip_list, o);
        if (o->tip) Destroy(o->tip.get());
    });
}

// Works down the list iteratively: places `tip`, then, if the next older one is closer than the
// gap, makes that one the tip to place. At scale 1, a new tip at 200 below one at 250 leaves 50 of
// the needed 100, so the older goes to 300, and the same test follows for the one before it.
void MessageTip::SetY(SceneObject* tip, float y) {
    // Bounded by the list: each round moves one step towards the oldest tip.
    for (size_t guard = 0; tip && guard <= tip_list.size(); ++guard) {
        Transform* t = tip->transform();
        // Already at this height, so nothing older needs moving either; this ends the chain.
        if (t->localPosition().y == y) return;
        t->set_localPosition({0, y, 0});
        size_t index = 0;
        // A tip that is not listed, or is the oldest, has nobody to push.
        if (!EntryOf(tip, &index) || index == 0) return;
        const auto& prev = tip_list[index - 1];
        if (!prev->tip) return;
        Transform* pt = prev->tip->transform();
        const float gap = 100 * pt->localScale().y;
        if (pt->localPosition().y - t->localPosition().y >= gap) return;
        // From here the pushing tip dictates the height; if the older one kept rising from its own
        // start, its next tick would undo the push.
        prev->up = false;
        prev->start = t->localPosition().y + gap;
        tip = prev->tip.get();
        y = prev->start;
    }
}

void MessageTip::RegisterTemplates() {
    struct Kind {
        const char* name;
        Color back;
        const char* mark;
    };
    const Kind kinds[] = {
        {"message_default", Color{0.20f, 0.22f, 0.30f, 0.92f}, "i"},
        {"message_success", Color{0.25f, 0.62f, 0.33f, 0.95f}, "✓"},
        {"message_waring", Color{0.90f, 0.56f, 0.12f, 0.95f}, "!"},
        {"message_error", Color{0.82f, 0.24f, 0.22f, 0.95f}, "×"},
    };
    for (const Kind& k : kinds) {
        // `k` is captured by value because `kinds` is local while the registered builder runs
        // later; its char pointers refer to string literals, which live as long as the program.
        Template t{k.name, [k](Transform* parent) {
                       UiRect* root = UiBuild::Element(k.name, parent, {0.5f, 0.5f}, {0, 0}, {560, 84});
                       SceneObject* go = root->sceneObject();
                       auto* group = go->Add<UiGroup>();
                       // Starts invisible, since the fade-in raises alpha from 0, and lets
                       // pointers through to the interface beneath.
                       group->alpha = 0;
                       group->blocksPointer = false;
                       UiBuild::AddImage(root, "Sprite/UI/panel", k.back);
                       UiRect* badge = UiBuild::Element("Badge", root, {0, 0.5f}, {52, 0}, {48, 48});
                       UiBuild::AddImage(badge, "Sprite/UI/circle", Color{1, 1, 1, 0.92f});
                       Text* mark = UiBuild::AddText(badge, k.mark, 30, k.back);
                       (void)mark;
                       // The name must stay "Text": CreateTip looks the label up by it.
                       UiRect* label = UiBuild::Element("Text", root, {0.5f, 0.5f}, {30, 0}, {440, 60});
                       Text* text = UiBuild::AddText(label, "", 30, Color{1, 1, 1, 1});
                       text->fontStyle = FontStyle::Bold;
                       auto* item = go->Add<MessageTipItem>();
                       item->TipText = hs::Ref(text);
                       return go;
                   }};
        Resources::Register<Template>(std::string("Tip/") + k.name, std::make_shared<Template>(std::move(t)));
    }
}

// The table is indexed by the numeric value of hs::Key, so it must follow the enum's order. The
// assertion catches a changed count but not a reordering; values outside the table give "None".
std::string KeyboardTip::KeyName(hs::Key k) {
    static const char* const names[] = {
        "None",    "Space",    "Enter",  "KeypadEnter", "Escape",    "Backspace",  "Tab",         "Delete",
        "Up",      "Down",     "Left",   "Right",       "A",         "B",          "C",           "D",
        "E",       "F",        "G",      "H",           "I",         "J",          "K",           "L",
        "M",       "N",        "O",      "P",           "Q",         "R",          "S",           "T",
        "U",       "V",        "W",      "X",           "Y",         "Z",          "Digit0",      "Digit1",
        "Digit2",  "Digit3",   "Digit4", "Digit5",      "Digit6",    "Digit7",     "Digit8",      "Digit9",
        "F1",      "F2",       "F3",     "F4",          "F5",        "F6",         "F7",          "F8",
        "F9",      "F10",      "F11",    "F12",         "LeftShift", "RightShift", "LeftControl", "RightControl",
        "LeftAlt", "RightAlt", "Back"};
    static_assert(std::size(names) == static_cast<size_t>(hs::Key::Count));
    const auto i = static_cast<size_t>(k);
    return i < std::size(names) ? names[i] : "None";
}

void KeyboardTip::OnFrame() {
    if (!Input::KeyPressed(Key)) return;
    Log::Info("按下" + KeyName(Key) + "键");
    // The key press is logged even when no action is set.
    if (KeyDownFun) KeyDownFun();
}

}  // namespace hs::toolkit
