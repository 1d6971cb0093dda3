// The saves of play, as fast as they come, for the kill test (kill_saves.py):
//   save_burst burst DIR   saves state after state until killed, in turn: a drop onto an outfit
//                          put back on (the outfit, a colouring and a purchase: coins taken and
//                          the item's flag set in one preference commit), the bin (the emptied
//                          outfit), a watched video's reward (coins and their count in one
//                          commit), a chosen background (the scene's preference text), an undo
//                          (an earlier outfit, colouring and background written back) and a
//                          switch of the wardrobe's look (the look left to its file, the choice
//                          committed, the new look copied into the outfit file); and every eighth
//                          state a photo
//   save_burst check DIR   reads everything back as the game does; exit 0 when every file is a
//                          whole state (old or new) and no coin was taken or paid without its
//                          item or video
// Each state's files say which state they are, so a file mixing two states is caught.
// The check settles a look switch cut short first, as the game does before reading an outfit.
#include <algorithm>
#include <cstdio>
#include <string>

#include "camera/BackgroundController.h"
#include "character/JsonData.h"
#include "character/Looks.h"
#include "character/SavedParams.h"
#include "economy/MoneyController.h"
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
constexpr int kReward = 45;
// The kinds of state, in turn: two drops with purchases, the bin with a reward, a background, an
// undo, a look switch.
constexpr int kKinds = 6;
const std::string kBackgroundKey = BackgroundController::SavedKey("Game_Character1");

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

DrawableItemParams Colouring(int n) {
    DrawableItemParams colour;
    colour.activeObjName = n % 2 ? "ImgEditable" : "Img";
    colour.color = {static_cast<float>(n % 251) / 250.0f, 0.5f, 0.25f, 1.0f};
    return colour;
}

// How many of the states before `next` are of the kind.
int StatesOfKind(int next, int kind) { return next / kKinds + (next % kKinds > kind ? 1 : 0); }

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
        switch (n % kKinds) {
            case 0:
            case 1: {
                // A drop onto the outfit put back on: the whole outfit is written again.
                JsonData::Save(OutfitPath(dir), Outfit(n));
                JsonData::Save(ColourPath(dir), Colouring(n));
                // A purchase: the price taken and the flag set land in the same commit.
                Prefs::SetInt("money", Prefs::GetInt("money") - kPrice);
                Prefs::SetInt(Bought(n), 1);
                break;
            }
            case 2:
                // The bin, then a video's reward paid as the wallet pays it.
                JsonData::Save(OutfitPath(dir), CharacterSavedParams{});
                MoneyController::AddMoney(kReward);
                Prefs::SetInt("burstRewards", Prefs::GetInt("burstRewards") + 1);
                break;
            case 3:
                Prefs::SetString(kBackgroundKey, "BG_" + std::to_string(n));
                break;
            case 4:
                // Undo, three times: the background, the bin and the last drop's colouring go back.
                Prefs::SetString(kBackgroundKey, "BG_" + std::to_string(std::max(3, n - 1 - kKinds)));
                JsonData::Save(OutfitPath(dir), Outfit(n - 3));
                JsonData::Save(ColourPath(dir), Colouring(n - 4));
                break;
            default: {
                // A hanger: the look worn is kept, the next one put on.
                const int look = Looks::Chosen("Character1") % Looks::kCount + 1;
                const auto next = Looks::BeginSwitch(OutfitPath(dir), "Character1", Outfit(n), look);
                if (!next) return 1;
                JsonData::Save(OutfitPath(dir), *next);
                Looks::NoteInFile("Character1", look);
                break;
            }
        }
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
    Prefs::Load(dir);
    Looks::Settle(OutfitPath(dir), "Character1");
    for (int look = 1; look <= Looks::kCount; ++look) {
        const std::string file = Looks::LookPath(OutfitPath(dir), look);
        if (!Files::FileExists(file + ".json")) continue;
        const auto kept = JsonData::LoadFile<CharacterSavedParams>(file);
        if (!kept.list_Clothes.empty() && OutfitState(kept) < 0) fail("look " + std::to_string(look) + " is no whole state");
    }
    if (Files::FileExists(OutfitPath(dir) + ".json")) {
        const auto outfit = JsonData::LoadFile<CharacterSavedParams>(OutfitPath(dir));
        // Empty is the bin's state.
        if (!outfit.list_Clothes.empty() && OutfitState(outfit) < 0) fail("the outfit is no whole state");
    }
    if (Files::FileExists(ColourPath(dir) + ".json")) {
        const auto c = JsonData::LoadFile<DrawableItemParams>(ColourPath(dir));
        if (c.activeObjName != "Img" && c.activeObjName != "ImgEditable") fail("the colouring is no whole state");
    }
    const int next = Prefs::GetInt("burstNext", 0);
    int flags = 0, purchases = 0;
    for (int i = 0; i < next + 4; ++i) flags += Prefs::GetInt(Bought(i), 0);
    purchases = StatesOfKind(next, 0) + StatesOfKind(next, 1);
    const int rewards = Prefs::GetInt("burstRewards", 0);
    if (next > 0 && Prefs::GetInt("money") + flags * kPrice - rewards * kReward != kStartCoins)
        fail("coins " + std::to_string(Prefs::GetInt("money")) + " with " + std::to_string(flags) + " items bought and " +
             std::to_string(rewards) + " videos paid");
    if (flags != purchases) fail(std::to_string(flags) + " items bought in " + std::to_string(purchases) + " purchases");
    if (rewards != StatesOfKind(next, 2)) fail(std::to_string(rewards) + " videos paid in " + std::to_string(next) + " states");
    const std::string background = Prefs::GetString(kBackgroundKey);
    // A background state's own, or the one an undo went back to (that of the round before).
    if (next > 3 && (background.rfind("BG_", 0) != 0 || std::atoi(background.c_str() + 3) % kKinds != 3))
        fail("the chosen background is \"" + background + "\"");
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
