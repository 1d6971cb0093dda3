/*
 * Checks the game's data by building it without running it, and gathers one text line per problem.
 * Scenes of the build list come first, then every template folder, and last the resources, sounds
 * and texts that code asks for by name. Problems arrive in two ways: the checks add some directly,
 * and an ErrorCollector picks up error lines logged while scenes and templates are built. The
 * scene pass also collects the character names that the later clothes check needs, so the order of
 * the passes matters.
 */
#include "app/Validate.h"

#include <pugixml.hpp>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/Resources.h"
#include "platform/data/Xml.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneData.h"
#include "platform/scene/SceneManager.h"

namespace dressup {
namespace {

// What the game's code asks for by name rather than through scene data: a missing one only shows
// when that moment of play comes, so it is checked here.
const char* const kTemplates[] = {"Effects/2D_ItemDrop_01", "Effects/2D_PickItem_02", "Effects/EffectsFireworks",
                                  "FingerTutorial/Prefabs/Finger"};
const char* const kMaterials[] = {"SpriteMask/MaskSprite_BASE", "SpriteMask/MaskSprite_CHILD",
                                  "SpriteMask/DefaultShaaderMat"};
// Clips looked up by bare name. The folder is left out because hasClip tries each entry of
// kSoundFolders.
const char* const kSounds[] = {"btn_1", "wear", "drag_Start", "panel_Appear", "purchase_2",
                               "music_Fantasyland", "music_Rainbow_Forest", "music_Summer_Shower"};
// Highest number of the coin clips, counted from 1: the names checked run from Coin_1 to Coin_13
// without leading zeros.
constexpr int kCoinSounds = 13;
const char* const kLanguages[] = {"English", "Russian", "Spanish", "Portuguese"};
const char* const kTextKeys[] = {"loading", "need_Level", "Notenoughcoins", "WatchvideoADtoget", "coins",
                                 "coins_one", "coins_few", "coins_many"};
// The same two folders that AudioController loads its clips from. If those constants change, this
// list must follow, or the check looks in places the game does not use.
const char* const kSoundFolders[] = {"Sounds/Multilanguage/Russian", "Sounds/NonLanguage"};

// Collects the error lines written while it lives.
class ErrorCollector {
public:
    // The sink keeps a reference to the given list, so the list must outlive the collector. The
    // skipped prefix avoids reporting one missing resource twice.
    explicit ErrorCollector(std::vector<std::string>& out)
        : token_(Log::AddSink([&out](const LogLine& l) {
              // The loader names the file and object of a missing resource in its own line.
              if (l.level == LogLevel::Error && l.text.rfind("Resources: nothing at", 0) != 0) out.push_back(l.text);
          })) {}
    ~ErrorCollector() { Log::RemoveSink(token_); }
    ErrorCollector(const ErrorCollector&) = delete;
    ErrorCollector& operator=(const ErrorCollector&) = delete;

private:
    int token_;
};

// Builds the entries with their roots inactive: every field is read and every reference and
// resource resolved, but no component's hooks run. The objects are destroyed again at once.
void BuildInert(Json entries, const std::string& label) {
    // The entries came in by value, so switching the roots off changes this copy and leaves the
    // caller's document as it was read.
    for (Json& e : entries)
        if (e.is_object()) e["active"] = false;
    Engine& engine = Engine::Get();
    for (SceneObject* root : BuildObjects(entries, label, nullptr, &engine.activeScene())) engine.Destroy(root);
}

// One of the three keys is enough. An object with none of them, such as one holding just a name,
// is passed over without a problem line.
bool LooksLikeTemplate(const Json& doc) {
    return doc.is_object() && (doc.contains("components") || doc.contains("children") || doc.contains("template"));
}

// Each scene file is read, parsed and checked for shape before it is built. A failure at one step
// adds a line and moves on to the next scene, so one broken file does not hide problems in the
// others.
void ValidateScenes(std::vector<std::string>& problems, std::vector<std::string>& characters) {
    SceneManager::ReadBuildList();
    if (SceneManager::buildList().empty()) problems.push_back("scenes/build.json: no scene is listed");
    for (const std::string& name : SceneManager::buildList()) {
        const std::string file = Files::Combine(Files::Combine(Resources::AssetsFolder(), "scenes"), name + ".json");
        auto text = Files::ReadAllText(file);
        if (!text) {
            problems.push_back("scenes/" + name + ".json: the scene of the build list cannot be read");
            continue;
        }
        Json doc;
        std::string error;
        if (!ParseJson(*text, doc, error)) {
            problems.push_back("scenes/" + name + ".json: not valid JSON (" + error + ")");
            continue;
        }
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
            problems.push_back("scenes/" + name + ".json: not a scene file (expected {\"objects\": [...]})");
            continue;
        }
        // The character components name the clothes folder by their object's name.
        std::vector<const Json*> stack;
        // Walks the object tree with a stack of pointers into doc instead of recursion, so doc
        // must not change until the loop ends. Names are not made unique: two Character objects of
        // one name lead to two clothes checks.
        for (const Json& o : doc["objects"]) stack.push_back(&o);
        while (!stack.empty()) {
            const Json& o = *stack.back();
            stack.pop_back();
            if (!o.is_object()) continue;
            if (auto c = o.find("components"); c != o.end() && c->is_array())
                for (const Json& cj : *c)
                    if (cj.is_object() && cj.value("type", "") == "Character" && o.contains("name") &&
                        o["name"].is_string())
                        characters.push_back(o["name"].get<std::string>());
            if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
                for (const Json& k : *ch) stack.push_back(&k);
        }
        BuildInert(doc["objects"], "Scene " + name);
    }
}

void ValidateTemplates(const std::string& folder, const std::string& resourcePath) {
    if (auto files = Files::ListFiles(folder)) {
        for (const std::string& f : *files) {
            const std::string name = Files::FileNameOf(f);
            const bool json = name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0;
            // Animation files end in .json too, so they need this second test: walk.anim.json
            // passes the first and is then left out, while walk.json goes on.
            const bool anim = name.size() > 10 && name.compare(name.size() - 10, 10, ".anim.json") == 0;
            if (!json || anim) continue;
            auto text = Files::ReadAllText(f);
            if (!text) continue;
            Json doc;
            std::string error;
            if (!ParseJson(*text, doc, error)) {
                // This function has no problem list of its own. The line reaches the result
                // through the ErrorCollector that ValidateGameData keeps alive around the call.
                Log::Error("Template " + Files::Combine(resourcePath, name) + ": the file is not valid JSON (" + error + ")");
                continue;
            }
            if (!LooksLikeTemplate(doc)) continue;  // sprite notes and manifests are JSON too
            // BuildInert takes a list of roots, so the single template is wrapped in an array.
            // Cutting five characters turns 2D_ItemDrop_01.json into 2D_ItemDrop_01 for the label.
            BuildInert(Json::array({doc}), "Template " + Files::Combine(resourcePath, name.substr(0, name.size() - 5)));
        }
    }
    // Goes down with the disk folder and the resource path side by side, so labels show the path
    // below the resources root, which starts out empty.
    if (auto folders = Files::ListFolders(folder))
        for (const std::string& sub : *folders) ValidateTemplates(sub, Files::Combine(resourcePath, Files::FileNameOf(sub)));
}

void ValidateNamedResources(std::vector<std::string>& problems, const std::vector<std::string>& characters) {
    for (const char* t : kTemplates)
        if (!Resources::TryLoad<Template>(t)) problems.push_back(std::string("resource ") + t + ": missing template");
    for (const char* m : kMaterials)
        if (!Resources::TryLoad<Material>(m)) problems.push_back(std::string("resource ") + m + ": missing material");
    for (const std::string& c : characters)
        if (Resources::List<Template>("Clothes/" + c).empty())
            problems.push_back("resource Clothes/" + c + ": no clothes templates for the character " + c);

    // A clip in either folder counts, so a problem is reported when both lookups fail.
    auto hasClip = [](const std::string& clip) {
        for (const char* folder : kSoundFolders)
            if (Resources::TryLoad<AudioClip>(std::string(folder) + "/" + clip)) return true;
        return false;
    };
    std::vector<std::string> sounds(std::begin(kSounds), std::end(kSounds));
    for (int i = 1; i <= kCoinSounds; ++i) sounds.push_back("Coin_" + std::to_string(i));
    for (const std::string& s : sounds)
        if (!hasClip(s)) problems.push_back("sound " + s + ": no clip of that name under Sounds/");

    for (const char* lang : kLanguages) {
        const std::string path = std::string("Texts/") + lang;
        const TextAsset* asset = Resources::TryLoad<TextAsset>(path);
        if (!asset) {
            problems.push_back("resource " + path + ": missing text asset");
            continue;
        }
        std::string_view body = asset->text;
        // Drops the three-byte UTF-8 byte order mark before parsing. The body is a view, so the
        // loaded asset keeps its text unchanged.
        if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
        pugi::xml_document doc;
        std::string error;
        if (!ParseXml(body, doc, error)) {
            problems.push_back("resource " + path + ": " + error);
            continue;
        }
        for (const char* key : kTextKeys)
            if (!doc.child("Texts").find_node([key](pugi::xml_node n) {
                    // find_node searches the whole subtree, so a text element counts at any depth
                    // below Texts. Without a Texts root nothing is found and each of the eight
                    // keys is reported for that language.
                    return std::string_view(n.name()) == "text" && std::string_view(n.attribute("key").value()) == key;
                }))
                problems.push_back("resource " + path + ": no text for the key \"" + key + "\"");
    }
}

}  // namespace

std::vector<std::string> ValidateGameData() {
    std::vector<std::string> problems;
    std::vector<std::string> characters;
    {
        // The inner block ends the collector before the named checks start. Those add their own
        // lines, and errors logged during their lookups stay out of the result.
        ErrorCollector collect(problems);
        ValidateScenes(problems, characters);
        ValidateTemplates(Resources::ResourcesFolder(), "");
    }
    ValidateNamedResources(problems, characters);
    return problems;
}

}  // namespace dressup
