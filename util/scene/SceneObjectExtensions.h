// Helpers on scene objects and their place in the hierarchy: sibling tests, destroying children,
// world scale, rotation and activity computed up the parents, finding by name; copying templates
// (one or many, also by resource path under "Import/"), pictures under "Sprite/", facing a point,
// mirroring left and right with readable texts, forced layout rebuilds, and the pointer inside
// an interface rectangle. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/resources/resources.h"

namespace hs {
class Transform;
class UiRect;
class Camera;
class LayoutGroup;
struct Sprite;
}  // namespace hs

namespace hs::util {

struct HierarchyExtensions {
    static bool IsFirstChild(const Transform* t);
    static bool IsLastChild(const Transform* t);
    /// Destroys every child of parent at the end of the frame.
    static void DestroyChildren(Transform* parent);
    /// The product of the local scales of t and all its ancestors.
    static Vector3 GetRealScale(const Transform* t);
    /// The local rotations of t and its ancestors composed: the world rotation.
    static Quaternion GetRealRotation(const Transform* t);
    /// True only when t and every ancestor are active.
    static bool GetRealActiveSelf(const Transform* t);
    /// Depth first, parent itself first; null when none has that name.
    static Transform* FindChildByName(Transform* parent, const std::string& name);
};

struct SceneObjectExtensions {
    /// A copy of the template under parent.
    static SceneObject* 创建(const Template& tpl, Transform* parent) { return Spawn(tpl, parent); }
    template <class T>
    static T* 创建(const Template& tpl, Transform* parent) {
        return Spawn<T>(tpl, parent);
    }
    /// num copies; fun(component, i) after each.
    template <class T>
    static void 批量创建(const Template& tpl, Transform* parent, int num, const std::function<void(T*, int)>& fun) {
        for (int i = 0; i < num; ++i) {
            T* c = 创建<T>(tpl, parent);
            if (fun) fun(c, i);
        }
    }
    /// Keeps the x and y angles; turns the object so that its +y axis points from target to it.
    static void Face(SceneObject* self, Vector3 target);
    /// Local scale (−x, y, 0); texts below are flipped back so they stay readable.
    static void ReverseLeftAndRight(SceneObject* self);
};

struct ImportExtensions {
    /// The template at "Import/<importName>/<importName>".
    static std::shared_ptr<Template> LoadImport(const std::string& importName);
    static std::shared_ptr<Template> Load(const std::string& str) { return LoadImport(str); }
    /// Copies "Import/<N>/<N>" (or "Import/<N>/<N>_<exp>") under parent, N being `typeName`, and
    /// returns the copy's T.
    template <class T>
    static T* 创建(const std::string& typeName, Transform* parent, const std::string& exp = "") {
        std::string path = "Import/" + typeName + "/" + typeName + (exp.empty() ? "" : "_" + exp);
        auto tpl = Resources::Load<Template>(path);
        if (!tpl) throw std::invalid_argument("ImportExtensions::创建: no template at \"" + path + "\"");
        return Spawn<T>(*tpl, parent);
    }
};

struct ResourceExtensions {
    static std::shared_ptr<Template> LoadImport(const std::string& importName) {
        return ImportExtensions::LoadImport(importName);
    }
    /// The picture at "Sprite/<str>".
    static std::shared_ptr<Sprite> LoadSprite(const std::string& str);
};

struct LayoutExtensions {
    /// Lays out the group's own rectangle and its children now.
    static void Update(LayoutGroup* layoutGroup);
    static void LayoutGroupForceUpdate(LayoutGroup* group) { Update(group); }
};

struct InterfaceRectExtensions {
    /// Whether the pointer lies inside the rectangle as seen through camera (null: overlay).
    static bool RectangleContainsScreenPoint(const UiRect* rect, const Camera* camera);
};

}  // namespace hs::util
