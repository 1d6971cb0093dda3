/*
 * Steers an object straight at a target point and moves that point elsewhere on arrival. OnStart
 * makes a target at the world origin when none is set; from then on OnFrame reads the target,
 * steps and turns, and within 0.1 units calls GenerateNewTargetPos instead of stepping. Collisions
 * touch only play and the repeating Start1 call.
 */
#include "economy/Bot2dMovement.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace dressup;

void Bot2dMovement::OnStart() {
    dir = {0, 1, 0};
    if (!trTarget) {
        SceneObject& target = Engine::Get().CreateObject("Target_[" + sceneObject().name + "]");
        target.transform().SetPosition({0, 0, 0});
        trTarget = &target.transform();
        Start1();
    }
}

void Bot2dMovement::Start1() { play = true; }

void Bot2dMovement::OnFrame() {
    if (!trTarget) return;
    const float dt = Time::deltaTime();
    direction = trTarget->position();
    currentPos = transform().position();
    if (play) {
        Vector3 d = direction - currentPos;
        // Depth is dropped before normalising, so a target at another z neither shortens the step
        // in the plane nor changes the object's own z.
        d.z = 0;
        dir = d.Normalized();
    }
    if (Vector2::Distance({currentPos.x, currentPos.y}, {direction.x, direction.y}) < 0.1f) {
        GenerateNewTargetPos();
        return;
    }
    transform().SetPosition(Vector3::Lerp(currentPos, currentPos + dir * moveSpeed, dt));
    // atan2 measures from the x axis but the up side points along y, hence the 90 degrees: travel
    // along (1, 0) gives -90, along (0, 1) gives 0.
    targetAngle = std::atan2(dir.y, dir.x) * 57.29578f - 90.0f;
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), Quaternion::Euler(0, 0, targetAngle), turnSpeed * dt));
}

void Bot2dMovement::GenerateNewTargetPos() {
    if (!areaCollider) {
        Log::Info("<color=black>NEED set collider  - areaCollider</color>", this);
        return;
    }
    if (trTarget) trTarget->SetPosition(PointInArea(*areaCollider));
}

Vector3 Bot2dMovement::PointInArea(const BoxCollider2D& area) {
    // For a rotated box these bounds are larger than the box itself, so a draw can miss and is
    // repeated.
    const Bounds b = area.bounds();
    // A disabled collider contains nothing, as for any point query.
    if (area.isActiveAndEnabled() && area.hasArea()) {
        for (int i = 0; i < kMaxDraws; ++i) {
            const Vector2 p{Random::Range(b.Min().x, b.Max().x), Random::Range(b.Min().y, b.Max().y)};
            if (area.OverlapPoint(p)) return {p.x, p.y, 0};
        }
    }
    Log::Error("Bot2dMovement: no point found inside " + area.sceneObject().Path() + " after " +
                   std::to_string(kMaxDraws) + " draws; using its centre",
               this);
    return {b.center.x, b.center.y, 0};
}

void Bot2dMovement::OnCollisionBegin(Collider2D&) {
    if (start1Invoke_) CancelInvoke(start1Invoke_);
    // 0 means that no repeating call is pending.
    start1Invoke_ = 0;
    play = true;
}

void Bot2dMovement::OnCollisionEnd(Collider2D&) {
    // Two ends in a row (two colliders left) must not leave a second repeating call running.
    if (start1Invoke_) CancelInvoke(start1Invoke_);
    // Runs first 2 seconds after the contact ends, then every 5 seconds until the next contact
    // cancels it.
    start1Invoke_ = InvokeRepeating([this] { Start1(); }, 2.0f, 5.0f);
}
