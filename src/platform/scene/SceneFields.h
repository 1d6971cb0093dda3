// Reading and writing components' serialized fields for scene files, templates, copies and dumps.
//
// Every component type declares its fields once:
//   template <class V> void Fields(V& v) { v("isMultipleUse", isMultipleUse); v("srcDragObject", srcDragObject); }
// The same declaration is read by FieldReader (scene data -> fields) and FieldWriter (fields ->
// JSON). Object references (Ref<...>) are written as object paths in files and as indices in
// copies; resources (const Sprite* and the like) as resource paths.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Json.h"
#include "platform/data/Resources.h"

namespace dressup {

using Json = nlohmann::ordered_json;


// Types the reader treats as resources: const pointers to a type with a Resources loader.
template <class T> struct IsResourcePtr : std::false_type {};
template <class T> struct IsResourcePtr<const T*> : std::true_type { using Type = T; };

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Type = T; };

template <class T> struct IsFieldList : std::false_type {};
template <class T, class A> struct IsFieldList<std::vector<T, A>> : std::true_type { using Type = T; };

// Shared state of one load (a scene file, a template, a copy).
struct LoadContext {
    std::string file;           // for messages: the scene or template name
    std::string objectPath;     // the object being read
    std::string componentType;  // the component being read
    std::string fieldPath;      // "list_Clothes[2].name"
    int errors = 0;
    bool reportUnknownFields = true;

    // Objects of the load in creation order; "$local" indices point here.
    std::vector<SceneObject*> objects;
    // Objects outside a copied subtree ("$ext" indices).
    std::vector<Object*> external;
    std::vector<SceneObject*> roots;

    struct PendingRef {
        Json value;
        std::string where;  // message prefix
        std::function<bool(SceneObject* obj, Component* comp)> assign;
        bool wantsComponent;
    };
    std::vector<PendingRef> pending;

    // "Scene Map: Canvas/Button (UIButton).onClick"
    std::string Where() const;
    void Error(const std::string& message, const std::string& consequence);
    // Resolves every pending reference; call once all objects exist.
    void ResolveReferences();
    SceneObject* FindByPath(const std::string& path) const;
};

// Shared state of one write.
struct WriteContext {
    // When set, references to objects inside the written subtree are written as indices into
    // this list (for copies); others outside it go to `external`.
    const std::vector<const SceneObject*>* subtree = nullptr;
    std::vector<Object*>* external = nullptr;
    int IndexOf(const SceneObject* o) const;
};

class FieldReader;
class FieldWriter;

namespace fields {

template <class T> void Read(const Json& j, T& value, LoadContext& ctx);
template <class T> void Write(Json& j, const T& value, WriteContext& ctx);

void ReadRefValue(const Json& j, LoadContext& ctx, bool wantsComponent,
                  std::function<bool(SceneObject*, Component*)> assign);
Json WriteRefValue(const Object* target, WriteContext& ctx);

inline const char* JsonTypeName(const Json& j) { return j.type_name(); }

}  // namespace fields

class FieldReader {
public:
    FieldReader(const Json& object, LoadContext& ctx) : obj_(object), ctx_(ctx) {}
    template <class T> void operator()(const char* name, T& field) {
        auto it = obj_.find(name);
        if (it == obj_.end()) return;  // missing fields keep their defaults
        seen_.insert(name);
        const std::string saved = ctx_.fieldPath;
        ctx_.fieldPath = saved.empty() ? std::string(name) : saved + "." + name;
        fields::Read(*it, field, ctx_);
        ctx_.fieldPath = saved;
    }
    // Reports every key of the object not read by a field (except `ignored`).
    void ReportUnknown(std::initializer_list<const char*> ignored);

private:
    const Json& obj_;
    LoadContext& ctx_;
    std::set<std::string> seen_;
};

class FieldWriter {
public:
    FieldWriter(Json& out, WriteContext& ctx) : out_(out), ctx_(ctx) {}
    template <class T> void operator()(const char* name, const T& field) {
        Json j;
        fields::Write(j, field, ctx_);
        out_[name] = std::move(j);
    }

private:
    Json& out_;
    WriteContext& ctx_;
};

namespace fields {

template <class T> void Read(const Json& j, T& value, LoadContext& ctx) {
    auto bad = [&](const char* expected) {
        ctx.Error(std::string("expected ") + expected + ", found " + JsonTypeName(j) + " " + j.dump(),
                  "the field keeps its default");
    };
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) value = j.get<bool>();
        else if (j.is_number_integer()) value = j.get<int>() != 0;
        else bad("true or false");
    } else if constexpr (std::is_enum_v<T>) {
        if (j.is_number_integer()) value = static_cast<T>(j.get<std::underlying_type_t<T>>());
        else bad("a whole number");
    } else if constexpr (std::is_integral_v<T>) {
        if (j.is_number_integer() || j.is_number_unsigned()) value = j.get<T>();
        else if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<T>(j.get<double>())))
            value = static_cast<T>(j.get<double>());
        else bad("a whole number");
    } else if constexpr (std::is_floating_point_v<T>) {
        if (j.is_number()) value = j.get<T>();
        else bad("a number");
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string()) value = j.get<std::string>();
        else bad("a text");
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3>) {
        if (j.is_array() && j.size() >= 2 && j.size() <= 3 && j[0].is_number() && j[1].is_number()) {
            value.x = j[0].get<float>();
            value.y = j[1].get<float>();
            if constexpr (std::is_same_v<T, Vector3>) value.z = j.size() == 3 && j[2].is_number() ? j[2].get<float>() : 0;
        } else if (j.is_object()) {
            FieldReader r(j, ctx);
            value.Fields(r);
            r.ReportUnknown({});
        } else bad("[x, y] or {\"x\":..}");
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        // Files write Euler angles in degrees; copies write the exact quaternion.
        if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number())
            value = Quaternion::Euler(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
        else if (j.is_number()) value = Quaternion::Euler(0, 0, j.get<float>());
        else if (j.is_object()) {
            FieldReader r(j, ctx);
            value.Fields(r);
            r.ReportUnknown({});
        } else bad("Euler angles [x, y, z] in degrees");
    } else if constexpr (std::is_same_v<T, Color>) {
        if (j.is_string() && (j.get<std::string>().size() == 7 || j.get<std::string>().size() == 9) &&
            j.get<std::string>()[0] == '#') {
            const std::string s = j.get<std::string>();
            unsigned long v = std::strtoul(s.c_str() + 1, nullptr, 16);
            if (s.size() == 7) v = (v << 8) | 0xFF;
            value = Color::FromBytes((v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
        } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            value.r = j[0].get<float>();
            value.g = j[1].get<float>();
            value.b = j[2].get<float>();
            value.a = j.size() == 4 ? j[3].get<float>() : 1.0f;
        } else if (j.is_object()) {
            FieldReader r(j, ctx);
            value.Fields(r);
            r.ReportUnknown({});
        } else bad("a colour (\"#RRGGBB\", [r, g, b, a] or {\"r\":..})");
    } else if constexpr (IsFieldList<T>::value) {
        if (!j.is_array()) { bad("a list"); return; }
        value.clear();
        value.resize(j.size());
        const std::string saved = ctx.fieldPath;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.fieldPath = saved + "[" + std::to_string(i) + "]";
            if constexpr (IsRef<typename IsFieldList<T>::Type>::value) {
                // The list is sized now; each element is filled when references resolve.
                using Target = typename IsRef<typename IsFieldList<T>::Type>::Type;
                ReadRefValue(j[i], ctx, std::is_base_of_v<Component, Target>,
                             [&value, i](SceneObject* o, Component* c) {
                                 if (i >= value.size()) return false;
                                 if constexpr (std::is_same_v<Target, SceneObject>) { value[i] = o; return o != nullptr; }
                                 else if constexpr (std::is_same_v<Target, Transform>) {
                                     value[i] = o ? &o->transform() : nullptr;
                                     return o != nullptr;
                                 } else {
                                     Target* t = c ? dynamic_cast<Target*>(c) : (o ? o->GetComponent<Target>() : nullptr);
                                     value[i] = t;
                                     return t != nullptr;
                                 }
                             });
            } else {
                Read(j[i], value[i], ctx);
            }
        }
        ctx.fieldPath = saved;
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Type;
        ReadRefValue(j, ctx, std::is_base_of_v<Component, Target>, [&value](SceneObject* o, Component* c) {
            if constexpr (std::is_same_v<Target, SceneObject>) { value = o; return o != nullptr; }
            else if constexpr (std::is_same_v<Target, Transform>) {
                value = o ? &o->transform() : nullptr;
                return o != nullptr;
            } else {
                Target* t = c ? dynamic_cast<Target*>(c) : (o ? o->GetComponent<Target>() : nullptr);
                value = t;
                return t != nullptr;
            }
        });
    } else if constexpr (IsResourcePtr<T>::value) {
        using R = typename IsResourcePtr<T>::Type;
        if (j.is_null()) { value = nullptr; return; }
        if (!j.is_string()) { bad("a resource path"); return; }
        const std::string path = j.get<std::string>();
        if (path.empty()) { value = nullptr; return; }
        value = Resources::Load<R>(path);
        if (!value) ctx.Error("resource \"" + path + "\" could not be loaded", "the field stays empty");
    } else if constexpr (HasFields<T>) {
        if (!j.is_object()) { bad("an object"); return; }
        FieldReader r(j, ctx);
        value.Fields(r);
        if (ctx.reportUnknownFields) r.ReportUnknown({});
    } else {
        static_assert(sizeof(T) == 0, "no scene-data form for this field type");
    }
}

template <class T> void Write(Json& j, const T& value, WriteContext& ctx) {
    if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_floating_point_v<T> ||
                  std::is_same_v<T, std::string>) {
        j = value;
    } else if constexpr (std::is_enum_v<T>) {
        j = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        j = Json::array({value.x, value.y});
    } else if constexpr (std::is_same_v<T, Vector3>) {
        j = Json::array({value.x, value.y, value.z});
    } else if constexpr (IsFieldList<T>::value) {
        j = Json::array();
        for (const auto& e : value) {
            Json item;
            Write(item, e, ctx);
            j.push_back(std::move(item));
        }
    } else if constexpr (IsRef<T>::value) {
        j = WriteRefValue(static_cast<const Object*>(value.Get()), ctx);
    } else if constexpr (IsResourcePtr<T>::value) {
        if (!value) j = nullptr;
        else j = Resources::PathOf(value);
    } else if constexpr (HasFields<T>) {
        j = Json::object();
        FieldWriter w(j, ctx);
        const_cast<T&>(value).Fields(w);
    } else {
        static_assert(sizeof(T) == 0, "no scene-data form for this field type");
    }
}

}  // namespace fields
}  // namespace dressup
