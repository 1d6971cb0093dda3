#include "WorkloadComponents.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneData.h"

namespace dressup::workload {
namespace {

constexpr int kPickEvery = 30;   // frames between picks
constexpr int kDragFrames = 20;  // frames from press to release
constexpr int kMissEvery = 5;    // every fifth drop lands beside its slot
constexpr Vector2 kDropOffset{18, 12};  // from the slot centre, world units
constexpr Vector2 kMissOffset{150, 0};

// Workload pixels of an object placed by the scene (slots: whole pixels, so exact).
Vector2 Position2D(const Component& c) { return FromWorld(Vector2(c.transform().position())); }

// The point query counts a point on a shape's edge as inside; the workload counts only points
// strictly within (so a pointer exactly 32 px from an item's centre misses it). The test is made
// in workload pixels, from the item's own position, so no rounding of the flip to world units
// moves a point across an edge. Boxes here are never rotated, so their bounds are their shapes.
bool StrictlyInside(const Collider2D& c, Vector2 p) {
    const Bounds b = c.bounds();
    const WorkloadItem* item = c.GetComponent<WorkloadItem>();
    const Vector2 centre = item ? item->position() : FromWorld(Vector2(b.center));
    return std::fabs(p.x - centre.x) < b.extents.x && std::fabs(p.y - centre.y) < b.extents.y;
}

}  // namespace

// ---------------------------------------------------------------- WorkloadItem

void WorkloadItem::OnCreate() {
    home_ = pos_ = Position2D(*this);
    target = home_;
    renderer_ = GetComponent<SpriteRenderer>();
}

void WorkloadItem::MoveTo(Vector2 p) {
    pos_ = p;
    const Vector3 old = transform().position();
    const Vector2 w = ToWorld(p);
    transform().SetPosition({w.x, w.y, old.z});
}

void WorkloadItem::OnFrame() {
    if (held) return;
    const float k = std::min(1.0f, 5.0f * Time::deltaTime());
    MoveTo(pos_ + (target - pos_) * k);
}

// ---------------------------------------------------------------- WorkloadBackground

void WorkloadBackground::OnFrame() {
    if (backgrounds.empty() || framesEach <= 0) return;
    const std::size_t pick = static_cast<std::size_t>(frame_ / framesEach) % backgrounds.size();
    if (SpriteRenderer* r = GetComponent<SpriteRenderer>(); r && backgrounds[pick]) r->sprite = backgrounds[pick];
    ++frame_;
}

// ---------------------------------------------------------------- WorkloadSpinner

void WorkloadSpinner::OnFrame() {
    angle_ += degreesPerFrame;
    transform().SetLocalEulerAngles({0, 0, angle_});
}

// ---------------------------------------------------------------- WorkloadDirector

void WorkloadDirector::OnStart() {
    const Camera* cam = Camera::main();
    // The hand rests at the screen centre.
    pointer_ = cam ? Position2D(*cam) : Vector2{};
    order_.reserve(items.size());
    found_.reserve(items.size() + slots.size() + 8);
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (!slots[i]) Log::Error("WorkloadDirector: slot " + std::to_string(i) + " is missing; drops there miss");
}

void WorkloadDirector::PlaySound(int index) {
    if (!effects || sounds.empty()) return;
    const AudioClip* clip = sounds[static_cast<std::size_t>(index) % sounds.size()];
    if (!clip) return;
    effects->clip = clip;
    effects->Play();
}

void WorkloadDirector::OnFrame() {
    const int f = frame_;
    const int count = static_cast<int>(items.size());
    if (f % kPickEvery == 0 && count > 0) {
        const int n = f / kPickEvery;
        const int i = n % count;
        if (WorkloadItem* item = items[static_cast<std::size_t>(i)].Get()) {
            if (heldIndex_ >= 0)
                if (WorkloadItem* prev = items[static_cast<std::size_t>(heldIndex_)].Get()) prev->held = false;
            heldIndex_ = i;
            pickFrame_ = f;
            item->held = true;
            press_ = pointer_ = item->position();
            const WorkloadSlot* slot = slots.empty() ? nullptr : slots[static_cast<std::size_t>(i) % slots.size()].Get();
            const Vector2 centre = slot ? Position2D(*slot) : item->home();
            drop_ = centre + (n % kMissEvery == kMissEvery - 1 ? kMissOffset : kDropOffset);
            PlaySound(2 * n);
        }
    }
    if (heldIndex_ >= 0) {
        WorkloadItem* item = items[static_cast<std::size_t>(heldIndex_)].Get();
        const int k = f - pickFrame_;
        if (item && k >= 1 && k <= kDragFrames) {
            pointer_ = press_ + (drop_ - press_) * static_cast<float>(k) / static_cast<float>(kDragFrames);
            item->MoveTo(pointer_);
            if (k == kDragFrames) {
                const int n = pickFrame_ / kPickEvery;
                WorkloadSlot* slot =
                    slots.empty() ? nullptr : slots[static_cast<std::size_t>(heldIndex_) % slots.size()].Get();
                const Collider2D* area = slot ? slot->GetComponent<Collider2D>() : nullptr;
                if (area && area->isActiveAndEnabled() && StrictlyInside(*area, pointer_)) {
                    item->target = Position2D(*slot);
                    if (WorkloadItem* previous = slot->occupant.Get(); previous && previous != item)
                        previous->target = previous->home();
                    slot->occupant = item;
                } else {
                    item->target = item->home();
                }
                item->held = false;
                heldIndex_ = -1;
                PlaySound(2 * n + 1);
            }
        } else if (!item) {
            heldIndex_ = -1;  // the held item is gone: the hand is empty
        }
    }
    ++frame_;
}

void WorkloadDirector::OnAfterFrame() {
    Physics2D::OverlapPointAll(ToWorld(pointer_), found_);
    for (const Collider2D* c : found_)
        if (StrictlyInside(*c, pointer_)) ++hits_;

    // Ascending y, then index: the order is total, so every sort gives the same picture.
    order_.clear();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (const WorkloadItem* item = items[i].Get()) order_.push_back({item->position().y, static_cast<int>(i)});
    std::sort(order_.begin(), order_.end(), [](const SortEntry& a, const SortEntry& b) {
        return a.y != b.y ? a.y < b.y : a.index < b.index;
    });
    for (std::size_t rank = 0; rank < order_.size(); ++rank)
        if (SpriteRenderer* r = items[static_cast<std::size_t>(order_[rank].index)]->renderer())
            r->sortingOrder = static_cast<int>(rank);
}

double WorkloadDirector::Checksum() const {
    double sum = 0;
    for (const Ref<WorkloadItem>& item : items) {
        if (!item) continue;
        const Vector2 p = item->position();
        sum += static_cast<double>(p.x) + static_cast<double>(p.y);
    }
    return sum;
}

void RegisterWorkloadTypes() {
    ComponentRegistry::Register<WorkloadItem>("WorkloadItem");
    ComponentRegistry::Register<WorkloadSlot>("WorkloadSlot");
    ComponentRegistry::Register<WorkloadBackground>("WorkloadBackground");
    ComponentRegistry::Register<WorkloadSpinner>("WorkloadSpinner");
    ComponentRegistry::Register<WorkloadDirector>("WorkloadDirector");
}

}  // namespace dressup::workload
