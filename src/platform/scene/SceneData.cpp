/*
 * Turns JSON entries into live scene objects and live objects back into JSON. Loading goes through
 * one Builder in two passes: the first creates the objects and attaches their components, the
 * second reads component fields, so a reference can name an object that appears later in the data.
 * After that come optional placement and the activation of the finished roots. A LoadContext
 * travels along, holding the current location for messages, the error count and the tables that
 * references are looked up in. Copying a live object writes it to JSON and builds that again;
 * dumps use the same component registry.
 */
#include "platform/scene/SceneData.h"

#include <algorithm>
#include <deque>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace dressup {

// ---------------------------------------------------------------- contexts

std::string LoadContext::Where() const {
    std::string w = file;
    if (!objectPath.empty()) w += ": object " + objectPath;
    if (!componentType.empty()) w += " (" + componentType + ")";
    return w;
}

// Counts the error even when it is past the line limit, because Finish needs the true total. The
// location comes from objectPath and componentType as they stand at the call, so both must be set
// first.
void LoadContext::Report(const std::string& field, const std::string& message, const std::string& consequence) {
    ++errors;
    if (errors > kMaxErrorLines) return;
    Log::Error(Where() + (field.empty() ? "" : "." + field) + ": " + message + "; " + consequence);
}

// With 130 errors, 100 lines have been logged and this adds "30 more errors not shown (130 in
// all)". With exactly 100 or fewer it logs nothing.
void LoadContext::Finish() {
    if (errors > kMaxErrorLines && !summarized_)
        Log::Error(file + ": " + std::to_string(errors - kMaxErrorLines) + " more errors not shown (" +
                   std::to_string(errors) + " in all)");
    summarized_ = true;
}

// Issues carry just a field path; the object and component are added here from the context's
// current values. Flush before moving on to another object or component, or the issues are logged
// under the wrong one.
void LoadContext::FlushIssues() {
    for (const JsonReadIssue& i : issues)
        Report(i.path, i.message, i.unknownField ? "it is ignored" : "the field keeps its default");
    issues.clear();
}

// Splits the path at slashes, matches the first part against this load's roots and follows one
// Find per further part. "Canvas/Panel" gives the root Canvas, then Panel below it. When roots
// share a name, the earliest one created wins.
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
    // A failed step sets cur to null, which ends the loop and becomes the result.
    for (std::size_t i = 1; cur && i < parts.size(); ++i) {
        Transform* t = cur->transform().Find(parts[i]);
        cur = t ? &t->sceneObject() : nullptr;
    }
    return cur;
}

// Accepts three forms: a path string, {"$local": i} with an optional "$c", and {"$ext": i}. The
// two index forms are what WriteContext::RefValue produces for copies. Both outputs are cleared
// first, so a failed call leaves no stale pointer.
bool LoadContext::Resolve(const Json& value, SceneObject*& obj, Component*& comp) {
    obj = nullptr;
    comp = nullptr;
    if (value.is_string()) {
        obj = FindByPath(value.get<std::string>());
        if (!obj) Error("reference " + JsonExcerpt(value) + " points at no object");
        return obj != nullptr;
    }
    auto index = [&](const char* key, std::size_t& out) {
        auto it = value.find(key);
        // The sign is tested before the conversion to size_t, where -1 would wrap to a huge index.
        if (it == value.end() || !it->is_number_integer() || it->get<long long>() < 0) return false;
        out = it->get<std::size_t>();
        return true;
    };
    std::size_t i = 0, k = 0;
    if (value.is_object() && index("$local", i)) {
        if (i < objects.size()) obj = objects[i];
        // Without "$c", comp stays null and the Ref reader asks the object for a component of the
        // wanted type instead.
        if (obj && index("$c", k) && k < obj->components().size()) comp = obj->components()[k].get();
    } else if (value.is_object() && index("$ext", i)) {
        // An external entry may be an object, a transform or a component. In each case obj ends up
        // as the owning object; comp is set just for a component, so that exact one is used.
        Object* target = i < external.size() ? external[i] : nullptr;
        if (auto* o = dynamic_cast<SceneObject*>(target)) obj = o;
        else if (auto* t = dynamic_cast<Transform*>(target)) obj = &t->sceneObject();
        else if (auto* c = dynamic_cast<Component*>(target)) {
            comp = c;
            obj = &c->sceneObject();
        }
    } else {
        Error("a reference must be an object path, found " + JsonExcerpt(value));
        return false;
    }
    if (!obj) Error("reference " + JsonExcerpt(value) + " points at no object");
    return obj != nullptr;
}

// The position in the subtree is the "$local" number of a copy; -1 means outside it, or that no
// subtree is set. This is a linear search for each reference written.
int WriteContext::IndexOf(const SceneObject* o) const {
    if (!subtree) return -1;
    auto it = std::find(subtree->begin(), subtree->end(), o);
    return it == subtree->end() ? -1 : static_cast<int>(it - subtree->begin());
}

// Reduces the target to its owning object, then picks the form: an index inside the copied
// subtree, a slot in `external` outside it, or a path when those tables are not set. A null target
// becomes JSON null.
Json WriteContext::RefValue(const Object* target) {
    if (!target) return nullptr;
    const SceneObject* obj = dynamic_cast<const SceneObject*>(target);
    const Component* comp = dynamic_cast<const Component*>(target);
    if (auto* t = dynamic_cast<const Transform*>(target)) obj = &t->sceneObject();
    if (comp) obj = &comp->sceneObject();
    if (!obj) return nullptr;
    if (subtree) {
        const int idx = IndexOf(obj);
        if (idx >= 0) {
            Json j{{"$local", idx}};
            if (comp) {
                const auto& cs = obj->components();
                for (std::size_t k = 0; k < cs.size(); ++k)
                    if (cs[k].get() == comp) j["$c"] = k;
            }
            return j;
        }
        if (external) {
            // One slot is added per reference, without looking for duplicates: the second outside
            // reference written gets {"$ext": 1} even if it names the same target as the first.
            external->push_back(const_cast<Object*>(target));
            return Json{{"$ext", external->size() - 1}};
        }
    }
    return obj->Path();
}

// ---------------------------------------------------------------- registry

namespace {
// Both maps hold indices into `types` rather than pointers, so they stay valid when the vector
// grows and reallocates.
struct RegistryData {
    std::vector<ComponentType> types;
    std::map<std::string, std::size_t> byName;
    std::map<std::type_index, std::size_t> byType;
};
// A function-local static is constructed on first use, so registration does not depend on the
// initialisation order of other globals.
RegistryData& Reg() {
    static RegistryData r;
    return r;
}
}  // namespace

void ComponentRegistry::Add(ComponentType t) {
    RegistryData& r = Reg();
    // Registering a name again overwrites its slot in place, which keeps the indices already
    // handed to the maps correct.
    if (auto it = r.byName.find(t.name); it != r.byName.end()) {
        r.types[it->second] = std::move(t);
        // The type is read back from the slot because t has just been moved from.
        r.byType[r.types[it->second].type] = it->second;
        return;
    }
    // The size before the push is the index the new entry will get: with two types registered, the
    // third is stored at 2. The move comes last since t.name and t.type are still needed here.
    r.byName[t.name] = r.types.size();
    r.byType[t.type] = r.types.size();
    r.types.push_back(std::move(t));
}

// The pointer refers into the vector, so it holds until the next Add or Clear. A load keeps such
// pointers between its two passes; don't register types while one is running.
const ComponentType* ComponentRegistry::Find(const std::string& name) {
    auto it = Reg().byName.find(name);
    return it == Reg().byName.end() ? nullptr : &Reg().types[it->second];
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    auto it = Reg().byType.find(type);
    return it == Reg().byType.end() ? nullptr : &Reg().types[it->second];
}

// typeid gives the dynamic type and the lookup is exact: a class derived from a registered one is
// not found unless it is registered itself.
const ComponentType* ComponentRegistry::FindFor(const Component& c) { return Find(std::type_index(typeid(c))); }

void ComponentRegistry::Clear() {
    Reg().types.clear();
    Reg().byName.clear();
    Reg().byType.clear();
}

// ---------------------------------------------------------------- building objects

namespace {

// A component made in the first pass, whose fields are read in the second.
struct PendingFields {
    Component* component;
    const ComponentType* type;
    const Json* entry;
    std::string objectPath;
};

// Shared by all loads and compared with each Builder's own count, so a nested or later load starts
// again from zero.
std::size_t g_objectBudget = kSceneObjectBudget;

// State of one load. `pending` holds pointers into the entries and into `merged`, so the caller's
// JSON must stay alive and unchanged until ReadFields has run.
struct Builder {
    LoadContext& ctx;
    Scene* scene;
    std::vector<PendingFields> pending;
    std::deque<Json> merged;  // template entries with their overrides; stable addresses
    std::vector<std::string> expanding;  // templates being expanded, outermost first
    std::size_t made = 0;
    bool overBudget = false;

    template <class T> void ReadObjectField(const Json& entry, const char* key, T& value) {
        // A missing key leaves value untouched, so callers pass in the default they want kept. The
        // scope puts the key into the path of issues raised while reading.
        auto it = entry.find(key);
        if (it == entry.end()) return;
        JsonReadContext::Scope scope(ctx, std::string_view(key));
        JsonCodec<T>::Read(*it, value, ctx);
    }

    // Creates one object with its components, then recurses into its children. A rejected entry
    // returns null and takes its whole subtree with it, while its siblings are still built.
    SceneObject* Build(const Json& rawEntry, Transform* parent, int depth) {
        // A rejected entry has no object of its own to name, so its errors are reported at the
        // parent's path.
        const std::string parentPath = parent ? parent->sceneObject().Path() : std::string();
        ctx.componentType.clear();
        if (!rawEntry.is_object()) {
            ctx.objectPath = parentPath;
            ctx.Report("", "an object entry must be a JSON object, found " + JsonTypeName(rawEntry), "the entry is skipped");
            return nullptr;
        }
        // Entries passed to the outer Build start at depth 0, whatever parent they are placed
        // under, so depth 64 is still built and 65 is refused. This bounds the recursion.
        if (depth > 64) {
            ctx.objectPath = parentPath;
            ctx.Report("", "objects nested more than 64 deep", "the entry is skipped");
            return nullptr;
        }
        if (made >= g_objectBudget) {
            // The flag keeps this to one error line per load, however many entries are skipped
            // afterwards.
            if (!overBudget) {
                ctx.objectPath = parentPath;
                ctx.Report("", "more than " + std::to_string(g_objectBudget) + " objects in one load",
                           "the remaining entries are skipped");
            }
            overBudget = true;
            return nullptr;
        }
        // A template entry: the template's tree, with this entry's overrides.
        const Json* entry = &rawEntry;
        std::size_t chainLength = expanding.size();
        // Restores the chain on each way out, including the early returns. Without it, a sibling
        // using the same template would be taken for a cycle.
        struct ChainScope {
            std::vector<std::string>& chain;
            std::size_t length;
            ~ChainScope() { chain.resize(length); }
        } chainScope{expanding, chainLength};
        if (auto t = rawEntry.find("template"); t != rawEntry.end()) {
            const Template* tmpl = t->is_string() ? Resources::Load<Template>(t->get<std::string>()) : nullptr;
            if (!tmpl) {
                ctx.objectPath = parentPath;
                ctx.Report("template", "template " + JsonExcerpt(*t) + " could not be loaded", "the entry is skipped");
                return nullptr;
            }
            // The chain lists the templates still open above this entry. If A holds B and B holds
            // A, instantiating A gives the chain A, then A, B; the inner A is found and logged as
            // "A > B > A".
            if (std::find(expanding.begin(), expanding.end(), tmpl->resourcePath) != expanding.end()) {
                std::string chain;
                for (const std::string& e : expanding) chain += e + " > ";
                ctx.objectPath = parentPath;
                ctx.Report("template", "template " + tmpl->resourcePath + " contains itself (" + chain +
                                           tmpl->resourcePath + ")", "the entry is skipped");
                return nullptr;
            }
            expanding.push_back(tmpl->resourcePath);
            // Works on a copy because the loaded template is const and other entries may use it
            // too.
            Json m = tmpl->root;
            // Each of these keys is replaced whole: an override of position supplies all its axes.
            // Children, by contrast, are appended after the template's own.
            for (const char* key : {"name", "active", "position", "rotation", "scale"})
                if (rawEntry.contains(key)) m[key] = rawEntry[key];
            if (rawEntry.contains("children") && rawEntry["children"].is_array()) {
                if (!m.contains("children") || !m["children"].is_array()) m["children"] = Json::array();
                for (const auto& c : rawEntry["children"]) m["children"].push_back(c);
            }
            merged.push_back(std::move(m));
            entry = &merged.back();
        }

        std::string name = "GameObject";
        if (auto n = entry->find("name"); n != entry->end() && n->is_string()) name = n->get<std::string>();
        SceneObject& obj = Engine::Get().CreateObjectForLoading(name, parent, scene);
        ++made;
        // Parents are recorded before their children, and this order gives "$local" its meaning
        // when a copy is loaded.
        ctx.objects.push_back(&obj);
        if (!parent) ctx.roots.push_back(&obj);
        ctx.objectPath = obj.Path();

        static constexpr const char* kKnown[] = {"name", "active", "position", "rotation", "scale", "components",
                                                 "children", "template"};
        for (auto it = entry->begin(); it != entry->end(); ++it)
            if (std::find_if(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return it.key() == k; }) ==
                std::end(kKnown))
                ctx.UnknownField(it.key());
        bool active = true;
        // The new object's own values serve as defaults, so a field that is absent is written back
        // unchanged.
        Vector3 pos = obj.transform().localPosition(), scale = obj.transform().localScale();
        Quaternion rot = obj.transform().localRotation();
        ReadObjectField(*entry, "active", active);
        ReadObjectField(*entry, "position", pos);
        ReadObjectField(*entry, "rotation", rot);
        ReadObjectField(*entry, "scale", scale);
        // Must come before AddComponent, which changes the component name that messages carry.
        ctx.FlushIssues();
        obj.SetActive(active);
        obj.transform().SetLocalPosition(pos);
        obj.transform().SetLocalRotation(rot);
        obj.transform().SetLocalScale(scale);

        if (auto comps = entry->find("components"); comps != entry->end()) {
            if (!comps->is_array()) {
                ctx.Report("components", "expected a list of components", "no component is added");
            } else {
                for (std::size_t i = 0; i < comps->size(); ++i) AddComponent(obj, (*comps)[i], i);
            }
        }
        // Keeps an error about "children" from being logged under the last component.
        ctx.componentType.clear();
        if (auto kids = entry->find("children"); kids != entry->end()) {
            if (!kids->is_array()) {
                ctx.Report("children", "expected a list of objects", "no child is added");
            } else {
                for (const Json& k : *kids) Build(k, &obj.transform(), depth + 1);
            }
        }
        return &obj;
    }

    // Attaches the component and reads nothing but "enabled"; the other fields wait in `pending`,
    // since they may refer to objects not created yet. A bad entry or unknown type costs just this
    // component.
    void AddComponent(SceneObject& obj, const Json& cj, std::size_t index) {
        ctx.objectPath = obj.Path();
        ctx.componentType.clear();
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx.Report("components[" + std::to_string(index) + "]", "a component needs a \"type\" text",
                       "the component is skipped");
            return;
        }
        const std::string typeName = cj["type"].get<std::string>();
        ctx.componentType = typeName;
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) {
            ctx.Report("", "unknown component type", "the component is skipped; the rest of the object loaded");
            return;
        }
        Component& c = obj.AttachComponent(type->create(), typeName);
        bool on = true;
        ReadObjectField(cj, "enabled", on);
        ctx.FlushIssues();
        c.SetEnabled(on);
        pending.push_back({&c, type, &cj, obj.Path()});
    }

    // Second pass: every object exists now, so references resolve as they are read.
    void ReadFields() {
        // Sets the location again for each component, because the first pass left it at the last
        // object it visited.
        for (const PendingFields& p : pending) {
            ctx.objectPath = p.objectPath;
            ctx.componentType = p.type->name;
            p.type->read(*p.component, *p.entry, ctx);
            ctx.FlushIssues();
        }
        ctx.objectPath.clear();
        ctx.componentType.clear();
    }
};

// `outerTemplate`: the template being instantiated, so an entry naming it is a cycle at once.
std::vector<SceneObject*> Build(const Json& entries, LoadContext& ctx, Transform* parent, Scene* scene,
                                const std::function<void(SceneObject&)>& beforeActivate = {},
                                const std::string& outerTemplate = {}) {
    std::vector<SceneObject*> made;
    // The count, chain and pending list belong to this one call, so they cover all its roots
    // together.
    Builder b{ctx, scene, {}, {}, {}, 0, false};
    if (!outerTemplate.empty()) b.expanding.push_back(outerTemplate);
    if (entries.is_object()) {
        if (SceneObject* o = b.Build(entries, parent, 0)) made.push_back(o);
    } else {
        for (const Json& e : entries)
            if (SceneObject* o = b.Build(e, parent, 0)) made.push_back(o);
    }
    // Runs after the last root is built, so references between roots resolve. Activation follows
    // later still, so the hooks find the fields already filled in.
    b.ReadFields();
    ctx.Finish();
    // The last chance to change the roots before their hooks run; the Instantiate overloads use it
    // to place copies.
    if (beforeActivate)
        for (SceneObject* o : made) beforeActivate(*o);
    Engine::Get().ActivateLoaded(made);
    return made;
}

}  // namespace

std::vector<SceneObject*> BuildObjects(const Json& entries, const std::string& fileLabel, Transform* parent,
                                       Scene* scene) {
    LoadContext ctx;
    ctx.file = fileLabel;
    return Build(entries, ctx, parent, scene);
}

void SetSceneObjectBudget(std::size_t objects) { g_objectBudget = objects; }

bool ParseSceneText(const std::string& text, const std::string& sceneName, Json& doc, const std::string& consequence) {
    const std::string label = "Scene " + sceneName;
    std::string error;
    if (!ParseJson(text, doc, error)) {
        Log::Error(label + ": the file is not valid JSON (" + error + "); " + consequence);
        return false;
    }
    // The tests depend on their order: contains comes before the non-const [], which would insert
    // a missing key.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        Log::Error(label + ": expected {\"objects\": [...]}, found " + JsonExcerpt(doc) + "; " + consequence);
        return false;
    }
    return true;
}

// Needs a doc that ParseSceneText accepted: the const [] below requires "objects" to exist. Other
// top-level keys are reported and skipped.
void BuildScene(const Json& doc, const std::string& sceneName) {
    LoadContext ctx;
    ctx.file = "Scene " + sceneName;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") ctx.Report("", "unknown field \"" + it.key() + "\"", "it is ignored");
    Build(doc["objects"], ctx, nullptr, nullptr);
}

// True means the text was a scene file; single objects or fields may still have failed, which
// shows in the log alone.
bool LoadSceneText(const std::string& text, const std::string& sceneName) {
    Json doc;
    if (!ParseSceneText(text, sceneName, doc, "nothing is loaded")) return false;
    BuildScene(doc, sceneName);
    return true;
}

// ---------------------------------------------------------------- copies

Json WriteObject(const SceneObject& obj, WriteContext& ctx) {
    // Produces the entry format that Builder reads, with local transform values and children in
    // their current order. References take the form that ctx selects.
    Json j = Json::object();
    j["name"] = obj.name;
    j["active"] = obj.activeSelf();
    j["position"] = ToJson(obj.transform().localPosition(), ctx);
    j["rotation"] = ToJson(obj.transform().localRotation(), ctx);
    j["scale"] = ToJson(obj.transform().localScale(), ctx);
    Json comps = Json::array();
    for (const auto& c : obj.components()) {
        const ComponentType* type = ComponentRegistry::FindFor(*c);
        if (!type) continue;  // made in code only; nothing to copy
        Json cj = Json::object();
        cj["type"] = type->name;
        cj["enabled"] = c->enabled();
        type->write(*c, cj, ctx);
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
    // Passing the template's own path starts the cycle chain with it, so an entry inside that
    // names it again is refused at the first repeat.
    auto made = Build(tmpl->root, ctx, parent, nullptr, {}, tmpl->resourcePath);
    return made.empty() ? nullptr : made.front();
}

SceneObject* Instantiate(const Template* tmpl, Vector3 position, Quaternion rotation, Transform* parent) {
    // Hands a null template to the other overload, which logs the error and returns null.
    if (!tmpl) return Instantiate(tmpl, parent);
    LoadContext ctx;
    ctx.file = "Template " + tmpl->resourcePath;
    // Placed before the hooks run, so OnCreate sees the final place.
    auto made = Build(tmpl->root, ctx, parent, nullptr, [&](SceneObject& o) {
        o.transform().SetPosition(position);
        o.transform().SetRotation(rotation);
    }, tmpl->resourcePath);
    return made.empty() ? nullptr : made.front();
}

// Copies by writing the subtree to JSON and building it again. References inside the subtree are
// rewritten as indices and so land on the copies; those pointing outside keep their original
// targets through `external`.
SceneObject* Instantiate(const SceneObject& original, Transform* parent, bool keepWorld) {
    // The position in this list becomes the "$local" index and is looked up in
    // LoadContext::objects, so the walk must visit objects in the order Builder creates them.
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
    // The "$ext" numbers in data index this list, so it has to be handed over before Build reads
    // any field.
    ctx.external = std::move(external);
    const Vector3 worldPos = original.transform().position();
    const Quaternion worldRot = original.transform().rotation();
    const Vector3 worldScale = original.transform().lossyScale();
    auto made = Build(data, ctx, parent, parent ? nullptr : original.scene(), [&](SceneObject& o) {
        // Without keepWorld, the local values written into data stand as they are under the new
        // parent.
        if (!keepWorld) return;
        o.transform().SetPosition(worldPos);
        o.transform().SetRotation(worldRot);
        if (parent) {
            const Vector3 ps = parent->lossyScale();
            // Local scale is world scale divided by the parent's, per axis: world 2 under a parent
            // of 4 gives 0.5. An axis where the parent's scale is 0 gets 0 instead of a division
            // by zero.
            o.transform().SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                         ps.z != 0 ? worldScale.z / ps.z : 0});
        }
    });
    return made.empty() ? nullptr : made.front();
}

SceneObject* Instantiate(const SceneObject& original) {
    return Instantiate(original, original.transform().parent(), true);
}

Json DumpState() {
    Json out = Json::array();
    // With no subtree set, references are written as object paths, which can be read in a dump.
    WriteContext ctx;
    for (SceneObject* o : Engine::Get().allObjects()) {
        // Objects already being destroyed are left out, though the engine still lists them.
        if (o->isDestroying()) continue;
        Json j = Json::object();
        j["name"] = o->name;
        j["path"] = o->Path();
        j["scene"] = o->scene() ? o->scene()->name : "";
        j["active"] = o->activeSelf();
        j["activeInHierarchy"] = o->activeInHierarchy();
        const Vector3 e = o->transform().localEulerAngles();
        j["position"] = ToJson(o->transform().localPosition(), ctx);
        j["worldPosition"] = ToJson(o->transform().position(), ctx);
        j["eulerAngles"] = ToJson(e, ctx);
        j["scale"] = ToJson(o->transform().localScale(), ctx);
        Json comps = Json::array();
        for (const auto& c : o->components()) {
            const ComponentType* type = ComponentRegistry::FindFor(*c);
            Json cj = Json::object();
            // Unlike WriteObject, a component without a registered type is still listed, by its
            // own type name or "(unregistered)", with its enabled flag but no fields.
            cj["type"] = type ? type->name : (c->typeName().empty() ? "(unregistered)" : c->typeName());
            cj["enabled"] = c->enabled();
            if (type) type->dump(*c, cj, ctx);
            comps.push_back(std::move(cj));
        }
        j["components"] = std::move(comps);
        out.push_back(std::move(j));
    }
    return out;
}

std::string DumpStateText() {
    // The strict default of dump throws on invalid UTF-8; `replace` avoids that. Valid non-ASCII
    // text is written as it is, not escaped.
    return DumpState().dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

void RegisterSceneResources() {
    Resources::RegisterLoader<Template>({".json"}, [](const ResourceFile& f) -> std::unique_ptr<Template> {
        Json doc;
        std::string error;
        // A view of the file's bytes, not a copy, so it is used within this call alone.
        const std::string_view text(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size());
        if (!ParseJson(text, doc, error)) {
            Log::Error("Template " + f.resourcePath + ": the file is not valid JSON (" + error + "); it cannot be used");
            return nullptr;
        }
        // A scene file with exactly one root also serves as a template; that root is unwrapped.
        // The assignment takes its argument by value, so the root is copied out before the old
        // document is released.
        if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array() && doc["objects"].size() == 1)
            doc = doc["objects"][0];
        if (!doc.is_object()) {
            Log::Error("Template " + f.resourcePath + ": expected one object; it cannot be used");
            return nullptr;
        }
        auto t = std::make_unique<Template>();
        // The name is read before doc is moved into root below; a missing or non-text name falls
        // back to the file's.
        t->name = doc.contains("name") && doc["name"].is_string() ? doc["name"].get<std::string>() : f.name;
        t->resourcePath = f.resourcePath;
        t->root = std::move(doc);
        return t;
    });
}

}  // namespace dressup
