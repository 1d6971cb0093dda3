// The saves of play, as fast as they come, for the kill test (kill_saves.py):
//   save_burst burst DIR   saves state after state until killed: the outfit, a colouring and a
//                          purchase (coins taken and the item's flag set in one preference commit),
//                          and every eighth state a photo
//   save_burst check DIR   reads everything back as the game does; exit 0 when every file is a
//                          whole state (old or new) and no coin was taken without its item
// Each state's files say which state they are, so a file mixing two states is caught.
#include <algorithm>
#include <cstdio>
#include <string>

#include "character/JsonData.h"
#include "character/SavedParams.h"
#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/ImageFile.h"
#include "platform/data/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "ui/PhotoAlbum.h"

using namespace dressup;

namespace {

constexpr int kStartCoins = 1000000;
constexpr int kPrice = 3;

std::string OutfitPath(const std::string& dir) { return dir + "/Characters/Character1"; }
std::string ColourPath(const std::string& dir) { return dir + "/Game_Character1/Body/Body_2"; }

// State n: n % 7 + 1 worn items all named after n; the colour's red channel is n % 251 / 250.
CharacterSavedParams Outfit(int n) {
    CharacterSavedParams p;
    for (int k = 0; k <= n % 7; ++k) p.list_Clothes.push_back({"State" + std::to_string(n) + "_" + std::to_string(k)});
    return p;
}

// The state an outfit is, or -1 when it is no whole state.
int OutfitState(const CharacterSavedParams& p) {
    if (p.list_Clothes.empty()) return -1;
    const std::string& first = p.list_Clothes[0].clothName;
    const auto cut = first.find('_');
    if (first.rfind("State", 0) != 0 || cut == std::string::npos) return -1;
    const int n = std::atoi(first.substr(5, cut - 5).c_str());
    return Outfit(n).list_Clothes.size() == p.list_Clothes.size() &&
                   ToJsonText(Outfit(n)) == ToJsonText(p)
               ? n
               : -1;
}

std::string Bought(int n) { return "Game_Character1Item_" + std::to_string(n); }

int Burst(const std::string& dir) {
    DataFolder::SetOverride(dir);
    Prefs::Load(dir);
    int n = Prefs::GetInt("burstNext", 0);
    if (!Prefs::HasKey("money")) Prefs::SetInt("money", kStartCoins);
    // Photos as the camera saves them, of a small screen painted in the state's grey.
    Screen::SetSize(160, 90);
    int grey = 0;
    Picture::SetPainter([&grey](const DrawList&, int w, int h, std::vector<std::uint8_t>& rgba) {
        rgba.assign(static_cast<std::size_t>(w) * h * 4, static_cast<std::uint8_t>(grey));
        return true;
    });
    for (;; ++n) {
        grey = n % 251;
        if (n % 8 == 0 && PhotoAlbum::Take("Character1").empty()) return 1;
        JsonData::Save(OutfitPath(dir), Outfit(n));
        DrawableItemParams colour;
        colour.activeObjName = n % 2 ? "ImgEditable" : "Img";
        colour.color = {static_cast<float>(n % 251) / 250.0f, 0.5f, 0.25f, 1.0f};
        JsonData::Save(ColourPath(dir), colour);
        // A purchase: the price taken and the flag set land in the same commit.
        Prefs::SetInt("money", Prefs::GetInt("money") - kPrice);
        Prefs::SetInt(Bought(n), 1);
        Prefs::SetInt("burstNext", n + 1);
        Prefs::SetString("languageManual", n % 2 ? "English" : "Russian");
        if (!Prefs::Commit()) return 1;
    }
}

int Check(const std::string& dir) {
    DataFolder::SetOverride(dir);
    int bad = 0;
    auto fail = [&](const std::string& what) {
        std::fprintf(stderr, "check: %s\n", what.c_str());
        ++bad;
    };
    std::string error;
    if (Files::FileExists(OutfitPath(dir) + ".json") &&
        OutfitState(JsonData::LoadFile<CharacterSavedParams>(OutfitPath(dir))) < 0)
        fail("the outfit is no whole state");
    if (Files::FileExists(ColourPath(dir) + ".json")) {
        const auto c = JsonData::LoadFile<DrawableItemParams>(ColourPath(dir));
        if (c.activeObjName != "Img" && c.activeObjName != "ImgEditable") fail("the colouring is no whole state");
    }
    Prefs::Load(dir);
    const int next = Prefs::GetInt("burstNext", 0);
    int flags = 0;
    for (int i = 0; i < next + 2; ++i) flags += Prefs::GetInt(Bought(i), 0);
    if (next > 0 && Prefs::GetInt("money") + flags * kPrice != kStartCoins)
        fail("coins " + std::to_string(Prefs::GetInt("money")) + " with " + std::to_string(flags) + " items bought");
    if (flags != next) fail(std::to_string(flags) + " items bought in " + std::to_string(next) + " purchases");
    for (const char* f : {"/prefs.json.corrupt", "/Characters/Character1.json.corrupt",
                          "/Game_Character1/Body/Body_2.json.corrupt"})
        if (Files::FileExists(dir + f)) fail(std::string(f) + " was set aside: a save was torn");
    // Every photo there is whole: it decodes to the one grey it was painted in.
    for (const std::string& photo : PhotoAlbum::Latest("Character1", 1 << 20)) {
        const auto bytes = Files::ReadAllBytes(photo);
        const Image image = bytes ? DecodePng(*bytes) : Image{};
        if (!image.ok() || image.rgba.empty() ||
            std::count(image.rgba.begin(), image.rgba.end(), image.rgba[0]) != static_cast<long>(image.rgba.size()))
            fail(photo + " is no whole photo");
    }
    if (Log::Count(LogLevel::Error, "") > 0) fail("the game logged an error reading the files back");
    Prefs::Reset();
    std::printf("%d\n", next);
    return bad ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string mode = argv[1], dir = argv[2];
    if (mode == "burst") return Burst(dir);
    if (mode == "check") return Check(dir);
    return 2;
}
