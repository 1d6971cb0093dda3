// The benchmark workload as game components: items dragged onto slots by a scripted hand, a
// background that changes every few seconds and a spinning bonus sprite.
//
// The script works in the workload's own coordinates, screen pixels with y down, so its
// arithmetic (and its float rounding) is the other implementations' own. The world's y runs up:
// workload (x, y) stands at world (x, 720 - y), and the scene's camera shows the 1280x720 screen
// at one unit per pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/Renderers.h"

namespace dressup::workload {

constexpr float kScreenHeight = 720;
inline Vector2 ToWorld(Vector2 p) { return {p.x, kScreenHeight - p.y}; }
inline Vector2 FromWorld(Vector2 p) { return {p.x, kScreenHeight - p.y}; }

// A draggable item: glides towards its target every frame unless it is held.
class WorkloadItem : public Component {
public:
    int index = 0;

    template <class V> void Fields(V& v) { v("index", index); }

    void OnCreate() override;
    void OnFrame() override;

    // Where the item starts and returns to (workload pixels).
    Vector2 home() const { return home_; }
    // Where it is now (workload pixels); the transform follows.
    Vector2 position() const { return pos_; }
    void MoveTo(Vector2 p);
    Vector2 target = {};
    bool held = false;
    SpriteRenderer* renderer() const { return renderer_.Get(); }

private:
    Vector2 home_ = {};
    Vector2 pos_ = {};
    Ref<SpriteRenderer> renderer_;
};

// A drop slot; remembers the item lying in it.
class WorkloadSlot : public Component {
public:
    int index = 0;
    template <class V> void Fields(V& v) { v("index", index); }

    Ref<WorkloadItem> occupant;
};

// Swaps its object's sprite through `backgrounds`, `framesEach` frames each.
class WorkloadBackground : public Component {
public:
    std::vector<const Sprite*> backgrounds;
    int framesEach = 400;

    template <class V> void Fields(V& v) {
        v("backgrounds", backgrounds);
        v("framesEach", framesEach);
    }

    void OnFrame() override;

private:
    int frame_ = 0;
};

// Turns its object by a fixed angle (degrees, counter-clockwise) every frame.
class WorkloadSpinner : public Component {
public:
    float degreesPerFrame = 1.5f;
    template <class V> void Fields(V& v) { v("degreesPerFrame", degreesPerFrame); }
    void OnFrame() override;

private:
    float angle_ = 0;  // degrees
};

// The scripted hand: every 30 frames it picks the next item, drags it over 20 frames to the
// item's slot (every fifth drop misses), releases it there, and plays a sound at pick and drop.
// After every frame's updates it counts what lies under the pointer (the physics point query)
// and orders the items for drawing by (y, index).
class WorkloadDirector : public Component {
public:
    std::vector<Ref<WorkloadItem>> items;
    std::vector<Ref<WorkloadSlot>> slots;
    std::vector<const AudioClip*> sounds;
    Ref<AudioSource> effects;

    template <class V> void Fields(V& v) {
        v("items", items);
        v("slots", slots);
        v("sounds", sounds);
        v("effects", effects);
    }

    void OnStart() override;
    void OnFrame() override;
    void OnAfterFrame() override;

    // Colliders found under the pointer, summed over the frames so far.
    std::int64_t hits() const { return hits_; }
    int frames() const { return frame_; }
    // Sum of every item's x + y (workload pixels).
    double Checksum() const;

private:
    void PlaySound(int index);

    int frame_ = 0;
    int pickFrame_ = 0;
    int heldIndex_ = -1;
    Vector2 pointer_ = {};
    Vector2 press_ = {};
    Vector2 drop_ = {};
    std::int64_t hits_ = 0;
    std::vector<Collider2D*> found_;  // reused by the point query every frame
    struct SortEntry {
        float y;
        int index;
    };
    std::vector<SortEntry> order_;
};

// Registers the workload's component types with the component registry.
void RegisterWorkloadTypes();

}  // namespace dressup::workload
