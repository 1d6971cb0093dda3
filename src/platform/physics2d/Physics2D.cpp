// Sections: shape geometry helpers; colliders and rigid bodies; the registry and point queries;
// the collision step (sort-and-sweep on x, exact test, begin/end delivery); registration.
#include "platform/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneData.h"
#include "platform/services/Aim.h"

namespace dressup {

// ---------------------------------------------------------------- geometry

namespace {

// A transform that squashes the shape to a line or a point: the inverse does not exist, and
// without this check every world point would map to the local origin and "hit".
bool Collapsed(const Affine2& m) { return std::fabs(m.a * m.d - m.b * m.c) < 1e-12f; }

float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Even-odd rule; the polygon is `count` points starting at `poly`, each shifted by `shift`.
bool InsidePolygon(Vector2 p, const Vector2* poly, std::size_t count, Vector2 shift) {
    if (count < 3) return false;
    bool inside = false;
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        const Vector2 a = poly[i] + shift, b = poly[j] + shift;
        if ((a.y > p.y) != (b.y > p.y)) {
            const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

bool OnSegment(Vector2 p, Vector2 a, Vector2 b) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Closed segments, touching and collinear overlaps included.
bool SegmentsIntersect(Vector2 p1, Vector2 p2, Vector2 q1, Vector2 q2) {
    const float d1 = Cross(q1, q2, p1), d2 = Cross(q1, q2, p2);
    const float d3 = Cross(p1, p2, q1), d4 = Cross(p1, p2, q2);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    if (d1 == 0 && OnSegment(p1, q1, q2)) return true;
    if (d2 == 0 && OnSegment(p2, q1, q2)) return true;
    if (d3 == 0 && OnSegment(q1, p1, p2)) return true;
    if (d4 == 0 && OnSegment(q2, p1, p2)) return true;
    return false;
}

// Any two simple polygons: they overlap when edges cross or one holds a corner of the other.
bool PolygonsOverlap(const Vector2* a, std::size_t na, const Vector2* b, std::size_t nb) {
    for (std::size_t i = 0, pi = na - 1; i < na; pi = i++)
        for (std::size_t k = 0, pk = nb - 1; k < nb; pk = k++)
            if (SegmentsIntersect(a[pi], a[i], b[pk], b[k])) return true;
    return InsidePolygon(a[0], b, nb, {}) || InsidePolygon(b[0], a, na, {});
}

// Separating axes over the edge normals of both convex outlines; touching counts as overlap.
bool ConvexOverlap(const Vector2* a, std::size_t na, const Vector2* b, std::size_t nb) {
    auto separated = [](const Vector2* p, std::size_t np, const Vector2* q, std::size_t nq) {
        for (std::size_t i = 0, pi = np - 1; i < np; pi = i++) {
            const Vector2 axis{p[pi].y - p[i].y, p[i].x - p[pi].x};
            float minP = std::numeric_limits<float>::max(), maxP = -minP, minQ = minP, maxQ = -minP;
            for (std::size_t k = 0; k < np; ++k) {
                const float d = Vector2::Dot(axis, p[k]);
                minP = std::min(minP, d);
                maxP = std::max(maxP, d);
            }
            for (std::size_t k = 0; k < nq; ++k) {
                const float d = Vector2::Dot(axis, q[k]);
                minQ = std::min(minQ, d);
                maxQ = std::max(maxQ, d);
            }
            if (maxP < minQ || maxQ < minP) return true;
        }
        return false;
    };
    return !separated(a, na, b, nb) && !separated(b, nb, a, na);
}

// Twice the signed area; zero for a collapsed outline.
float DoubleArea(const Vector2* p, std::size_t n) {
    float s = 0;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) s += p[j].x * p[i].y - p[i].x * p[j].y;
    return s;
}

Bounds BoundsOf(const Vector2* p, std::size_t n, float z) {
    Vector3 mn{p[0].x, p[0].y, z}, mx = mn;
    for (std::size_t i = 1; i < n; ++i) {
        mn.x = std::min(mn.x, p[i].x);
        mn.y = std::min(mn.y, p[i].y);
        mx.x = std::max(mx.x, p[i].x);
        mx.y = std::max(mx.y, p[i].y);
    }
    return Bounds::FromMinMax(mn, mx);
}

void BoxCorners(Vector2 offset, Vector2 size, Vector2 out[4]) {
    const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    out[0] = {offset.x - hx, offset.y - hy};
    out[1] = {offset.x + hx, offset.y - hy};
    out[2] = {offset.x + hx, offset.y + hy};
    out[3] = {offset.x - hx, offset.y + hy};
}

// ---------------------------------------------------------------- shared state

struct Contact {
    std::uint64_t ka = 0, kb = 0;  // collider ids, ka < kb
    Ref<Collider2D> a, b;
    bool beganA = false, beganB = false;  // which side has had OnCollisionBegin
};

struct Proxy {
    float minX, maxX, minY, maxY;
    Collider2D* collider;
    const SceneObject* object;
    std::uint32_t start, count;  // outline points in State::outline
    bool body, convex;
};

struct Found {
    std::uint64_t ka, kb;
    Collider2D *a, *b;
};

struct Hit {
    Collider2D* collider;
    DrawOrder draw;
    std::uint64_t creation, id;
};

struct State {
    std::vector<Collider2D*> registry;
    std::vector<Contact> contacts, nextContacts;  // sorted by (ka, kb)
    std::vector<Proxy> proxies;
    std::vector<Vector2> outline;
    std::vector<Found> found;
    std::vector<Contact> ended;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> begun;
    std::vector<Hit> hits;
    Physics2D::DrawOrderProvider drawOrder;
    std::uint64_t nextId = 1;
    bool stepping = false;
};

State& S() {
    static State s;
    return s;
}

bool KeyLess(std::uint64_t a1, std::uint64_t b1, std::uint64_t a2, std::uint64_t b2) {
    return a1 < a2 || (a1 == a2 && b1 < b2);
}

Contact* FindContact(std::uint64_t ka, std::uint64_t kb) {
    auto& v = S().contacts;
    auto it = std::lower_bound(v.begin(), v.end(), std::make_pair(ka, kb), [](const Contact& c, const auto& k) {
        return KeyLess(c.ka, c.kb, k.first, k.second);
    });
    return (it != v.end() && it->ka == ka && it->kb == kb) ? &*it : nullptr;
}

// Every component of self's object that takes hooks hears about `other`.
void Deliver(Collider2D& self, Collider2D& other, bool begin) {
    const SceneObject& obj = self.sceneObject();
    for (std::size_t i = 0; i < obj.components().size(); ++i) {  // a handler may add components
        Component* c = obj.components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (begin) c->OnCollisionBegin(other);
        else c->OnCollisionEnd(other);
    }
}

void DeliverEnd(const Contact& c) {
    Collider2D* a = c.a.Get();
    Collider2D* b = c.b.Get();
    if (!a || !b) return;
    if (c.beganA) Deliver(*a, *b, false);
    if (c.beganB) Deliver(*b, *a, false);
}

}  // namespace

// ---------------------------------------------------------------- colliders and bodies

Collider2D::Collider2D() : id_(S().nextId++) {}

Collider2D::~Collider2D() {
    // Normally OnDisable has already unregistered; this covers a collider freed some other way.
    if (registryIndex_ >= 0) Physics2D::Unregister(*this, false);
}

void Collider2D::OnEnable() {
    RefreshBodies();
    Physics2D::Register(*this);
}

void Collider2D::OnDisable() { Physics2D::Unregister(*this, true); }

void Collider2D::RefreshBodies() {
    bodies_ = 0;
    for (const auto& c : sceneObject().components())
        if (auto* rb = dynamic_cast<const Rigidbody2D*>(c.get()); rb && rb->live_) ++bodies_;
}

void Rigidbody2D::OnEnable() {
    live_ = true;
    for (Collider2D* c : sceneObject().GetComponents<Collider2D>()) c->RefreshBodies();
}

void Rigidbody2D::OnDisable() {
    live_ = false;
    for (Collider2D* c : sceneObject().GetComponents<Collider2D>()) c->RefreshBodies();
}

namespace {
void BoxWorldCorners(const BoxCollider2D& box, Vector2 out[4]) {
    const Affine2 m = box.transform().LocalToWorld2D();
    BoxCorners(box.offset, box.size, out);
    for (int i = 0; i < 4; ++i) out[i] = m.Apply(out[i]);
}
}  // namespace

Bounds BoxCollider2D::bounds() const {
    Vector2 w[4];
    BoxWorldCorners(*this, w);
    return BoundsOf(w, 4, transform().position().z);
}

bool BoxCollider2D::OverlapPoint(Vector2 world) const {
    const Affine2 m = transform().LocalToWorld2D();
    if (Collapsed(m)) return false;
    const Vector2 p = m.Inverse().Apply(world) - offset;
    return std::fabs(p.x) <= std::fabs(size.x) * 0.5f && std::fabs(p.y) <= std::fabs(size.y) * 0.5f;
}

void BoxCollider2D::AppendWorldOutline(std::vector<Vector2>& out) const {
    Vector2 w[4];
    BoxWorldCorners(*this, w);
    out.insert(out.end(), w, w + 4);
}

Bounds PolygonCollider2D::bounds() const {
    const Vector3 pos = transform().position();
    if (points.empty()) return {pos, {}};
    const Affine2 m = transform().LocalToWorld2D();
    Vector3 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), pos.z};
    Vector3 mx{-mn.x, -mn.y, pos.z};
    for (const Vector2& lp : points) {
        const Vector2 w = m.Apply(lp + offset);
        mn.x = std::min(mn.x, w.x);
        mn.y = std::min(mn.y, w.y);
        mx.x = std::max(mx.x, w.x);
        mx.y = std::max(mx.y, w.y);
    }
    return Bounds::FromMinMax(mn, mx);
}

bool PolygonCollider2D::OverlapPoint(Vector2 world) const {
    if (points.size() < 3) return false;
    const Affine2 m = transform().LocalToWorld2D();
    if (Collapsed(m)) return false;
    return InsidePolygon(m.Inverse().Apply(world), points.data(), points.size(), offset);
}

void PolygonCollider2D::AppendWorldOutline(std::vector<Vector2>& out) const {
    const Affine2 m = transform().LocalToWorld2D();
    for (const Vector2& lp : points) out.push_back(m.Apply(lp + offset));
}

// ---------------------------------------------------------------- registry and point queries

const std::vector<Collider2D*>& Physics2D::colliders() { return S().registry; }

void Physics2D::Register(Collider2D& c) {
    if (c.registryIndex_ >= 0) return;
    auto& reg = S().registry;
    c.registryIndex_ = static_cast<int>(reg.size());
    reg.push_back(&c);
}

void Physics2D::Unregister(Collider2D& c, bool notify) {
    State& s = S();
    if (c.registryIndex_ >= 0) {
        auto& reg = s.registry;
        const auto i = static_cast<std::size_t>(c.registryIndex_);
        reg[i] = reg.back();
        reg[i]->registryIndex_ = c.registryIndex_;
        reg.pop_back();
        c.registryIndex_ = -1;
    }
    // The contacts of this collider end now, while both sides still exist: the next collision
    // step may come after the object has been freed.
    std::vector<Contact> ending;
    auto& v = s.contacts;
    auto keep = v.begin();
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it->ka == c.id_ || it->kb == c.id_) ending.push_back(std::move(*it));
        else *keep++ = std::move(*it);
    }
    v.erase(keep, v.end());
    if (notify)
        for (const Contact& e : ending) DeliverEnd(e);
}

void Physics2D::SetDrawOrderProvider(DrawOrderProvider provider) { S().drawOrder = std::move(provider); }

void Physics2D::OverlapPointAll(Vector2 world, std::vector<Collider2D*>& out) {
    State& s = S();
    out.clear();
    auto& hits = s.hits;
    hits.clear();
    for (Collider2D* c : s.registry) {
        if (!c->OverlapPoint(world)) continue;
        const SceneObject& obj = c->sceneObject();
        DrawOrder d;
        if (s.drawOrder)
            if (auto o = s.drawOrder(obj)) d = *o;
        hits.push_back({c, d, obj.creationIndex(), c->id_});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
        if (x.draw.layer != y.draw.layer) return x.draw.layer > y.draw.layer;
        if (x.draw.order != y.draw.order) return x.draw.order > y.draw.order;
        if (x.creation != y.creation) return x.creation > y.creation;
        return x.id > y.id;
    });
    for (const Hit& h : hits) out.push_back(h.collider);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 world) {
    std::vector<Collider2D*> out;
    OverlapPointAll(world, out);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 world) {
    // The topmost only: no list, no sort.
    State& s = S();
    Collider2D* best = nullptr;
    Hit bestHit{};
    for (Collider2D* c : s.registry) {
        if (!c->OverlapPoint(world)) continue;
        const SceneObject& obj = c->sceneObject();
        Hit h{c, {}, obj.creationIndex(), c->id_};
        if (s.drawOrder)
            if (auto o = s.drawOrder(obj)) h.draw = *o;
        const bool better = !best || h.draw.layer > bestHit.draw.layer ||
                            (h.draw.layer == bestHit.draw.layer &&
                             (h.draw.order > bestHit.draw.order ||
                              (h.draw.order == bestHit.draw.order &&
                               (h.creation > bestHit.creation || (h.creation == bestHit.creation && h.id > bestHit.id)))));
        if (better) {
            best = c;
            bestHit = h;
        }
    }
    return best;
}

// ---------------------------------------------------------------- collisions

void Physics2D::ResetContacts() {
    State& s = S();
    s.contacts.clear();
    s.nextContacts.clear();
}

void Physics2D::StepCollisions() {
    State& s = S();
    if (s.stepping) return;  // a handler stepping again would see half-updated contacts
    s.stepping = true;

    // Proxies: world outline and bounds of every registered collider.
    s.proxies.clear();
    s.outline.clear();
    bool anyBody = false;
    for (Collider2D* c : s.registry) {
        const auto start = static_cast<std::uint32_t>(s.outline.size());
        c->AppendWorldOutline(s.outline);
        const auto count = static_cast<std::uint32_t>(s.outline.size()) - start;
        // A shape with no area (too few points, zero scale) contains nothing, so touches nothing.
        if (count < 3 || DoubleArea(&s.outline[start], count) == 0) {
            s.outline.resize(start);
            continue;
        }
        const Bounds b = BoundsOf(&s.outline[start], count, 0);
        const Vector3 mn = b.Min(), mx = b.Max();
        s.proxies.push_back({mn.x, mx.x, mn.y, mx.y, c, &c->sceneObject(), start, count, c->hasRigidbody(),
                             c->isConvex()});
        anyBody = anyBody || c->hasRigidbody();
    }

    // Broad phase: sort by the left edge, then only neighbours whose x ranges overlap are paired.
    s.found.clear();
    if (anyBody) {
        std::sort(s.proxies.begin(), s.proxies.end(), [](const Proxy& x, const Proxy& y) { return x.minX < y.minX; });
        const std::size_t n = s.proxies.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Proxy& p = s.proxies[i];
            for (std::size_t j = i + 1; j < n && s.proxies[j].minX <= p.maxX; ++j) {
                const Proxy& q = s.proxies[j];
                if (!(p.body || q.body) || p.object == q.object) continue;
                if (q.maxY < p.minY || p.maxY < q.minY) continue;
                const Vector2* a = &s.outline[p.start];
                const Vector2* b = &s.outline[q.start];
                const bool hit = (p.convex && q.convex) ? ConvexOverlap(a, p.count, b, q.count)
                                                        : PolygonsOverlap(a, p.count, b, q.count);
                if (!hit) continue;
                if (p.collider->id_ < q.collider->id_) s.found.push_back({p.collider->id_, q.collider->id_, p.collider, q.collider});
                else s.found.push_back({q.collider->id_, p.collider->id_, q.collider, p.collider});
            }
        }
        std::sort(s.found.begin(), s.found.end(),
                  [](const Found& x, const Found& y) { return KeyLess(x.ka, x.kb, y.ka, y.kb); });
    }

    // Diff against the contacts of the last step.
    s.nextContacts.clear();
    s.ended.clear();
    s.begun.clear();
    std::size_t i = 0, j = 0;
    while (i < s.contacts.size() || j < s.found.size()) {
        const bool takeOld = j == s.found.size() ||
                             (i < s.contacts.size() && KeyLess(s.contacts[i].ka, s.contacts[i].kb, s.found[j].ka, s.found[j].kb));
        const bool same = !takeOld && i < s.contacts.size() && s.contacts[i].ka == s.found[j].ka &&
                          s.contacts[i].kb == s.found[j].kb;
        if (same) {
            s.nextContacts.push_back(std::move(s.contacts[i]));
            ++i;
            ++j;
        } else if (takeOld) {
            s.ended.push_back(std::move(s.contacts[i]));
            ++i;
        } else {
            const Found& f = s.found[j];
            Contact c;
            c.ka = f.ka;
            c.kb = f.kb;
            c.a = f.a;
            c.b = f.b;
            s.nextContacts.push_back(std::move(c));
            s.begun.emplace_back(f.ka, f.kb);
            ++j;
        }
    }
    std::swap(s.contacts, s.nextContacts);
    s.nextContacts.clear();

    // Notifications. Handlers may disable colliders (ending their contacts at once) or destroy
    // objects, so every begin looks its contact up again before each side hears of it.
    for (const Contact& e : s.ended) DeliverEnd(e);
    s.ended.clear();
    for (const auto& [ka, kb] : s.begun) {
        Contact* c = FindContact(ka, kb);
        if (!c || !c->a || !c->b) continue;
        c->beganA = true;
        Deliver(*c->a, *c->b, true);
        c = FindContact(ka, kb);
        if (!c || !c->a || !c->b) continue;
        c->beganB = true;
        Deliver(*c->b, *c->a, true);
    }
    s.stepping = false;
}

// ---------------------------------------------------------------- registration

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
    ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D");
    ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
}

void InstallPhysics() {
    Physics2D::ResetContacts();
    Engine::Get().AddFrameHook(FramePhase::Collisions, [] { Physics2D::StepCollisions(); });
    // A scripted press aims at the middle of the object's first enabled collider.
    Aim::SetProvider("physics2d", 0, [](const SceneObject& obj) -> std::optional<Vector2> {
        Camera* cam = Camera::main();
        if (!cam) return std::nullopt;
        for (const auto& comp : obj.components()) {
            const auto* col = dynamic_cast<const Collider2D*>(comp.get());
            if (!col || !col->isActiveAndEnabled()) continue;
            const Vector3 sp = cam->WorldToScreenPoint(col->bounds().center);
            return Vector2{sp.x, sp.y};
        }
        return std::nullopt;
    });
}

}  // namespace dressup
