// Bot2dMovement: walks to random points of a box area, turning its up side where it goes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics2d/Physics2D.h"

class Bot2dMovement : public dressup::Component {
public:
    float moveSpeed = 1;  // world units per second
    float turnSpeed = 1;
    // The target point's position, refreshed every frame.
    dressup::Vector3 direction;
    // Unit direction of travel (z = 0).
    dressup::Vector3 dir;
    // dir is recomputed every frame.
    bool play = true;
    dressup::Ref<dressup::Transform> trTarget;
    dressup::Ref<dressup::BoxCollider2D> areaCollider;

    template <class V> void Fields(V& v) {
        v("moveSpeed", moveSpeed);
        v("turnSpeed", turnSpeed);
        v("direction", direction);
        v("dir", dir);
        v("play", play);
        v("trTarget", trTarget);
        v("areaCollider", areaCollider);
    }
    // Dumps only. start1Invoke_ is left out: an invoke id, meaningless in a dump.
    template <class V> void State(V& v) {
        v("targetAngle", targetAngle);
        v("currentPos", currentPos);
    }

    void OnStart() override;
    virtual void Start1();
    void OnFrame() override;
    virtual void GenerateNewTargetPos();
    void OnCollisionBegin(dressup::Collider2D& other) override;
    void OnCollisionEnd(dressup::Collider2D& other) override;

    // A point drawn uniformly in the collider's bounds until it lies inside the collider (z 0).
    // A collider no draw can hit (disabled, no area) gives its centre after kMaxDraws, logged.
    dressup::Vector3 PointInArea(const dressup::BoxCollider2D& area);
    static constexpr int kMaxDraws = 1000;

private:
    float targetAngle = 0;
    dressup::Vector3 currentPos;
    int start1Invoke_ = 0;
};
