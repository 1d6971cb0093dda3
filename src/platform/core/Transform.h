// Transform: position, rotation and scale of a scene object, relative to its parent.
// World values are computed from the parent chain on demand and cached until something in the
// chain changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace dressup {

class SceneObject;

class Transform final : public Object {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    ~Transform() override;

    SceneObject& sceneObject() const { return *owner_; }
    std::string DescribeForLog() const override;
    bool isDestroying() const override;

    // Local values (relative to the parent).
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    // World values.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    // Product of the scales up the chain (exact while rotations are about z only).
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // The 2D part (x, y) of local-to-world, for renderers and colliders.
    Affine2 LocalToWorld2D() const;

    // Hierarchy. Re-parenting with keepWorld keeps the world position, rotation and scale.
    // The subtree moves to the new root's scene (under a persistent object it survives scene
    // loads). A parent that is this object or below it is refused with an error line.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool keepWorld = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    int GetSiblingIndex() const;
    // Position among the siblings (the scene's roots for a root), clamped to the list.
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& other) const;
    Transform* root();
    // Direct child by name (not recursive); nullptr when none.
    Transform* Find(const std::string& name) const;

    // Bumped on every change of this transform or one above it; 64 bits, so it never wraps.
    std::uint64_t version() const;

private:
    friend class Engine;
    struct Cache {
        std::uint64_t version = ~0ull;
        Vector3 position, scale{1, 1, 1};
        Quaternion rotation;
        Affine2 affine;
        bool affineValid = false;
    };
    void Invalidate();
    const Cache& World() const;

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    std::uint64_t selfVersion_ = 0;
    mutable Cache cache_;
};

}  // namespace dressup
