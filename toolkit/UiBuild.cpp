/*
 * Creates scene objects with their rects and puts images, texts, layout sizes and buttons on them.
 * Element and Stretch make the object, while the Add methods and Sized extend the one they are
 * given, so a rect must exist before anything is added to it. EffectButton chains these steps into
 * a complete button.
 */
#include "toolkit/UiBuild.h"

#include "engine/core/scene_object.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/pressable.h"
#include "engine/ui/ui_rect.h"
#include "toolkit/EffectButton.h"

using namespace hs;

namespace hs::toolkit {

UiRect* UiBuild::Element(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                         Vector2 pivot) {
    SceneObject* go = SceneObject::Create(name, parent);
    auto* rt = go->Add<UiRect>();
    rt->set_minAnchor(anchor);
    // Equal anchors make extraSize the full size of the element; with anchors apart, as in
    // Stretch, it is added to the span between them.
    rt->set_maxAnchor(anchor);
    rt->set_pivot(pivot);
    rt->set_extraSize(size);
    rt->set_offset(pos);
    return rt;
}

UiRect* UiBuild::Stretch(const std::string& name, Transform* parent) {
    SceneObject* go = SceneObject::Create(name, parent);
    auto* rt = go->Add<UiRect>();
    rt->set_minAnchor({0, 0});
    rt->set_maxAnchor({1, 1});
    rt->set_extraSize({0, 0});
    rt->set_offset({0, 0});
    return rt;
}

Image* UiBuild::AddImage(UiRect* rt, const std::string& sprite, Color color, bool hitTarget) {
    auto* img = rt->sceneObject()->Add<Image>();
    // An empty path leaves the image without a picture, so only its colour is set.
    if (!sprite.empty()) img->sprite = Resources::Load<Sprite>(sprite);
    if (img->sprite && img->sprite->border != Vector4{}) img->type = Image::Type::Sliced;
    img->color = color;
    img->hitTarget = hitTarget;
    return img;
}

Text* UiBuild::AddText(UiRect* rt, const std::string& s, int size, Color color, Alignment align) {
    auto* t = rt->sceneObject()->Add<Text>();
    t->set_text(s);
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->lineWrap = LineWrap::Overflow;
    t->lineClip = LineClip::Overflow;
    // Texts take no pointer hits, so a caption does not cover the button it lies on.
    t->hitTarget = false;
    return t;
}

LayoutItem* UiBuild::Sized(UiRect* rt, float width, float height, float flexibleWidth) {
    auto* item = rt->sceneObject()->Add<LayoutItem>();
    if (width >= 0) {
        item->set_preferredWidth(width);
        // The width may shrink to half while the height is held: 200 × 60 gives minimums of 100
        // and 60.
        item->set_minWidth(width * 0.5f);
    }
    if (height >= 0) {
        item->set_preferredHeight(height);
        item->set_minHeight(height);
    }
    if (flexibleWidth >= 0) item->set_flexibleWidth(flexibleWidth);
    return item;
}

UI_Button* UiBuild::EffectButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                                 const std::string& caption, const std::string& sprite, int fontSize) {
    UiRect* rt = Element(name, parent, anchor, pos, size);
    AddImage(rt, sprite, Color::white(), true);
    rt->sceneObject()->Add<Button>();
    auto* b = rt->sceneObject()->Add<UI_Button>();
    if (!caption.empty()) {
        Text* t = AddText(Stretch("Text", rt), caption, fontSize, kInk);
        b->ButtonText = hs::Ref(t);
        // Both texts start out as the same caption; callers that want them to differ set them on
        // the returned button.
        b->默认文字 = caption;
        b->失效文字 = caption;
    }
    return b;
}

}  // namespace hs::toolkit
