#include "platform/scene/SceneData.h"

#include <algorithm>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace dressup {

// ---------------------------------------------------------------- contexts

std::string LoadContext::Where() const {
    std::string w = file;
    if (!objectPath.empty()) w += ": object " + objectPath;
    if (!componentType.empty()) w += " (" + componentType + ")";
    if (!fieldPath.empty()) w += "." + fieldPath;
    return w;
}

void LoadContext::Error(const std::string& message, const std::string& consequence) {
    ++errors;
    Log::Error(Where() + ": " + message + "; " + consequence);
}

SceneObject* LoadContext::FindByPath(const std::string& path) const {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    SceneObject* cur = nullptr;
    for (SceneObject* r : roots)
        if (r->name == parts[0]) { cur = r; break; }
    for (std::size_t i = 1; cur && i < parts.size(); ++i) {
        Transform* t = cur->transform().Find(parts[i]);
        cur = t ? &t->sceneObject() : nullptr;
    }
    return cur;
}

void LoadContext::ResolveReferences() {
    auto list = std::move(pending);
    pending.clear();
    for (auto& p : list) {
        SceneObject* obj = nullptr;
        Component* comp = nullptr;
        std::string shown;
        if (p.value.is_string()) {
            shown = "\"" + p.value.get<std::string>() + "\"";
            obj = FindByPath(p.value.get<std::string>());
        } else if (p.value.is_object() && p.value.contains("$local")) {
            const auto i = p.value["$local"].get<std::size_t>();
            if (i < objects.size()) obj = objects[i];
            if (obj && p.value.contains("$c")) {
                const auto k = p.value["$c"].get<std::size_t>();
                if (k < obj->components().size()) comp = obj->components()[k].get();
            }
            shown = "copy index " + std::to_string(i);
        } else if (p.value.is_object() && p.value.contains("$ext")) {
            const auto i = p.value["$ext"].get<std::size_t>();
            Object* target = i < external.size() ? external[i] : nullptr;
            if (auto* o = dynamic_cast<SceneObject*>(target)) obj = o;
            else if (auto* t = dynamic_cast<Transform*>(target)) obj = &t->sceneObject();
            else if (auto* c = dynamic_cast<Component*>(target)) { comp = c; obj = &c->sceneObject(); }
            if (!target) continue;  // the original pointed at nothing
            shown = "an outside object";
        } else {
            ++errors;
            Log::Error(p.where + ": a reference must be an object path, found " + p.value.dump() +
                       "; the reference stays empty");
            continue;
        }
        if (!obj) {
            ++errors;
            Log::Error(p.where + ": reference " + shown + " points at no object; the reference stays empty");
            continue;
        }
        if (!p.assign(obj, comp)) {
            ++errors;
            Log::Error(p.where + ": object " + shown + " has no component of the referenced kind; the reference stays empty");
        }
    }
}

int WriteContext::IndexOf(const SceneObject* o) const {
    if (!subtree) return -1;
    auto it = std::find(subtree->begin(), subtree->end(), o);
    return it == subtree->end() ? -1 : static_cast<int>(it - subtree->begin());
}

void FieldReader::ReportUnknown(std::initializer_list<const char*> ignored) {
    if (!ctx_.reportUnknownFields || !obj_.is_object()) return;
    for (auto it = obj_.begin(); it != obj_.end(); ++it) {
        if (seen_.count(it.key())) continue;
        bool skip = false;
        for (const char* i : ignored) skip |= it.key() == i;
        if (skip) continue;
        const std::string saved = ctx_.fieldPath;
        ctx_.fieldPath = saved.empty() ? it.key() : saved + "." + it.key();
        ctx_.Error("unknown field", "it is ignored");
        ctx_.fieldPath = saved;
    }
}

namespace fields {

void ReadRefValue(const Json& j, LoadContext& ctx, bool wantsComponent,
                  std::function<bool(SceneObject*, Component*)> assign) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return;
    ctx.pending.push_back({j, ctx.Where(), std::move(assign), wantsComponent});
}

Json WriteRefValue(const Object* target, WriteContext& ctx) {
    if (!target) return nullptr;
    const SceneObject* obj = dynamic_cast<const SceneObject*>(target);
    const Component* comp = dynamic_cast<const Component*>(target);
    if (auto* t = dynamic_cast<const Transform*>(target)) obj = &t->sceneObject();
    if (comp) obj = &comp->sceneObject();
    if (!obj) return nullptr;
    if (ctx.subtree) {
        const int idx = ctx.IndexOf(obj);
        if (idx >= 0) {
            Json j{{"$local", idx}};
            if (comp) {
                const auto& cs = obj->components();
                for (std::size_t k = 0; k < cs.size(); ++k)
                    if (cs[k].get() == comp) j["$c"] = k;
            }
            return j;
        }
        if (ctx.external) {
            ctx.external->push_back(const_cast<Object*>(target));
            return Json{{"$ext", ctx.external->size() - 1}};
        }
    }
    return obj->Path();
}

}  // namespace fields

// ---------------------------------------------------------------- registry

namespace {
struct RegistryData {
    std::vector<ComponentType> types;
    std::map<std::string, std::size_t> byName;
    std::map<std::type_index, std::size_t> byType;
};
RegistryData& Reg() {
    static RegistryData r;
    return r;
}
}  // namespace

void ComponentRegistry::Add(ComponentType t) {
    RegistryData& r = Reg();
    if (auto it = r.byName.find(t.name); it != r.byName.end()) {
        r.types[it->second] = std::move(t);
        r.byType[r.types[it->second].type] = it->second;
        return;
    }
    r.byName[t.name] = r.types.size();
    r.byType[t.type] = r.types.size();
    r.types.push_back(std::move(t));
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
    auto it = Reg().byName.find(name);
    return it == Reg().byName.end() ? nullptr : &Reg().types[it->second];
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    auto it = Reg().byType.find(type);
    return it == Reg().byType.end() ? nullptr : &Reg().types[it->second];
}

const ComponentType* ComponentRegistry::FindFor(const Component& c) { return Find(std::type_index(typeid(c))); }

void ComponentRegistry::Clear() {
    Reg().types.clear();
    Reg().byName.clear();
    Reg().byType.clear();
}

// ---------------------------------------------------------------- building objects

namespace {

void ReadTransformField(const Json& entry, const char* key, LoadContext& ctx, auto& value) {
    auto it = entry.find(key);
    if (it == entry.end()) return;
    ctx.fieldPath = key;
    fields::Read(*it, value, ctx);
    ctx.fieldPath.clear();
}

SceneObject* BuildOne(const Json& rawEntry, LoadContext& ctx, Transform* parent, Scene* scene, int depth) {
    const std::string parentPath = parent ? parent->sceneObject().Path() : std::string();
    if (!rawEntry.is_object()) {
        ctx.objectPath = parentPath;
        ctx.Error("an object entry must be a JSON object, found " + std::string(rawEntry.type_name()),
                  "the entry is skipped");
        return nullptr;
    }
    if (depth > 64) {
        ctx.objectPath = parentPath;
        ctx.Error("objects nested more than 64 deep (a template that contains itself?)", "the entry is skipped");
        return nullptr;
    }
    // A template entry: the template's tree, with this entry's overrides.
    const Json* entry = &rawEntry;
    Json merged;
    if (auto t = rawEntry.find("template"); t != rawEntry.end()) {
        const Template* tmpl = t->is_string() ? Resources::Load<Template>(t->get<std::string>()) : nullptr;
        if (!tmpl) {
            ctx.objectPath = parentPath;
            ctx.Error("template " + t->dump() + " could not be loaded", "the entry is skipped");
            return nullptr;
        }
        merged = tmpl->root;
        for (const char* key : {"name", "active", "position", "rotation", "scale"})
            if (rawEntry.contains(key)) merged[key] = rawEntry[key];
        if (rawEntry.contains("children") && rawEntry["children"].is_array()) {
            if (!merged.contains("children")) merged["children"] = Json::array();
            for (const auto& c : rawEntry["children"]) merged["children"].push_back(c);
        }
        entry = &merged;
    }

    std::string name = "GameObject";
    if (auto n = entry->find("name"); n != entry->end() && n->is_string()) name = n->get<std::string>();
    SceneObject& obj = Engine::Get().CreateObjectForLoading(name, parent, scene);
    ctx.objects.push_back(&obj);
    if (!parent) ctx.roots.push_back(&obj);
    ctx.objectPath = obj.Path();
    ctx.componentType.clear();

    for (auto it = entry->begin(); it != entry->end(); ++it) {
        static const char* known[] = {"name", "active", "position", "rotation", "scale", "components", "children",
                                      "template"};
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
            std::end(known)) {
            ctx.fieldPath = it.key();
            ctx.Error("unknown field", "it is ignored");
            ctx.fieldPath.clear();
        }
    }
    bool active = true;
    ReadTransformField(*entry, "active", ctx, active);
    obj.SetActive(active);
    Vector3 pos = obj.transform().localPosition(), scale = obj.transform().localScale();
    Quaternion rot = obj.transform().localRotation();
    ReadTransformField(*entry, "position", ctx, pos);
    ReadTransformField(*entry, "rotation", ctx, rot);
    ReadTransformField(*entry, "scale", ctx, scale);
    obj.transform().SetLocalPosition(pos);
    obj.transform().SetLocalRotation(rot);
    obj.transform().SetLocalScale(scale);

    if (auto comps = entry->find("components"); comps != entry->end()) {
        if (!comps->is_array()) {
            ctx.fieldPath = "components";
            ctx.Error("expected a list of components", "no component is added");
            ctx.fieldPath.clear();
        } else {
            for (std::size_t i = 0; i < comps->size(); ++i) {
                const Json& cj = (*comps)[i];
                ctx.componentType.clear();
                ctx.objectPath = obj.Path();
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    ctx.fieldPath = "components[" + std::to_string(i) + "]";
                    ctx.Error("a component needs a \"type\" text", "the component is skipped");
                    ctx.fieldPath.clear();
                    continue;
                }
                const std::string typeName = cj["type"].get<std::string>();
                const ComponentType* type = ComponentRegistry::Find(typeName);
                ctx.componentType = typeName;
                if (!type) {
                    ctx.Error("unknown component type", "the component is skipped; the rest of the object loaded");
                    continue;
                }
                Component& c = obj.AttachComponent(type->create(), typeName);
                if (auto en = cj.find("enabled"); en != cj.end()) {
                    bool on = true;
                    ctx.fieldPath = "enabled";
                    fields::Read(*en, on, ctx);
                    ctx.fieldPath.clear();
                    c.SetEnabled(on);
                }
                FieldReader reader(cj, ctx);
                type->read(c, reader);
                reader.ReportUnknown({"type", "enabled"});
            }
        }
    }
    ctx.componentType.clear();
    if (auto kids = entry->find("children"); kids != entry->end()) {
        if (!kids->is_array()) {
            ctx.fieldPath = "children";
            ctx.Error("expected a list of objects", "no child is added");
            ctx.fieldPath.clear();
        } else {
            for (const Json& k : *kids) BuildOne(k, ctx, &obj.transform(), scene, depth + 1);
        }
    }
    return &obj;
}

std::vector<SceneObject*> Build(const Json& entries, LoadContext& ctx, Transform* parent, Scene* scene,
                                const std::function<void(SceneObject&)>& beforeActivate = {}) {
    std::vector<SceneObject*> made;
    const Json* list = &entries;
    Json single;
    if (entries.is_object()) {
        single = Json::array({entries});
        list = &single;
    }
    for (const Json& e : *list)
        if (SceneObject* o = BuildOne(e, ctx, parent, scene, 0)) made.push_back(o);
    ctx.objectPath.clear();
    ctx.componentType.clear();
    ctx.fieldPath.clear();
    ctx.ResolveReferences();
    if (beforeActivate)
        for (SceneObject* o : made) beforeActivate(*o);
    for (SceneObject* o : made) Engine::Get().ActivateLoaded(*o);
    return made;
}

}  // namespace

std::vector<SceneObject*> BuildObjects(const Json& entries, const std::string& fileLabel, Transform* parent,
                                       Scene* scene) {
    LoadContext ctx;
    ctx.file = fileLabel;
    return Build(entries, ctx, parent, scene);
}

bool LoadSceneText(const std::string& text, const std::string& sceneName) {
    const std::string label = "Scene " + sceneName;
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Error(label + ": the file is not valid JSON; the scene is empty");
        return false;
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        Log::Error(label + ": expected {\"objects\": [...]}; the scene is empty");
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") Log::Error(label + ": unknown field \"" + it.key() + "\"; it is ignored");
    BuildObjects(doc["objects"], label, nullptr, nullptr);
    return true;
}

// ---------------------------------------------------------------- copies

Json WriteObject(const SceneObject& obj, WriteContext& ctx) {
    Json j = Json::object();
    j["name"] = obj.name;
    j["active"] = obj.activeSelf();
    Json pos, rot, scale;
    fields::Write(pos, obj.transform().localPosition(), ctx);
    fields::Write(rot, obj.transform().localRotation(), ctx);
    fields::Write(scale, obj.transform().localScale(), ctx);
    j["position"] = pos;
    j["rotation"] = rot;
    j["scale"] = scale;
    Json comps = Json::array();
    for (const auto& c : obj.components()) {
        const ComponentType* type = ComponentRegistry::FindFor(*c);
        if (!type) continue;  // made in code only; nothing to copy
        Json cj = Json::object();
        cj["type"] = type->name;
        cj["enabled"] = c->enabled();
        FieldWriter w(cj, ctx);
        type->write(*c, w);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json kids = Json::array();
    for (const Transform* t : obj.transform().children()) kids.push_back(WriteObject(t->sceneObject(), ctx));
    j["children"] = std::move(kids);
    return j;
}

SceneObject* Instantiate(const Template* tmpl, Transform* parent) {
    if (!tmpl) {
        Log::Error("Instantiate: no template given; nothing was made");
        return nullptr;
    }
    LoadContext ctx;
    ctx.file = "Template " + tmpl->resourcePath;
    auto made = Build(tmpl->root, ctx, parent, nullptr);
    return made.empty() ? nullptr : made.front();
}

SceneObject* Instantiate(const Template* tmpl, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!tmpl) return Instantiate(tmpl, parent);
    LoadContext ctx;
    ctx.file = "Template " + tmpl->resourcePath;
    // Placed before the hooks run, so OnCreate sees the final place.
    auto made = Build(tmpl->root, ctx, parent, nullptr, [&](SceneObject& o) {
        o.transform().SetPosition(position);
        o.transform().SetRotation(rotation);
    });
    return made.empty() ? nullptr : made.front();
}

SceneObject* Instantiate(const SceneObject& original, Transform* parent, bool keepWorld) {
    std::vector<const SceneObject*> subtree;
    original.WalkTree(true, [&](const SceneObject& o) {
        subtree.push_back(&o);
        return true;
    });
    std::vector<Object*> external;
    WriteContext wctx;
    wctx.subtree = &subtree;
    wctx.external = &external;
    Json data = WriteObject(original, wctx);
    LoadContext ctx;
    ctx.file = "Copy of " + original.Path();
    ctx.external = std::move(external);
    const Vector3 worldPos = original.transform().position();
    const Quaternion worldRot = original.transform().rotation();
    const Vector3 worldScale = original.transform().lossyScale();
    auto made = Build(data, ctx, parent, parent ? nullptr : original.scene(), [&](SceneObject& o) {
        if (!keepWorld) return;
        o.transform().SetPosition(worldPos);
        o.transform().SetRotation(worldRot);
        if (parent) {
            const Vector3 ps = parent->lossyScale();
            o.transform().SetLocalScale({ps.x ? worldScale.x / ps.x : 0, ps.y ? worldScale.y / ps.y : 0,
                                         ps.z ? worldScale.z / ps.z : 0});
        }
    });
    return made.empty() ? nullptr : made.front();
}

SceneObject* Instantiate(const SceneObject& original) {
    return Instantiate(original, nullptr, true);
}

Json DumpState() {
    Json out = Json::array();
    WriteContext ctx;
    for (SceneObject* o : Engine::Get().allObjects()) {
        if (o->isDestroying()) continue;
        Json j = Json::object();
        j["name"] = o->name;
        j["path"] = o->Path();
        j["scene"] = o->scene() ? o->scene()->name : "";
        j["active"] = o->activeSelf();
        j["activeInHierarchy"] = o->activeInHierarchy();
        Json pos, wpos, rot, scale;
        fields::Write(pos, o->transform().localPosition(), ctx);
        fields::Write(wpos, o->transform().position(), ctx);
        scale = Json::array({o->transform().localScale().x, o->transform().localScale().y,
                             o->transform().localScale().z});
        const Vector3 e = o->transform().localEulerAngles();
        j["position"] = pos;
        j["worldPosition"] = wpos;
        j["rotation"] = Json::array({e.x, e.y, e.z});
        j["scale"] = scale;
        Json comps = Json::array();
        for (const auto& c : o->components()) {
            const ComponentType* type = ComponentRegistry::FindFor(*c);
            Json cj = Json::object();
            cj["type"] = type ? type->name : (c->typeName().empty() ? "(unregistered)" : c->typeName());
            cj["enabled"] = c->enabled();
            if (type) {
                FieldWriter w(cj, ctx);
                type->write(*c, w);
            }
            comps.push_back(std::move(cj));
        }
        j["components"] = std::move(comps);
        out.push_back(std::move(j));
    }
    return out;
}

void RegisterSceneResources() {
    Resources::RegisterLoader<Template>({".json"}, [](const ResourceFile& f) -> std::unique_ptr<Template> {
        Json doc = Json::parse(f.bytes.begin(), f.bytes.end(), nullptr, false);
        if (doc.is_discarded()) {
            Log::Error("Template " + f.resourcePath + ": the file is not valid JSON; it cannot be used");
            return nullptr;
        }
        if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array() && doc["objects"].size() == 1)
            doc = doc["objects"][0];
        if (!doc.is_object()) {
            Log::Error("Template " + f.resourcePath + ": expected one object; it cannot be used");
            return nullptr;
        }
        auto t = std::make_unique<Template>();
        t->name = doc.contains("name") && doc["name"].is_string() ? doc["name"].get<std::string>() : f.name;
        t->resourcePath = f.resourcePath;
        t->root = std::move(doc);
        return t;
    });
}

}  // namespace dressup
