#include "ui/PhotoAlbum.h"

#include <algorithm>
#include <ctime>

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

// "_2" sorts after the plain name ('.' < '_'), so a name's own order is the time order as long
// as one second holds fewer than ten photos; the number itself decides past that.
int SuffixNumber(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t bar = name.rfind('_', dot);
    if (bar == std::string::npos || dot == std::string::npos || dot - bar > 4) return 1;
    const std::string digits = name.substr(bar + 1, dot - bar - 1);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 1;
    return std::stoi(digits);
}

}  // namespace

std::string FreeName(const std::string& folder, const std::string& character, const std::string& stamp) {
    const std::string base = character + "_" + stamp;
    std::string name = base + ".png";
    for (int n = 2; Files::FileExists(Files::Combine(folder, name)); ++n) name = base + "_" + std::to_string(n) + ".png";
    return name;
}

std::string Take(const std::string& character) {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (!Picture::WorldWithout(kInterfaceLayer, rgba, width, height)) return {};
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
    const std::string path = Files::Combine(folder, FreeName(folder, character, NowStamp()));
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
        if (name.compare(0, prefix.size(), prefix) == 0 && EndsWith(name, ".png")) out.push_back(path);
    }
    std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        const std::string sa = Files::FileNameOf(a), sb = Files::FileNameOf(b);
        // The stamp (up to the suffix) first, then the suffix's number.
        const std::string ka = sa.substr(0, std::min(sa.find('.'), sa.size())), kb = sb.substr(0, std::min(sb.find('.'), sb.size()));
        const int na = SuffixNumber(sa), nb = SuffixNumber(sb);
        const std::string ba = na > 1 ? ka.substr(0, ka.rfind('_')) : ka, bb = nb > 1 ? kb.substr(0, kb.rfind('_')) : kb;
        if (ba != bb) return ba > bb;
        return na > nb;
    });
    if (static_cast<int>(out.size()) > count) out.resize(static_cast<std::size_t>(std::max(count, 0)));
    return out;
}

}  // namespace PhotoAlbum
