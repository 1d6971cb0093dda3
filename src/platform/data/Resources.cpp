#include "platform/data/Resources.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace dressup {
namespace fs = std::filesystem;
namespace {

// Where the program's assets are: set once at start-up (or by a test's fixture), it outlives
// engines.
std::string& AssetsSlot() {
    static std::string assets = "assets";
    return assets;
}

// What this run loaded: freed with the engine, after every object that points into it.
struct Cache {
    // (type, path) -> object; a failed load is cached as null so it is reported once.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> objects;
    // Reverse index for PathOf, keyed by the address of an object held in the map above. The two
    // are cleared together, because a freed address could be reused by another object.
    std::map<const void*, std::string> paths;
};

Cache& C() { return Engine::ModuleState<Cache>(); }

bool ReadFile(const fs::path& p, std::vector<unsigned char>& out) {
    std::ifstream in(p, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    // A 32-bit build (the web) cannot hold more than its streamsize in one read.
    if (size < 0 || size > static_cast<std::streamoff>(std::numeric_limits<std::streamsize>::max())) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    // One read: start-up loads every sprite and clip, and byte-wise copying dominated it.
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
    return static_cast<std::streamoff>(in.gcount()) == size;
}

std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Resource paths come from scene data; they must stay inside the resources folder.
bool SafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    // Checks whole parts between slashes, so "a/../b" is refused while "a..b" passes. The <= lets
    // a trailing slash end on an empty last part.
    while (start <= path.size()) {
        const auto end = path.find('/', start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

// Pictures the native asset build converts beside their PNGs (QOI decodes many times faster,
// and start-up decodes every picture); a loader of the source extension gets the copy instead.
// The web build downloads the PNGs only.
struct ConvertedCopy {
    const char* copy;
    const char* source;
};
#ifdef __EMSCRIPTEN__
constexpr std::array<ConvertedCopy, 0> kConvertedCopies{};
#else
constexpr std::array<ConvertedCopy, 1> kConvertedCopies{{{".qoi", ".png"}}};
#endif

// The extensions to look for, in order: each converted copy before its source.
std::vector<std::string> Candidates(const std::vector<std::string>& extensions) {
    // With the native table, {".png", ".jpg"} becomes {".qoi", ".png", ".jpg"}; with the empty web
    // table the list comes out unchanged.
    std::vector<std::string> out;
    for (const std::string& ext : extensions) {
        for (const ConvertedCopy& c : kConvertedCopies)
            if (ext == c.source) out.emplace_back(c.copy);
        out.push_back(ext);
    }
    return out;
}

// The source a copy was converted from, when `ext` is a copy's and that source is there and
// newer: an edited picture must not hide behind its stale copy.
std::optional<fs::path> NewerSource(const fs::path& copy, const std::string& ext) {
    for (const ConvertedCopy& c : kConvertedCopies) {
        if (ext != c.copy) continue;
        fs::path source = copy;
        source.replace_extension(c.source);
        std::error_code ec1, ec2;
        const auto copyTime = fs::last_write_time(copy, ec1);
        const auto sourceTime = fs::last_write_time(source, ec2);
        // A missing source sets ec2, so the copy stands on its own. Equal times also keep the
        // copy.
        if (!ec1 && !ec2 && sourceTime > copyTime) return source;
    }
    return std::nullopt;
}

}  // namespace

void Resources::SetAssetsFolder(const std::string& folder) {
    if (AssetsSlot() == folder) return;
    // What was loaded from the old folder is not what the new one holds.
    Clear();
    AssetsSlot() = folder;
}
const std::string& Resources::AssetsFolder() { return AssetsSlot(); }
std::string Resources::ResourcesFolder() { return AssetsSlot() + "/Resources"; }

// A function-local static is built on first use, so registration works even during static
// initialisation of another source file.
std::map<std::type_index, Resources::Entry>& Resources::Registry() {
    static std::map<std::type_index, Entry> r;
    return r;
}

const void* Resources::LoadErased(std::type_index type, const std::string& path, bool logMissing) {
    Cache& c = C();
    const auto key = std::make_pair(type, path);
    if (auto it = c.objects.find(key); it != c.objects.end()) return it->second.get();
    auto reg = Registry().find(type);
    // Not cached, unlike the failures below, so the same path can load once a loader has been
    // registered.
    if (reg == Registry().end()) {
        Log::Error("Resources: no loader for the type asked for at \"" + path + "\"");
        return nullptr;
    }
    if (!SafePath(path)) {
        Log::Error("Resources: \"" + path + "\" is not a resource path inside the resources folder");
        c.objects[key] = nullptr;
        return nullptr;
    }
    for (const std::string& ext : Candidates(reg->second.extensions)) {
        // The extension is appended, not replaced, so a dot in the resource name survives: "v1.2"
        // becomes "v1.2.png".
        const fs::path file = fs::path(ResourcesFolder()) / (path + ext);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        if (const auto source = NewerSource(file, ext)) {
            Log::Error("Resources: " + file.string() + " is older than " + source->filename().string() +
                       "; that one is used (tools/images/qoi_copies writes the copy again)");
            // Moves on to the next candidate; Candidates puts the source straight after its copy,
            // so the newer picture is the next one tried.
            continue;
        }
        ResourceFile f{path, file.string(), NameOf(path), {}};
        if (!ReadFile(file, f.bytes)) {
            Log::Error("Resources: could not read \"" + f.filePath + "\"");
            c.objects[key] = nullptr;
            return nullptr;
        }
        std::shared_ptr<void> obj = reg->second.load(f);  // loaders log their own errors
        // The first readable file decides: when its loader returns null, that null is cached and
        // no further extension is tried.
        c.objects[key] = obj;
        if (obj) c.paths[obj.get()] = path;
        return obj.get();
    }
    if (logMissing) Log::Error("Resources: nothing at \"" + path + "\" (looked under " + ResourcesFolder() + ")");
    c.objects[key] = nullptr;
    return nullptr;
}

std::vector<std::string> Resources::ListErased(std::type_index type, const std::string& folder) {
    std::vector<std::string> out;
    auto reg = Registry().find(type);
    if (reg == Registry().end() || (!folder.empty() && !SafePath(folder))) return out;
    const fs::path dir = fs::path(ResourcesFolder()) / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    // Stepped with an error code: a range-for's step throws when a listing fails midway.
    for (fs::directory_iterator it(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        const std::string file = it->path().filename().string();
        for (const std::string& ext : Candidates(reg->second.extensions)) {
            if (file.size() > ext.size() && file.compare(file.size() - ext.size(), ext.size(), ext) == 0) {
                const std::string stem = file.substr(0, file.size() - ext.size());
                out.push_back(folder.empty() ? stem : folder + "/" + stem);
                break;
            }
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Results follow the sorted path order. Failed loads are left out, so the list can be shorter than
// the one from ListErased.
std::vector<const void*> Resources::LoadAllErased(std::type_index type, const std::string& folder) {
    std::vector<const void*> out;
    for (const std::string& p : ListErased(type, folder))
        if (const void* o = LoadErased(type, p, true)) out.push_back(o);
    return out;
}

// Gives an empty string for null or for an object this cache did not load.
std::string Resources::PathOf(const void* object) {
    auto it = C().paths.find(object);
    return it == C().paths.end() ? std::string() : it->second;
}

void Resources::Clear() {
    C().objects.clear();
    C().paths.clear();
}

void RegisterDataResources() {
    // When both "a.txt" and "a.xml" exist, the .txt file is the one loaded. Bytes become text
    // unchanged, with no line-ending or encoding conversion.
    Resources::RegisterLoader<TextAsset>({".txt", ".xml"}, [](const ResourceFile& f) {
        auto t = std::make_unique<TextAsset>();
        t->name = f.name;
        t->text.assign(f.bytes.begin(), f.bytes.end());
        return t;
    });
}

}  // namespace dressup
