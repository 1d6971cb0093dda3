// Scene: owns the scene objects of one loaded scene (or of the persistent scene, whose objects
// survive scene loads).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dressup {

class SceneObject;
class Transform;

class Scene {
public:
    explicit Scene(std::string sceneName);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string name;
    // Unique for the process: tells a newly loaded scene from the one before, even one of the
    // same name or at the same address.
    const std::uint64_t serial;
    // Root objects in sibling order.
    std::vector<SceneObject*> roots() const;
    std::size_t objectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

private:
    friend class Engine;
    friend class SceneObject;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> rootOrder_;
};

}  // namespace dressup
