// Reading and writing components' serialized fields for scene files, templates, copies and
// dumps, on the record JSON of platform/data/Json.h.
//
// Every component type declares its fields once:
//   template <class V> void Fields(V& v) { v("isMultipleUse", isMultipleUse); v("srcDragObject", srcDragObject); }
// Scene data adds two kinds of field to what plain records hold: object references
// (Ref<SceneObject|Transform|SomeComponent>), written as object paths in files and as indices in
// copies, and resources (const Sprite* and the like), written as resource paths.
// Fields are read only after every object of the file exists, so references resolve at once.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Json.h"
#include "platform/data/Resources.h"
#include "platform/routine/Routine.h"

namespace dressup {

using Json = ordered_json;

// One load (a scene file, a template, a copy).
class LoadContext : public JsonReadContext {
public:
    std::string file;           // for messages: "Scene Map", "Template Clothes/Character1"
    std::string objectPath;     // the object being read
    std::string componentType;  // the component being read
    int errors = 0;

    // Objects of the load in creation order; "$local" indices of copies point here.
    std::vector<SceneObject*> objects;
    // Objects outside a copied subtree ("$ext" indices).
    std::vector<Object*> external;
    std::vector<SceneObject*> roots;

    // A broken file gets this many error lines, then one summary line (Finish).
    static constexpr int kMaxErrorLines = 100;

    LoadContext() { reportUnknown = true; }
    // "Scene Map: object Canvas/Button (UIButton)"
    std::string Where() const;
    // Logs one error at once: "<where>[.field]: <message>; <consequence>" (counted only, past
    // kMaxErrorLines).
    void Report(const std::string& field, const std::string& message, const std::string& consequence);
    // Says how many errors were not shown, if any; once, at the end of the load.
    void Finish();

private:
    bool summarized_ = false;

public:
    // Logs the issues the field readers collected, then forgets them.
    void FlushIssues();
    SceneObject* FindByPath(const std::string& path) const;
    // The object (and component, for "$c") a reference value names; false with an issue when
    // it names nothing.
    bool Resolve(const Json& value, SceneObject*& obj, Component*& comp);
};

// One write. With `subtree` set (copies), references into the subtree are written as indices
// and references outside it go to `external`; otherwise (dumps) they are object paths.
class WriteContext : public JsonWriteContext {
public:
    const std::vector<const SceneObject*>* subtree = nullptr;
    std::vector<Object*>* external = nullptr;
    int IndexOf(const SceneObject* o) const;
    Json RefValue(const Object* target);
};

template <class T>
struct JsonCodec<Ref<T>> {
    static void Write(ordered_json& out, const Ref<T>& value, JsonWriteContext& ctx) {
        const Object* target = value.Get();
        if (auto* w = dynamic_cast<WriteContext*>(&ctx)) out = w->RefValue(target);
        else if (target) out = target->DescribeForLog();
        else out = nullptr;
    }
    static bool Read(const ordered_json& j, Ref<T>& value, JsonReadContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
            value = nullptr;
            return true;
        }
        auto* load = dynamic_cast<LoadContext*>(&ctx);
        if (!load) {
            ctx.Error("an object reference can only be read from scene data");
            return false;
        }
        SceneObject* obj = nullptr;
        Component* comp = nullptr;
        if (!load->Resolve(j, obj, comp)) return false;
        if constexpr (std::is_same_v<T, SceneObject>) {
            value = obj;
        } else if constexpr (std::is_same_v<T, Transform>) {
            value = &obj->transform();
        } else {
            T* t = comp ? dynamic_cast<T*>(comp) : obj->GetComponent<T>();
            if (!t) {
                ctx.Error("object " + JsonExcerpt(j) + " has no component of the referenced kind");
                return false;
            }
            value = t;
        }
        return true;
    }
};

// A routine a component keeps a handle to, shown in dumps as whether it is running.
template <>
struct JsonCodec<RoutineHandle> {
    static void Write(ordered_json& out, const RoutineHandle& value, JsonWriteContext&) { out = value.IsRunning(); }
};

// Resources: `const Sprite* sprite` is written as the sprite's resource path.
template <class T>
struct JsonCodec<const T*> {
    static void Write(ordered_json& out, const T* value, JsonWriteContext&) {
        if (value) out = Resources::PathOf(value);
        else out = nullptr;
    }
    static bool Read(const ordered_json& j, const T*& value, JsonReadContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
            value = nullptr;
            return true;
        }
        if (!j.is_string()) {
            ctx.Error("expected a resource path, found " + JsonTypeName(j));
            return false;
        }
        const T* loaded = Resources::Load<T>(j.get<std::string>());
        if (!loaded) {
            ctx.Error("resource " + JsonExcerpt(j) + " could not be loaded");
            return false;
        }
        value = loaded;
        return true;
    }
};

}  // namespace dressup
