#include "platform/core/Scene.h"

#include "platform/core/SceneObject.h"

namespace dressup {

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::roots() const { return rootOrder_; }

}  // namespace dressup
