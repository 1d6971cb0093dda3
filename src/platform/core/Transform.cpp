/*
 * Derives world position, rotation and scale from local values and the parent chain, on demand.
 * Setters store a local value and stamp the transform with a fresh version; World() compares the
 * newest stamp in the chain with its cache and recomputes, parent first, only when they differ.
 * World setters convert into the parent's space first, and SetParent relinks the tree before
 * telling the owning object.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace dressup {

Transform::~Transform() = default;

std::string Transform::DescribeForLog() const { return owner_->DescribeForLog(); }
bool Transform::isDestroying() const { return owner_->isDestroying(); }

namespace {
std::uint64_t g_versionCounter = 1;
}

void Transform::Invalidate() {
    // A global counter, so any change anywhere gives a version never seen before.
    selfVersion_ = ++g_versionCounter;
}

std::uint64_t Transform::version() const {
    // Stamps only grow, so the maximum changes whenever this transform or an ancestor does: parent
    // 5 and child 3 give 5, and a later edit of the child gives 6 or more.
    std::uint64_t v = selfVersion_;
    for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->selfVersion_);
    return v;
}

const Transform::Cache& Transform::World() const {
    const std::uint64_t v = version();
    // The cache starts at the all-ones version, which no stamp reaches in practice, so the first
    // call computes.
    if (cache_.version == v) return cache_;
    if (!parent_) {
        cache_.position = localPosition_;
        cache_.rotation = localRotation_;
        cache_.scale = localScale_;
    } else {
        const Cache& p = parent_->World();
        cache_.position = p.rotation * Vector3::Scale(p.scale, localPosition_) + p.position;
        cache_.rotation = p.rotation * localRotation_;
        cache_.scale = Vector3::Scale(p.scale, localScale_);
    }
    cache_.version = v;
    cache_.affineValid = false;
    return cache_;
}

void Transform::SetLocalPosition(Vector3 p) { localPosition_ = p; Invalidate(); }
void Transform::SetLocalRotation(Quaternion q) { localRotation_ = q; Invalidate(); }
void Transform::SetLocalScale(Vector3 s) { localScale_ = s; Invalidate(); }

Vector3 Transform::position() const { return World().position; }
Quaternion Transform::rotation() const { return World().rotation; }
Vector3 Transform::lossyScale() const { return World().scale; }

// A zero divisor yields 0 rather than infinity or NaN, so an axis the parent flattens to scale 0
// loses its world value.
static Vector3 SafeDiv(Vector3 a, Vector3 b) {
    return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0, b.z != 0 ? a.z / b.z : 0};
}

void Transform::SetPosition(Vector3 p) {
    if (!parent_) { SetLocalPosition(p); return; }
    SetLocalPosition(parent_->InverseTransformPoint(p));
}

void Transform::SetRotation(Quaternion q) {
    if (!parent_) { SetLocalRotation(q); return; }
    SetLocalRotation(parent_->rotation().Inverse() * q);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const Cache& w = World();
    return w.rotation * Vector3::Scale(w.scale, local) + w.position;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Cache& w = World();
    return SafeDiv(w.rotation.Inverse() * (world - w.position), w.scale);
}

Affine2 Transform::LocalToWorld2D() const {
    // Called for its effect: it refreshes cache_ and clears affineValid if the chain changed.
    World();
    if (!cache_.affineValid) {
        // The x and y columns of the rotation matrix, scaled; cheaper than rotating two vectors.
        const Quaternion& q = cache_.rotation;
        const float sx = cache_.scale.x, sy = cache_.scale.y;
        // For 90 degrees about z, q.z and q.w are about 0.7071, so the first column becomes (0,
        // sx): local x points along world y.
        cache_.affine = {(1 - 2 * (q.y * q.y + q.z * q.z)) * sx, 2 * (q.x * q.y + q.w * q.z) * sx,
                         2 * (q.x * q.y - q.w * q.z) * sy, (1 - 2 * (q.x * q.x + q.z * q.z)) * sy,
                         cache_.position.x, cache_.position.y};
        cache_.affineValid = true;
    }
    return cache_.affine;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error("SetParent refused: " + newParent->DescribeForLog() +
                       " is this object or below it, which would make a cycle; the parent stays as it was",
                   this);
        return;
    }
    // Read before relinking, because afterwards World() would follow the new chain.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        if (parent_) {
            // With world x 10 under an unrotated parent at x 4 with scale 2, local x becomes (10 -
            // 4) / 2 = 3.
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ = parent_->rotation().Inverse() * wr;
            localScale_ = SafeDiv(ws, parent_->lossyScale());
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed even without keepWorld: the new stamp is higher than any in the new chain, so the old
    // cache cannot match. It precedes OnParentChanged so that component hooks run from there read
    // current world values.
    Invalidate();
    owner_->OnParentChanged();
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return owner_->RootSiblingIndex();
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        owner_->SetRootSiblingIndex(index);
        return;
    }
    auto& sib = parent_->children_;
    // Removed first, so index counts the list without this transform: moving A to 1 in A, B, C
    // gives B, A, C.
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::Find(const std::string& name) const {
    for (Transform* c : children_)
        if (c->owner_->name == name) return c;
    return nullptr;
}

}  // namespace dressup
