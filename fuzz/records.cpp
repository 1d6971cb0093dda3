// The saved records (an outfit, an item's colouring): any file text reads without a crash, and
// whatever was read writes out as a file that reads back to the same record. Any one value
// among good ones, damaged or not, costs no other member.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "character/JsonData.h"
#include "character/SavedParams.h"
#include "platform/data/Json.h"

using namespace dressup;

namespace {

template <class T>
void CheckRoundTrip(std::string_view text, const char* what) {
    T first;
    JsonReadContext ctx;
    FromJsonText(text, first, ctx);
    const std::string written = ToJsonText(first);
    T second;
    JsonReadContext again;
    if (!FromJsonText(written, second, again))
        fuzz::Fail(std::string(what) + ": the written record does not read back: " + again.Describe());
    if (ToJsonText(second) != written) fuzz::Fail(std::string(what) + ": the record changed on the way through a file");
}

// Through the store itself: the file is read, kept aside when broken, saved and read again.
template <class T>
void CheckStore(std::string_view text, const std::string& folder, const char* name) {
    fuzz::WriteRaw(folder + "/" + name + ".json", text);
    const T loaded = JsonData::LoadFile<T>(folder, name);
    if (!JsonData::Save(folder, name, loaded)) fuzz::Fail(std::string(name) + ": the record could not be saved");
    const T reloaded = JsonData::LoadFile<T>(folder, name);
    if (ToJsonText(reloaded) != ToJsonText(loaded)) fuzz::Fail(std::string(name) + ": the saved record reads back different");
}

// The input as one value among good ones in each record's file: the good ones read back.
void CheckOneValueAmongGood(std::string_view input, const std::string& folder) {
    const std::string value = fuzz::AsOneValue(input);
    fuzz::WriteRaw(folder + "/Outfit.json", R"({"list_Clothes": [{"clothName": "Body_1"}, {"clothName": )" + value +
                                                R"(}, {"clothName": "Pants_1"}]})");
    const auto outfit = JsonData::LoadFile<CharacterSavedParams>(folder, "Outfit");
    const auto& worn = outfit.list_Clothes;
    if (worn.size() < 2 || worn.front().clothName != "Body_1" || worn.back().clothName != "Pants_1")
        fuzz::Fail("outfit: one value lost the others: " + value.substr(0, 200));
    fuzz::WriteRaw(folder + "/Colouring.json",
                   R"({"activeObjName": "ImgEditable", "color": {"r": 1, "g": )" + value + R"(, "b": 0, "a": 1}})");
    const auto colouring = JsonData::LoadFile<DrawableItemParams>(folder, "Colouring");
    if (colouring.activeObjName != "ImgEditable" || colouring.color.r != 1 || colouring.color.b != 0 ||
        colouring.color.a != 1)
        fuzz::Fail("colouring: one value lost the others: " + value.substr(0, 200));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string_view text = fuzz::AsText(data, size);
    CheckRoundTrip<CharacterSavedParams>(text, "outfit");
    CheckRoundTrip<DrawableItemParams>(text, "colouring");
    static const std::string folder = fuzz::SubFolder("records");
    CheckOneValueAmongGood(text, folder);
    fuzz::EmptyFolder(folder);
    // The store adds only file handling around the same parse: one input in eight (chosen by its
    // bytes, so a run repeats) goes through it, which keeps the fuzzer fast on the parsing.
    if (std::hash<std::string_view>{}(text) % 8 == 0) {
        CheckStore<CharacterSavedParams>(text, folder, "Character1");
        CheckStore<DrawableItemParams>(text, folder, "Drawable");
        fuzz::EmptyFolder(folder);
    }
    return 0;
}
