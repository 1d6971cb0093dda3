/*
 * Numbers each new scene from one atomic counter, and destroys its objects here, where SceneObject
 * is a complete type.
 */
#include "platform/core/Scene.h"

#include <atomic>

#include "platform/core/SceneObject.h"

namespace dressup {

namespace {
std::atomic<std::uint64_t> g_nextSerial{1};
}  // namespace

Scene::Scene(std::string sceneName) : name(std::move(sceneName)), serial(g_nextSerial++) {}

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::roots() const { return rootOrder_; }

}  // namespace dressup
