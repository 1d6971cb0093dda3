// Point queries and the collision step over a scene of scattered, turned boxes: the sizes the
// game's busiest scene reaches (hundreds of item and slot colliders, a few dozen bodies) and a
// larger one to show how the step grows.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics2d/Physics2D.h"

using namespace dressup;

namespace {

constexpr float kWidth = 40, kHeight = 24;  // world area the boxes are spread over

// `count` boxes of 0.5..1.5 units at random places and angles; the first `bodies` carry a rigid body.
std::vector<SceneObject*> BuildScene(int count, int bodies, std::mt19937& rng) {
    Engine::Reset();
    Log::SetEchoToStderr(false);
    std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), side(0.5f, 1.5f), angle(0, 360);
    std::vector<SceneObject*> objects;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = Engine::Get().CreateObject("C" + std::to_string(i));
        o.transform().SetPosition({x(rng), y(rng), 0});
        o.transform().SetEulerAngles({0, 0, angle(rng)});
        o.AddComponent<BoxCollider2D>().size = {side(rng), side(rng)};
        if (i < bodies) o.AddComponent<Rigidbody2D>();
        objects.push_back(&o);
    }
    // Draw order as the renderer would give it: a few layers and orders.
    Physics2D::SetDrawOrderProvider([](const SceneObject& o) -> std::optional<DrawOrder> {
        const auto k = static_cast<int>(o.creationIndex());
        return DrawOrder{k % 3, k % 17};
    });
    return objects;
}

void BM_OverlapPointAll(benchmark::State& state) {
    std::mt19937 rng(7);
    BuildScene(static_cast<int>(state.range(0)), 0, rng);
    std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight);
    std::vector<Vector2> points(256);
    for (Vector2& p : points) p = {x(rng), y(rng)};
    std::vector<Collider2D*> hits;
    std::size_t i = 0, total = 0;
    for (auto _ : state) {
        Physics2D::OverlapPointAll(points[i++ & 255], hits);
        total += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits/query"] = static_cast<double>(total) / static_cast<double>(state.iterations());
    Physics2D::SetDrawOrderProvider(nullptr);
    Engine::Reset();
}
BENCHMARK(BM_OverlapPointAll)->Arg(500);

// One step of a settled scene: nothing begins or ends, only the pairs are found again.
void BM_CollisionStepStill(benchmark::State& state) {
    std::mt19937 rng(11);
    BuildScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), rng);
    Physics2D::StepCollisions();
    for (auto _ : state) Physics2D::StepCollisions();
    Physics2D::SetDrawOrderProvider(nullptr);
    Engine::Reset();
}
BENCHMARK(BM_CollisionStepStill)->Args({500, 50})->Args({2000, 200});

// One step after every body has moved (contacts begin and end, world shapes are recomputed).
void BM_CollisionStepMoving(benchmark::State& state) {
    std::mt19937 rng(13);
    const int bodies = static_cast<int>(state.range(1));
    std::vector<SceneObject*> objects = BuildScene(static_cast<int>(state.range(0)), bodies, rng);
    Physics2D::StepCollisions();
    float t = 0;
    for (auto _ : state) {
        t += 0.05f;
        const float dx = 0.3f * std::sin(t);
        for (int i = 0; i < bodies; ++i) {
            Transform& tr = objects[static_cast<std::size_t>(i)]->transform();
            const Vector3 p = tr.position();
            tr.SetPosition({p.x + (i % 2 ? dx : -dx), p.y, 0});
        }
        Physics2D::StepCollisions();
    }
    Physics2D::SetDrawOrderProvider(nullptr);
    Engine::Reset();
}
BENCHMARK(BM_CollisionStepMoving)->Args({500, 50})->Args({2000, 200});

}  // namespace
