/*
 * Answers hierarchy questions by walking parent links up to the root or child links down, and
 * builds facing, mirroring, resource loading and layout refresh on top. The upward walks read
 * local values afresh on each call, so their cost grows with depth and nothing is cached.
 * Mirroring flips the object itself first and then lets Reverse undo the flip on texts below it.
 */
#include "util/scene/SceneObjectExtensions.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "util/VectorExtensions.h"

namespace hs::util {

namespace {

// A root has no parent to ask, so its siblings are the scene's roots; without a scene it counts as
// alone.
int SiblingCount(const Transform* t) {
    if (Transform* p = t->parent()) return p->childCount();
    Scene* s = t->sceneObject() ? t->sceneObject()->scene() : nullptr;
    return s ? static_cast<int>(s->roots().size()) : 1;
}

void Reverse(Transform* t) {
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* c = t->child(i);
        // A flipped text is not searched further: what lies below it inherits the correction, and
        // a second flip would mirror it again.
        if (c->sceneObject()->Get<Text>()) {
            Vector3 s = c->localScale();
            c->set_localScale({-s.x, s.y, s.z});
        } else {
            Reverse(c);
        }
    }
}

}  // namespace

bool HierarchyExtensions::IsFirstChild(const Transform* t) { return t && t->siblingIndex() == 0; }
bool HierarchyExtensions::IsLastChild(const Transform* t) { return t && t->siblingIndex() + 1 == SiblingCount(t); }

void HierarchyExtensions::DestroyChildren(Transform* parent) {
    if (!parent) return;
    // Counting upwards relies on Destroy taking effect at the end of the frame; if children left
    // the list at once, every second one would be skipped.
    for (int i = 0; i < parent->childCount(); ++i) Destroy(parent->child(i)->sceneObject());
}

Vector3 HierarchyExtensions::GetRealScale(const Transform* t) {
    Vector3 s{1, 1, 1};
    for (; t; t = t->parent()) {
        Vector3 l = t->localScale();
        s = {s.x * l.x, s.y * l.y, s.z * l.z};
    }
    return s;
}

Quaternion HierarchyExtensions::GetRealRotation(const Transform* t) {
    Quaternion q = Quaternion::identity();
    // The parent's rotation goes on the left, since it applies after the child's; swapping the
    // factors changes the result.
    for (; t; t = t->parent()) q = t->localRotation() * q;
    return q;
}

bool HierarchyExtensions::GetRealActiveSelf(const Transform* t) {
    // A null t skips the loop and counts as active.
    for (; t; t = t->parent())
        if (!t->sceneObject()->selfActive()) return false;
    return true;
}

Transform* HierarchyExtensions::FindChildByName(Transform* parent, const std::string& name) {
    if (!parent) return nullptr;
    if (parent->sceneObject()->name() == name) return parent;
    for (int i = 0; i < parent->childCount(); ++i)
        if (Transform* found = FindChildByName(parent->child(i), name)) return found;
    return nullptr;
}

void SceneObjectExtensions::Face(SceneObject* self, Vector3 target) {
    if (!self) return;
    Transform* t = self->transform();
    Vector3 e = t->angles();
    float a = VectorExtensions::GetAngle(target, t->position());
    // At z 0 the +y axis already points to 90 degrees, hence the subtraction: an object to the
    // right of target has a = 0 and gets z -90, which turns +y to +x.
    t->set_rotation(Quaternion::FromEuler(e.x, e.y, a - 90));
}

void SceneObjectExtensions::ReverseLeftAndRight(SceneObject* self) {
    if (!self) return;
    Transform* t = self->transform();
    Vector3 s = t->localScale();
    t->set_localScale({-s.x, s.y, 0});
    Reverse(t);
}

std::shared_ptr<Template> ImportExtensions::LoadImport(const std::string& importName) {
    // Folder and template share the name: "A" loads "Import/A/A".
    return Resources::Load<Template>("Import/" + importName + "/" + importName);
}

std::shared_ptr<Sprite> ResourceExtensions::LoadSprite(const std::string& str) {
    return Resources::Load<Sprite>("Sprite/" + str);
}

void LayoutExtensions::Update(LayoutGroup* layoutGroup) {
    if (!layoutGroup) return;
    Canvas::FitAllRoots();
    Layouts::RebuildNow(dynamic_cast<UiRect*>(layoutGroup->transform()));
}

bool InterfaceRectExtensions::RectangleContainsScreenPoint(const UiRect* rect, const Camera* camera) {
    Vector3 p = Input::pointer();
    return UiRectScreen::ContainsScreenPoint(rect, {p.x, p.y}, camera);
}

}  // namespace hs::util
