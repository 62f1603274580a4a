// Small builders shared by the start and main scenes: interface objects anchored in their parent,
// pictures, texts and overlay canvases, so a scene reads as its layout.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/text.h"

namespace hs {
class Transform;
class UiRect;
class Image;
class Text;
class Canvas;
class Scene;
class SceneObject;
}  // namespace hs

namespace hs::scenes::kit {

/// An interface object under `parent`, anchored at `anchor` (both corners), `pos` from it.
hs::UiRect* UiObject(const std::string& name, hs::Transform* parent, hs::Vector2 anchor, hs::Vector2 pos,
                     hs::Vector2 size, hs::Vector2 pivot = {0.5f, 0.5f});
/// An interface object that fills its parent, less `inset` on every side.
hs::UiRect* Stretch(const std::string& name, hs::Transform* parent, float inset = 0);
/// A picture on `rt` (sliced when the sprite has borders); `hitTarget` makes it catch pointers.
hs::Image* AddImage(hs::UiRect* rt, const std::string& sprite, hs::Color color = hs::Color::white(),
                    bool hitTarget = false);
/// A band of scenery (the city, the ground) on `rt`: its picture, continued on either side by
/// `copies` mirror images each, so that the band reaches the edges of a screen much wider than
/// the design without being stretched (each copy meets its neighbour edge to mirrored edge).
void AddSceneryBand(hs::UiRect* rt, const std::string& sprite, hs::Color color = hs::Color::white(), int copies = 2);
hs::Text* AddText(hs::UiRect* rt, const std::string& s, int size, hs::Color color = hs::Color::white(),
                  hs::Alignment align = hs::Alignment::Center);
/// A root object in `scene` (or under `parent`) with an overlay canvas scaled to fit a
/// 720 × 1280 portrait design on any screen shape.
hs::SceneObject* OverlayCanvas(hs::Scene* scene, hs::Transform* parent, const std::string& name, int order);
/// The toasts' column (a TipController keeping at most `limit`), hanging from `pos` below the
/// top of `parent`; it never takes a tap.
hs::UiRect* ToastColumn(hs::Transform* parent, float top, int limit = 3);

}  // namespace hs::scenes::kit
