/*
 * Collects objects by name, passing over those being destroyed; an empty search text makes FindAll
 * match every remaining object.
 */
#include "toolkit/Helpers.h"

using namespace dressup;

SceneObject* Helpers::Find(const std::string& name) { return Find<SceneObject>(name); }

std::vector<SceneObject*> Helpers::FindAll(const std::string& name) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : Engine::Get().allObjects())
        if (!o->isDestroying() && o->name.find(name) != std::string::npos) out.push_back(o);
    return out;
}
