// Scene data: scene files (assets/scenes/*.json), templates (.json under assets/Resources/),
// the component registry, instantiation and state dumps.
//
// One format for scenes and templates: a tree of objects
//   { "name": "Dress_1", "active": true, "position": [x, y, z], "rotation": [0, 0, deg],
//     "scale": [1, 1, 1], "components": [ { "type": "SpriteRenderer", "enabled": true, ...fields } ],
//     "children": [ ... ] }
// A scene file is { "objects": [ ...roots ] }; a template file is one object (its root).
// An object may instead name a template ("template": "Clothes/Character1") and override its
// name, active flag and transform.
// References to objects or components are object paths from the file's roots ("Canvas/Panel");
// references to resources are resource paths. Errors name the file, the object path and the
// field, and the rest of the file still loads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/scene/SceneFields.h"

namespace dressup {

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    // Reads the component's fields from its entry (members other than "type" and "enabled").
    std::function<void(Component&, const Json&, LoadContext&)> read;
    std::function<void(const Component&, Json&, WriteContext&)> write;
    // What a dump shows: the fields, then the runtime state (State(V&)) that scene files do not
    // set and copies do not carry.
    std::function<void(const Component&, Json&, WriteContext&)> dump;
};

// A component's runtime state, for dumps only:
//   template <class V> void State(V& v) { v("_currentTimer", _currentTimer); v("held", Ref(held_)); }
template <class T>
concept HasState = requires(T& t, JsonFieldProbe& probe) { t.State(probe); };

// The explicit list of component types that scene data may name (filled in src/app/).
class ComponentRegistry {
public:
    template <class T> static void Register(const std::string& name) {
        ComponentType t;
        t.name = name;
        t.type = typeid(T);
        t.create = []() -> std::unique_ptr<Component> { return Component::Make<T>(); };
        if constexpr (HasFields<T>) {
            t.read = [](Component& c, const Json& j, LoadContext& ctx) {
                static constexpr std::string_view kOwn[] = {"type", "enabled"};
                JsonReadFields(j, static_cast<T&>(c), ctx, kOwn);
            };
            t.write = [](const Component& c, Json& j, WriteContext& ctx) {
                JsonWriteFields(j, static_cast<const T&>(c), ctx);
            };
        } else {
            t.read = [](Component&, const Json& j, LoadContext& ctx) {
                for (auto it = j.begin(); it != j.end(); ++it)
                    if (it.key() != "type" && it.key() != "enabled") ctx.UnknownField(it.key());
            };
            t.write = [](const Component&, Json&, WriteContext&) {};
        }
        if constexpr (HasState<T>) {
            t.dump = [write = t.write](const Component& c, Json& j, WriteContext& ctx) {
                write(c, j, ctx);
                JsonWriter writer(j, ctx);
                const_cast<T&>(static_cast<const T&>(c)).State(writer);
            };
        } else {
            t.dump = t.write;
        }
        Add(std::move(t));
    }
    static const ComponentType* Find(const std::string& name);
    static const ComponentType* Find(std::type_index type);
    static const ComponentType* FindFor(const Component& c);
    static void Clear();

private:
    static void Add(ComponentType t);
};

// A template (an object tree kept as data); copies are made with Instantiate.
struct Template {
    std::string name;
    std::string resourcePath;
    Json root;  // the root object's entry
};

// Builds objects from entries into `scene` (or under `parent`), then runs their hooks.
// Returns the roots made. Errors go to the log with `fileLabel`.
std::vector<SceneObject*> BuildObjects(const Json& entries, const std::string& fileLabel, Transform* parent,
                                       Scene* scene);

// One load (a scene, a template copy) makes at most this many objects: a template that holds
// another several times would otherwise multiply into millions without any cycle. The entries
// past the budget are skipped with one error line.
inline constexpr std::size_t kSceneObjectBudget = 50000;
// Changes the budget (tests, tools); kSceneObjectBudget restores it.
void SetSceneObjectBudget(std::size_t objects);

// Loads the scene file text into the active scene (objects are added; the caller replaces the
// scene first). Returns false when the text is not a scene at all (nothing loaded).
bool LoadSceneText(const std::string& text, const std::string& sceneName);
// The two halves: checks and parses the text (false and one error line, ending with
// `consequence`, when it is not a scene file), then builds the parsed scene into the active one.
bool ParseSceneText(const std::string& text, const std::string& sceneName, Json& doc, const std::string& consequence);
void BuildScene(const Json& doc, const std::string& sceneName);

// A copy of a template. Internal references point at the copies; runtime state is fresh.
SceneObject* Instantiate(const Template* tmpl, Transform* parent = nullptr);
SceneObject* Instantiate(const Template* tmpl, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
// A copy of a live object and its subtree, made beside it (same parent, last sibling) at the
// same world position, rotation and scale.
SceneObject* Instantiate(const SceneObject& original);
// The same under `parent` (nullptr: a root of the original's scene); keepWorld keeps the world
// place, otherwise the copy keeps the original's local values under its new parent.
SceneObject* Instantiate(const SceneObject& original, Transform* parent, bool keepWorld = true);
// Copy of a component's object, returning the copied component of the same kind.
template <class T> T* InstantiateComponent(const T& original, Transform* parent) {
    SceneObject* copy = Instantiate(original.sceneObject(), parent);
    return copy ? copy->GetComponent<T>() : nullptr;
}

// Serialises an object subtree (for copies and dumps).
Json WriteObject(const SceneObject& obj, WriteContext& ctx);
// Every object of the loaded scenes: name, path, active, transform, components and fields.
Json DumpState();
// DumpState as indented text. Names that are not UTF-8 (a scene file named in Latin-1, say)
// come out with replacement characters instead of stopping the run.
std::string DumpStateText();

// Registers the template loader with Resources.
void RegisterSceneResources();

}  // namespace dressup
