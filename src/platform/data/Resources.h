// Resources: objects loaded by resource path from the packaged resources (assets/Resources/).
//
// A resource path has no extension ("Sounds/NonLanguage/btn_1"); each resource type registers
// the file extensions it loads from and a loader. Natively a picture's QOI copy (written by the
// asset build beside its PNG) is loaded in the PNG's place, unless the PNG is newer. Loaded
// objects are cached for the run and handed out as const pointers that stay valid until the
// engine is reset, the assets folder changes or Resources::Clear() (a test that rewrote a file).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace dressup {

// What a loader gets: where the file is and its bytes.
struct ResourceFile {
    std::string resourcePath;  // "Sounds/NonLanguage/btn_1"
    std::string filePath;      // full path on disk
    std::string name;          // last part of the resource path ("btn_1")
    std::vector<unsigned char> bytes;
};

// A text asset (.txt, .xml): the raw text, byte-order mark included.
struct TextAsset {
    std::string name;
    std::string text;
};

class Resources {
public:
    // The folder that holds assets/Resources (the assets folder); set once at start-up.
    static void SetAssetsFolder(const std::string& folder);
    static const std::string& AssetsFolder();
    static std::string ResourcesFolder();

    template <class T>
    using Loader = std::function<std::unique_ptr<T>(const ResourceFile&)>;

    // Registers the loader of a type; extensions with the dot, in order of preference.
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
        Registry()[std::type_index(typeid(T))] = {
            std::move(extensions),
            [loader = std::move(loader)](const ResourceFile& f) -> std::shared_ptr<void> {
                std::unique_ptr<T> obj = loader(f);
                return std::shared_ptr<void>(std::move(obj));
            }};
    }

    // The object at `path`, loaded on first use; nullptr (and one error line) when missing or bad.
    template <class T>
    static const T* Load(const std::string& path) {
        return static_cast<const T*>(LoadErased(std::type_index(typeid(T)), path, true));
    }
    // Like Load, but a missing file is not an error (nullptr, no log line).
    template <class T>
    static const T* TryLoad(const std::string& path) {
        return static_cast<const T*>(LoadErased(std::type_index(typeid(T)), path, false));
    }
    // Every object of type T directly in the folder `path`, in file-name order.
    template <class T>
    static std::vector<const T*> LoadAll(const std::string& folder) {
        std::vector<const T*> out;
        for (const void* p : LoadAllErased(std::type_index(typeid(T)), folder)) out.push_back(static_cast<const T*>(p));
        return out;
    }
    // Resource paths (no extension) of the files in `folder` that type T can load.
    template <class T>
    static std::vector<std::string> List(const std::string& folder) {
        return ListErased(std::type_index(typeid(T)), folder);
    }

    // The resource path an object was loaded from (empty for objects not from Resources).
    static std::string PathOf(const void* object);
    // Drops the cache (tests). Pointers handed out before are invalid afterwards.
    static void Clear();

private:
    struct Entry {
        std::vector<std::string> extensions;
        std::function<std::shared_ptr<void>(const ResourceFile&)> load;
    };
    static std::map<std::type_index, Entry>& Registry();
    static const void* LoadErased(std::type_index type, const std::string& path, bool logMissing);
    static std::vector<const void*> LoadAllErased(std::type_index type, const std::string& folder);
    static std::vector<std::string> ListErased(std::type_index type, const std::string& folder);
};

// Registers the loaders of the engine's data-level resource types (text assets).
void RegisterDataResources();

}  // namespace dressup
