// Physics2D: colliders, point queries and collision begin/end between colliders.
//
// Shapes are given in the object's local units and carried to the world through the whole
// transform chain (position, rotation about z, scale). There is no motion, gravity or response:
// "physics" here is only "what contains this point" and "which shapes overlap".
//
// Collisions: once per frame, in the Collisions phase (after every frame's updates), the
// overlapping pairs of enabled colliders on active objects are found, where at least one of
// the two objects carries an enabled Rigidbody2D. A pair that starts overlapping sends
// OnCollisionBegin(other collider) once to every active, enabled component of both objects; a
// pair that stops overlapping (or whose collider is disabled, or whose object is deactivated or
// destroyed) sends OnCollisionEnd once, to those of the two objects that still take hooks.
// Within a pair, the object of the earlier-made collider hears first. Colliders on the same
// object never collide with each other.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dressup {

class SceneObject;

// Base of the 2D shapes. Its enabled flag is the component's own (SetEnabled).
class Collider2D : public Component {
public:
    // Shift of the shape from the object's origin, in the object's local units.
    Vector2 offset;
    // Kept for scene data: a trigger takes part in point queries and collisions like any collider.
    bool isTrigger = false;

    Collider2D();
    ~Collider2D() override;
    // Subclasses that override these must call them: they keep the collider in the query registry.
    void OnEnable() override;
    void OnDisable() override;

    // World-space axis-aligned bounds of the shape (center.z = the object's z, extents.z = 0).
    virtual Bounds bounds() const = 0;
    // True when the world point lies inside the shape or on its edge.
    virtual bool OverlapPoint(Vector2 world) const = 0;
    // Appends the shape's corners in world space, in outline order. A box gives 4.
    virtual void AppendWorldOutline(std::vector<Vector2>& out) const = 0;
    // True when every outline this shape gives is convex (boxes): collisions may use the faster test.
    virtual bool isConvex() const { return false; }
    // False for a shape that cannot contain anything (zero size or scale, too few points).
    virtual bool hasArea() const = 0;

    // True while an enabled Rigidbody2D sits on the same object.
    bool hasRigidbody() const { return bodies_ > 0; }

protected:
    // Local-to-world of the object and its inverse, kept until the transform chain changes.
    struct WorldMatrix {
        std::uint64_t version = ~0ull;
        Affine2 toWorld, toLocal;
        bool collapsed = true;  // zero area: no inverse, the shape contains nothing
    };
    const WorldMatrix& worldMatrix() const;

private:
    friend class Physics2D;
    friend class Rigidbody2D;
    void RefreshBodies();

    mutable WorldMatrix matrix_;

    std::uint64_t id_;
    int registryIndex_ = -1;  // position in the query registry; -1 while not registered
    int bodies_ = 0;
};

// A rectangle of `size` centred on `offset`, in local units.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};

    template <class V> void Fields(V& v) {
        v("size", size);
        v("offset", offset);
        v("isTrigger", isTrigger);
    }

    Bounds bounds() const override;
    bool OverlapPoint(Vector2 world) const override;
    void AppendWorldOutline(std::vector<Vector2>& out) const override;
    bool isConvex() const override { return true; }
    bool hasArea() const override;
};

// A simple polygon (convex or concave, edges must not cross) through `points` (local units,
// shifted by `offset`). Inside is decided by the even-odd rule. Fewer than 3 points contain
// nothing.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points;

    template <class V> void Fields(V& v) {
        v("points", points);
        v("offset", offset);
        v("isTrigger", isTrigger);
    }

    Bounds bounds() const override;
    bool OverlapPoint(Vector2 world) const override;
    void AppendWorldOutline(std::vector<Vector2>& out) const override;
    bool hasArea() const override;
};

// Marks an object whose colliders report collisions. Nothing moves it; isKinematic is kept for
// scene data and does not change which pairs are reported.
class Rigidbody2D : public Component {
public:
    bool isKinematic = false;

    template <class V> void Fields(V& v) { v("isKinematic", isKinematic); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider2D;
    bool live_ = false;  // between OnEnable and OnDisable
};

// Where an object is drawn, for ordering hits: higher layers, then higher orders, then later
// draws are on top.
struct DrawOrder {
    int layer = 0;  // sorting layer index (project settings order; later layers draw on top)
    int order = 0;  // order in layer
    std::uint64_t sequence = 0;  // draw tie-break within one layer and order: higher is drawn later
};

class Physics2D {
public:
    using DrawOrderProvider = std::function<std::optional<DrawOrder>(const SceneObject&)>;

    // Every enabled collider on an active object that contains the world point, topmost drawn
    // first: by the draw order of its object (higher layer, then higher order, then the later
    // draw first), then the later-created object first.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 world);
    // The same into `out` (cleared first), without allocating once `out` has grown.
    static void OverlapPointAll(Vector2 world, std::vector<Collider2D*>& out);
    // The first of OverlapPointAll, or nullptr.
    static Collider2D* OverlapPoint(Vector2 world);

    // Tells the queries where objects are drawn (the renderer connects it). Objects it knows
    // nothing about, and every object while no provider is set, count as layer 0, order 0.
    static void SetDrawOrderProvider(DrawOrderProvider provider);

    // One collision step: finds the overlapping pairs and sends begin/end. The Collisions frame
    // hook calls it; tests and benchmarks may too.
    static void StepCollisions();
    // Forgets every current contact without notifications (a fresh engine).
    static void ResetContacts();

    // Enabled colliders on active objects, in no particular order.
    static const std::vector<Collider2D*>& colliders();

private:
    friend class Collider2D;
    static void Register(Collider2D& c);
    static void Unregister(Collider2D& c, bool notify);
};

// Registers BoxCollider2D, PolygonCollider2D and Rigidbody2D with the component registry.
void RegisterPhysicsComponents();
// Adds the collisions frame step and the scripted-press aim at collider centres.
void InstallPhysics();

}  // namespace dressup
