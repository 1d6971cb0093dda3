/*
 * Saves a character's photo as a PNG and finds the photos already saved. Take gets the picture,
 * encodes it and makes the folder before it picks a free name and writes, so a failure at an
 * earlier step writes no photo. Latest reads the same folder back. The file name is all that links
 * the two: FreeName builds it and TimeKey takes it apart, so a change to the naming has to be made
 * in both.
 */
#include "ui/PhotoAlbum.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/ImageFile.h"
#include "platform/render/Picture.h"

using namespace dressup;

namespace PhotoAlbum {
namespace {

std::string NowStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%d_%H-%M-%S", &local);
    return out;
}

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A photo's place in time: its stamp, then its number within that second (1 for the first, so
// "_10" comes after "_9" and "_2" after the plain name).
std::pair<std::string, int> TimeKey(const std::string& path) {
    // With stem "Ann_2024-05-01_10-20-30_2" the tail is "2", which gives
    // {"Ann_2024-05-01_10-20-30", 2}. Without the suffix the tail is "10-20-30", so the whole stem
    // is kept with number 1 and both photos share the same first part.
    const std::string name = Files::FileNameOf(path);
    // The fixed cut of four characters relies on Latest having kept only names that end in ".png".
    const std::string stem = name.substr(0, name.size() - 4);  // without ".png"
    const std::size_t bar = stem.rfind('_');
    const std::string tail = bar == std::string::npos ? std::string() : stem.substr(bar + 1);
    // The limit of four digits also keeps std::stoi within range.
    if (tail.empty() || tail.size() > 4 || !std::all_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {stem, 1};  // the time's own "HH-MM-SS" is not a number
    return {stem.substr(0, bar), std::stoi(tail)};
}

}  // namespace

std::string FreeName(const std::string& folder, const std::string& character, const std::string& stamp) {
    const std::string base = character + "_" + stamp;
    std::string name = base + ".png";
    // The plain name counts as the first, so numbering starts at 2. If the plain name and "_2" are
    // taken, the loop ends with "_3".
    for (int n = 2; Files::FileExists(Files::Combine(folder, name)); ++n) name = base + "_" + std::to_string(n) + ".png";
    return name;
}

std::string Take(const std::string& character) {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (!Picture::WorldWithout(kFirstLayerLeftOut, rgba, width, height)) return {};
    std::string error;
    const std::vector<std::uint8_t> png = EncodePng(rgba.data(), width, height, error);
    if (png.empty()) {
        Log::Error("Photo: the picture could not be encoded (" + error + "); nothing was saved");
        return {};
    }
    const std::string folder = Files::Combine(DataFolder::Path(), kFolder);
    if (!Files::CreateFolder(folder)) {
        Log::Error("Photo: the folder " + folder + " cannot be made; nothing was saved");
        return {};
    }
    std::string path = Files::Combine(folder, FreeName(folder, character, NowStamp()));
    if (!Files::WriteAllBytes(path, png)) return {};  // the write logs its own line
    Log::Info("Photo saved: " + path);
    return path;
}

std::vector<std::string> Latest(const std::string& character, int count) {
    std::vector<std::string> out;
    const auto files = Files::ListFiles(Files::Combine(DataFolder::Path(), kFolder));
    if (!files) return out;
    const std::string prefix = character + "_";
    for (const std::string& path : *files) {
        const std::string name = Files::FileNameOf(path);
        // The underscore in the prefix keeps "Ann" from matching a file of "Anna".
        if (name.compare(0, prefix.size(), prefix) == 0 && EndsWith(name, ".png")) out.push_back(path);
    }
    // Greater-than puts the newest first. The stamp's zero-padded fields, largest unit first, make
    // text order the same as time order.
    std::stable_sort(out.begin(), out.end(),
                     [](const std::string& a, const std::string& b) { return TimeKey(a) > TimeKey(b); });
    // The clamp keeps a negative count from turning into a huge size; zero or less gives an empty
    // list.
    if (static_cast<int>(out.size()) > count) out.resize(static_cast<std::size_t>(std::max(count, 0)));
    return out;
}

}  // namespace PhotoAlbum
