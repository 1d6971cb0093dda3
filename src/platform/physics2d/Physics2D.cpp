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
#include "platform/scene/SceneData.h"
#include "platform/services/PressPoint.h"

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
// Outlines of boxes (4 corners, opposite edges parallel) need only two axes each.
bool ConvexOverlap(const Vector2* a, std::size_t na, const Vector2* b, std::size_t nb) {
    auto separated = [](const Vector2* p, std::size_t np, const Vector2* q, std::size_t nq) {
        const std::size_t axes = np == 4 ? 2 : np;
        for (std::size_t i = 0, pi = np - 1; i < axes; pi = i++) {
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

constexpr std::uint32_t kNoOutline = ~0u;

struct Proxy {
    float minX, maxX, minY, maxY;
    Collider2D* collider;
    const SceneObject* object;
    std::uint32_t start, count;  // outline points in State::outline
    bool body, convex, empty;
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
    int liveBodies = 0;  // enabled Rigidbody2D components: none means no pairs to look for
    std::vector<Proxy> proxies;
    std::vector<Vector2> outline;
    std::vector<Found> found;
    std::vector<std::uint32_t> activeAll, activeBodies;  // sweep state: proxy indices
    // Proxy indices by left edge, kept from step to step while the registry is unchanged.
    std::vector<std::uint32_t> order;
    std::uint64_t registryGeneration = 0, orderGeneration = ~0ull;
    std::vector<Contact> ended;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> begun;
    std::vector<Hit> hits;
    Physics2D::DrawOrderProvider drawOrder;
    std::uint64_t nextId = 1;
    bool stepping = false;
};

State& S() { return Engine::ModuleState<State>(); }

// True when x is drawn above y (the order of hits).
bool Above(const Hit& x, const Hit& y) {
    if (x.draw.layer != y.draw.layer) return x.draw.layer > y.draw.layer;
    if (x.draw.order != y.draw.order) return x.draw.order > y.draw.order;
    if (x.draw.sequence != y.draw.sequence) return x.draw.sequence > y.draw.sequence;
    if (x.creation != y.creation) return x.creation > y.creation;
    return x.id > y.id;
}

bool KeyLess(std::uint64_t a1, std::uint64_t b1, std::uint64_t a2, std::uint64_t b2) {
    return a1 < a2 || (a1 == a2 && b1 < b2);
}

// Colliders barely move between frames, so last step's order is nearly sorted: an insertion
// sort finishes in about n steps. A large shuffle falls back to a full sort.
void SortByLeftEdge(State& s) {
    const auto n = static_cast<std::uint32_t>(s.proxies.size());
    auto less = [&s](std::uint32_t x, std::uint32_t y) { return s.proxies[x].minX < s.proxies[y].minX; };
    if (s.orderGeneration != s.registryGeneration || s.order.size() != n) {
        s.order.resize(n);
        for (std::uint32_t i = 0; i < n; ++i) s.order[i] = i;
        std::sort(s.order.begin(), s.order.end(), less);
        s.orderGeneration = s.registryGeneration;
        return;
    }
    std::size_t moves = 0;
    const std::size_t budget = 4 * static_cast<std::size_t>(n) + 64;
    for (std::size_t i = 1; i < n; ++i) {
        const std::uint32_t v = s.order[i];
        std::size_t j = i;
        for (; j > 0 && less(v, s.order[j - 1]); --j) s.order[j] = s.order[j - 1];
        s.order[j] = v;
        moves += i - j;
        if (moves > budget) {
            std::sort(s.order.begin(), s.order.end(), less);
            return;
        }
    }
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

const Collider2D::WorldMatrix& Collider2D::worldMatrix() const {
    const std::uint64_t v = transform().version();
    if (matrix_.version != v) {
        matrix_.version = v;
        matrix_.toWorld = transform().LocalToWorld2D();
        matrix_.collapsed = Collapsed(matrix_.toWorld);
        matrix_.toLocal = matrix_.collapsed ? Affine2{} : matrix_.toWorld.Inverse();
    }
    return matrix_;
}

void Collider2D::RefreshBodies() {
    bodies_ = 0;
    for (const auto& c : sceneObject().components())
        if (auto* rb = dynamic_cast<const Rigidbody2D*>(c.get()); rb && rb->live_) ++bodies_;
}

void Rigidbody2D::OnEnable() {
    live_ = true;
    ++S().liveBodies;
    for (Collider2D* c : sceneObject().GetComponents<Collider2D>()) c->RefreshBodies();
}

void Rigidbody2D::OnDisable() {
    live_ = false;
    --S().liveBodies;
    for (Collider2D* c : sceneObject().GetComponents<Collider2D>()) c->RefreshBodies();
}

namespace {
void BoxWorldCorners(const Affine2& m, const BoxCollider2D& box, Vector2 out[4]) {
    BoxCorners(box.offset, box.size, out);
    for (int i = 0; i < 4; ++i) out[i] = m.Apply(out[i]);
}
}  // namespace

Bounds BoxCollider2D::bounds() const {
    // The image of a centred box under an affine map, without computing its corners.
    const Affine2& m = worldMatrix().toWorld;
    const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    const Vector2 c = m.Apply(offset);
    return {{c.x, c.y, transform().position().z},
            {std::fabs(m.a) * hx + std::fabs(m.c) * hy, std::fabs(m.b) * hx + std::fabs(m.d) * hy, 0}};
}

bool BoxCollider2D::OverlapPoint(Vector2 world) const {
    const WorldMatrix& m = worldMatrix();
    if (m.collapsed) return false;
    const Vector2 p = m.toLocal.Apply(world) - offset;
    return std::fabs(p.x) <= std::fabs(size.x) * 0.5f && std::fabs(p.y) <= std::fabs(size.y) * 0.5f;
}

bool BoxCollider2D::hasArea() const { return size.x != 0 && size.y != 0 && !worldMatrix().collapsed; }

void BoxCollider2D::AppendWorldOutline(std::vector<Vector2>& out) const {
    Vector2 w[4];
    BoxWorldCorners(worldMatrix().toWorld, *this, w);
    out.insert(out.end(), w, w + 4);
}

Bounds PolygonCollider2D::bounds() const {
    const Vector3 pos = transform().position();
    if (points.empty()) return {pos, {}};
    const Affine2& m = worldMatrix().toWorld;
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
    const WorldMatrix& m = worldMatrix();
    if (m.collapsed) return false;
    return InsidePolygon(m.toLocal.Apply(world), points.data(), points.size(), offset);
}

bool PolygonCollider2D::hasArea() const { return points.size() >= 3 && !worldMatrix().collapsed; }

void PolygonCollider2D::AppendWorldOutline(std::vector<Vector2>& out) const {
    const Affine2& m = worldMatrix().toWorld;
    for (const Vector2& lp : points) out.push_back(m.Apply(lp + offset));
}

// ---------------------------------------------------------------- registry and point queries

const std::vector<Collider2D*>& Physics2D::colliders() { return S().registry; }

void Physics2D::Register(Collider2D& c) {
    if (c.registryIndex_ >= 0) return;
    auto& reg = S().registry;
    c.registryIndex_ = static_cast<int>(reg.size());
    reg.push_back(&c);
    ++S().registryGeneration;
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
        ++s.registryGeneration;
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
    std::sort(hits.begin(), hits.end(), Above);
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
        if (!best || Above(h, bestHit)) {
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
    if (s.liveBodies == 0 && s.contacts.empty()) return;  // nothing opted in: no bounds to compute
    s.stepping = true;

    // Proxies: world bounds of every registered collider, in registry order. Outlines are
    // made only for the few that reach the exact test.
    s.proxies.clear();
    s.outline.clear();
    bool anyBody = false;
    for (Collider2D* c : s.registry) {
        const Bounds b = c->bounds();
        const Vector3 mn = b.Min(), mx = b.Max();
        const bool empty = !c->hasArea();
        Proxy p{mn.x, mx.x, mn.y, mx.y, c, &c->sceneObject(), kNoOutline, 0, c->hasRigidbody() && !empty,
                c->isConvex(), empty};
        s.proxies.push_back(p);
        anyBody = anyBody || p.body;
    }

    // Broad phase: sweep along x. Each proxy meets the earlier ones whose x range still reaches
    // it; a body meets all of them, a collider without one only the bodies, so the cost follows
    // the bodies' neighbourhoods rather than every overlapping pair of the scene.
    s.found.clear();
    if (anyBody) {
        SortByLeftEdge(s);
        s.activeAll.clear();
        s.activeBodies.clear();
        auto outline = [&s](Proxy& p) {
            if (p.start != kNoOutline) return p.count >= 3;
            p.start = static_cast<std::uint32_t>(s.outline.size());
            p.collider->AppendWorldOutline(s.outline);
            p.count = static_cast<std::uint32_t>(s.outline.size()) - p.start;
            // A shape with no area (all points on a line) contains nothing, so touches nothing.
            if (p.count >= 3 && DoubleArea(&s.outline[p.start], p.count) == 0) p.count = 0;
            return p.count >= 3;
        };
        auto test = [&s, &outline](Proxy& p, Proxy& q) {
            if (p.object == q.object || q.maxY < p.minY || p.maxY < q.minY) return;
            if (!outline(p) || !outline(q)) return;
            const Vector2* a = &s.outline[p.start];
            const Vector2* b = &s.outline[q.start];
            const bool hit = (p.convex && q.convex) ? ConvexOverlap(a, p.count, b, q.count)
                                                    : PolygonsOverlap(a, p.count, b, q.count);
            if (!hit) return;
            if (p.collider->id_ < q.collider->id_) s.found.push_back({p.collider->id_, q.collider->id_, p.collider, q.collider});
            else s.found.push_back({q.collider->id_, p.collider->id_, q.collider, p.collider});
        };
        // Meets every still-reaching proxy of `active`, dropping those left behind for good.
        auto sweep = [&s, &test](std::vector<std::uint32_t>& active, Proxy& p) {
            for (std::size_t k = 0; k < active.size();) {
                Proxy& q = s.proxies[active[k]];
                if (q.maxX < p.minX) {
                    active[k] = active.back();
                    active.pop_back();
                    continue;
                }
                test(p, q);
                ++k;
            }
        };
        for (const std::uint32_t i : s.order) {
            Proxy& p = s.proxies[i];
            if (p.empty) continue;
            sweep(p.body ? s.activeAll : s.activeBodies, p);
            s.activeAll.push_back(i);
            if (p.body) s.activeBodies.push_back(i);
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
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
    ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D");
    ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
}

void InstallPhysics() {
    Physics2D::ResetContacts();
    Engine::Get().AddFrameHook(FramePhase::Collisions, [] { Physics2D::StepCollisions(); });
    // A scripted press aims at the middle of the object's first enabled collider.
    PressPoint::SetProvider("physics2d", 0, [](const SceneObject& obj) -> std::optional<Vector2> {
        for (const auto& comp : obj.components()) {
            const auto* col = dynamic_cast<const Collider2D*>(comp.get());
            if (!col || !col->isActiveAndEnabled()) continue;
            return PressPoint::WorldToScreen(col->bounds().center);  // none without a camera
        }
        return std::nullopt;
    });
    // Under the interface, the topmost collider takes a press, as the game's point queries see it.
    PressPoint::Receiver r;
    r.at = [](Vector2 screen) -> SceneObject* {
        const auto world = PressPoint::ScreenToWorld(screen);
        Collider2D* top = world ? Physics2D::OverlapPoint(*world) : nullptr;
        return top ? &top->sceneObject() : nullptr;
    };
    r.takes = [](const SceneObject& obj) {
        for (const auto& comp : obj.components())
            if (const auto* col = dynamic_cast<const Collider2D*>(comp.get()); col && col->isActiveAndEnabled())
                return true;
        return false;
    };
    PressPoint::SetReceiver("physics2d", 1, std::move(r));
}

}  // namespace dressup
