/*
 * Reads the sorting layers and sprite defaults of the current assets folder and answers lookups of
 * layer names. The public functions reach their data through one accessor, which rereads the file
 * when the folder has changed or a reload was asked for. Bad values are logged and replaced one
 * setting at a time, so one mistake doesn't discard the rest. A counter goes up with each
 * replacement of the settings, and that is how holders of layer indices learn that theirs are
 * stale.
 */
#include "platform/render/ProjectSettings.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/data/Json.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/Resources.h"

namespace dressup {
namespace {

struct State {
    bool loaded = false;
    std::string folder;  // assets folder the settings were read from
    ProjectSettings settings;
    // The first load already raises this to 2, so a cache that starts at 0 can't match by
    // accident.
    unsigned generation = 1;
    std::set<std::string> reportedUnknown;
};

State& S() { return Engine::ModuleState<State>(); }

// Keeps the rule that both built-in layers exist: a file listing just "Actors" ends up as
// "Default", "Actors", "UI". A layer that is present stays where the file put it.
void EnsureLayer(ProjectSettings& p, const std::string& name, bool front, const std::string& file) {
    if (std::find(p.sortingLayers.begin(), p.sortingLayers.end(), name) != p.sortingLayers.end()) return;
    Log::Error(file + ": sortingLayers lacks \"" + name + "\"; it was added " + (front ? "first" : "last"));
    if (front) p.sortingLayers.insert(p.sortingLayers.begin(), name);
    else p.sortingLayers.push_back(name);
}

ProjectSettings Read(const std::string& assetsFolder) {
    ProjectSettings p;
    const std::string file = Files::Combine(assetsFolder, "project.json");
    std::string ioError;
    const auto text = Files::ReadAllText(file, ioError);
    if (!text) {
        if (ioError.empty()) Log::Info("No project settings at " + file + "; using the defaults");
        else Log::Error(file + ": could not be read (" + ioError + "); using the default project settings");
        return p;
    }
    nlohmann::json j;
    std::string parseError;
    if (!ParseJson(*text, j, parseError) || !j.is_object()) {
        Log::Error(file + ": not a JSON object" + (parseError.empty() ? "" : " (" + parseError + ")") +
                   "; using the default project settings");
        return p;
    }
    if (auto it = j.find("sortingLayers"); it != j.end()) {
        // Collected apart from p, so one bad entry leaves the default list whole. A repeated name
        // keeps its first place; an empty array passes, and the two calls below then fill it.
        std::vector<std::string> layers;
        bool ok = it->is_array();
        if (ok)
            for (const auto& e : *it) {
                if (!e.is_string() || e.get<std::string>().empty()) { ok = false; break; }
                const std::string name = e.get<std::string>();
                if (std::find(layers.begin(), layers.end(), name) == layers.end()) layers.push_back(name);
            }
        if (ok) p.sortingLayers = std::move(layers);
        else Log::Error(file + ": sortingLayers must be a list of names; using \"Default\", \"UI\"");
    }
    EnsureLayer(p, "Default", true, file);
    EnsureLayer(p, "UI", false, file);
    if (auto it = j.find("sprites"); it != j.end() && it->is_object()) {
        if (auto ppu = it->find("pixelsPerUnit"); ppu != it->end()) {
            if (ppu->is_number() && ppu->get<double>() > 0) p.spritePixelsPerUnit = ppu->get<float>();
            else Log::Error(file + ": sprites.pixelsPerUnit must be a positive number; using 100");
        }
        if (auto pv = it->find("pivot"); pv != it->end()) {
            if (pv->is_array() && pv->size() == 2 && (*pv)[0].is_number() && (*pv)[1].is_number())
                p.spritePivot = {(*pv)[0].get<float>(), (*pv)[1].get<float>()};
            else Log::Error(file + ": sprites.pivot must be [x, y]; using [0.5, 0.5]");
        }
    }
    return p;
}

State& Current() {
    State& s = S();
    // The folder is compared on every access, so switching folders needs no notice to this module.
    // A reload also forgets which unknown names were reported, since the new list may differ.
    if (!s.loaded || s.folder != Resources::AssetsFolder()) {
        s.folder = Resources::AssetsFolder();
        s.settings = Read(s.folder);
        s.loaded = true;
        ++s.generation;
        s.reportedUnknown.clear();
    }
    return s;
}

}  // namespace

const ProjectSettings& ProjectSettings::Get() { return Current().settings; }

void ProjectSettings::Reload() {
    S().loaded = false;
    Current();
}

void ProjectSettings::Override(ProjectSettings settings) {
    // Loading first matters: it records the folder and sets loaded. Otherwise the next access
    // would read the file and overwrite the replacement.
    State& s = Current();
    s.settings = std::move(settings);
    EnsureLayer(s.settings, "Default", true, "project settings");
    EnsureLayer(s.settings, "UI", false, "project settings");
    ++s.generation;
    s.reportedUnknown.clear();
}

namespace SortingLayers {

int IndexOf(const std::string& name) {
    State& s = Current();
    const auto& l = s.settings.sortingLayers;
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i] == name) return static_cast<int>(i);
    // insert reports true just the first time a name is seen, which keeps a lookup made every
    // frame from flooding the log.
    if (s.reportedUnknown.insert(name).second)
        Log::Error("Sorting layer \"" + name + "\" is not in the project settings; drawn as \"Default\"");
    return DefaultIndex();
}

int DefaultIndex() {
    const auto& l = Current().settings.sortingLayers;
    // The search can't miss, because reading and overriding both ensure "Default". With
    // "Background", "Default", "UI" the result is 1.
    return static_cast<int>(std::find(l.begin(), l.end(), "Default") - l.begin());
}

const std::vector<std::string>& Names() { return Current().settings.sortingLayers; }

unsigned Generation() { return Current().generation; }

}  // namespace SortingLayers
}  // namespace dressup
