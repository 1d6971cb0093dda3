// Helpers: searches by name over every loaded object, inactive ones included.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Engine.h"

class Helpers {
public:
    // The first loaded object named `name` that is (or carries) a T, or none.
    template <class T>
    static T* Find(const std::string& name) {
        for (dressup::SceneObject* o : dressup::Engine::Get().allObjects()) {
            if (o->isDestroying() || o->name != name) continue;
            if constexpr (std::is_same_v<T, dressup::SceneObject>) return o;
            else if constexpr (std::is_same_v<T, dressup::Transform>) return &o->transform();
            else if (T* c = o->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    // The first scene object named `name`, or none.
    static dressup::SceneObject* Find(const std::string& name);
    // Every scene object whose name contains `name`, in the engine's order.
    static std::vector<dressup::SceneObject*> FindAll(const std::string& name);
};
