/*
 * Keeps a character's outfit as an ordered list of worn items and checks how drops, removals,
 * saving and loading change it. Drops reach the character as events of the drag classes, either
 * from a simulated drag with Press, DragTo and Release or sent by hand through Announce. Save
 * writes the names of the worn items to a JSON file in the test's data folder. Load puts copies on
 * the slots for show but leaves the list empty, so saving straight after loading writes an empty
 * outfit. In the tests that drag, items get their target slots before Configure is called.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "character/Character.h"
#include "character/DecorItem.h"
#include "character/JsonData.h"
#include "character/SavedParams.h"
#include "draggame/DragTestSupport.h"
#include "platform/data/Files.h"
#include "toolkit/Helpers.h"

using namespace dressup;
using namespace dressup::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

namespace {

// A character "Character1" (the name of the packaged clothes folder) at the centre with one slot
// per kind, and items built like the scenes' items: a draggable side, then its DecorItem.
class CharacterTest : public DragTest {
protected:
    void SetUp() override {
        DragTest::SetUp();
        SceneObject& c = engine().CreateObject("Character1");
        character = &c.AddComponent<Character>();
    }
    // The slot hangs below the character and is named after its kind, which is how the load test
    // finds it again. The suffix keeps two slots of one kind apart by name.
    DragGame_Parent& Slot(DecType type, Vector2 at, const std::string& suffix = "") {
        SceneObject& o = engine().CreateObject("Slot_" + DecTypeName(type) + suffix, &character->transform());
        o.transform().SetPosition(at);
        o.AddComponent<SpriteRenderer>();
        o.AddComponent<BoxCollider2D>();
        DragGame_Parent& p = o.AddComponent<DragGame_Parent>();
        p.isAllowMultipleUse = true;
        // The DecorItem goes on after the DragGame_Parent, the same order as for items. Beside a
        // parent it marks itself as the slot's side, which the first test checks through
        // isThisParentDragObj.
        o.AddComponent<DecorItem>().curDecType = type;
        return p;
    }
    DecorItem& Item(const std::string& name, DecType type, Vector2 at) {
        DragGame_Child& child = MakeItem(name, at, 1);
        // The draggable part already exists at this point, so the DecorItem can link to it through
        // dgc; Announce relies on that link.
        DecorItem& d = child.sceneObject().AddComponent<DecorItem>();
        d.curDecType = type;
        return d;
    }
    // What the engine announces for a correct drop of `item` on `slot`.
    static void Announce(DecorItem& item, DragGame_Parent& slot) {
        // This event passes the old and the new item, so it has to go out while currentHoldedChild
        // still names the old one. The drop itself is announced last, when the slot already holds
        // the new item.
        DragGame_Parent::OnHoldedChildChanged.Invoke(&slot, slot.currentHoldedChild.Get(), item.dgc.Get());
        slot.currentHoldedChild = item.dgc.Get();
        DragGame::OnDropCorrect.Invoke(item.dgc.Get(), &slot);
    }
    std::vector<std::string> Worn() const {
        std::vector<std::string> out;
        // An entry whose item is gone appears as "none" instead of being skipped, so a stale entry
        // makes the comparison fail.
        for (const auto& d : character->list_decorItem) out.push_back(d ? d->name() : "none");
        return out;
    }
    static int Named(const std::string& name) {
        int n = 0;
        // FindAll's results are compared again by exact name, so an object whose name merely
        // resembles the wanted one is not counted.
        for (const SceneObject* o : Helpers::FindAll(name)) n += o->name == name;
        return n;
    }
    // Drags the item onto the slot and lets the snap arrive.
    void DropOn(DecorItem& item, DragGame_Parent& slot) {
        Press(Vector2(item.transform().position()));
        DragTo(Vector2(slot.transform().position()), 10);
        // The item is held over the slot for half a second before the release and given a whole
        // second after it to settle.
        Run(30);
        Release();
        Run(60);
    }
    std::string OutfitFile() const { return tempDir().string() + "/Characters/Character1.json"; }
    static std::string Read(const std::string& path) {
        // Binary mode keeps the line ends as they were written, so the saved file can be compared
        // byte for byte.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::vector<std::string> SavedNames(const std::string& path) {
        std::vector<std::string> out;
        // The names stay in file order, which lets the tests check the order of the outfit as well
        // as its contents.
        for (const auto& c : JsonData::LoadFile<CharacterSavedParams>(path).list_Clothes) out.push_back(c.clothName);
        return out;
    }
    Character* character = nullptr;
};

TEST_F(CharacterTest, ADropOnASlotIsWornAndTheOutfitSavesInItsShape) {
    DragGame_Parent& slot = Slot(DecType::BodyDress, {3, 1});
    DecorItem& dress = Item("BodyDress_1", DecType::BodyDress, {-3, 0});
    EXPECT_EQ(dress.dgc.Get(), dress.GetComponent<DragGame_Child>());
    EXPECT_FALSE(dress.isThisParentDragObj);
    EXPECT_TRUE(slot.GetComponent<DecorItem>()->isThisParentDragObj);
    // The item has to know its slot before the drag, or there would be no target on which the drop
    // counts as correct.
    dress.dgc->SetTargetParents({&slot});
    Configure(5);
    Press({-3, 0});
    DragTo({3, 1}, 20);
    Run(30);
    Release();
    EXPECT_THAT(Worn(), ElementsAre("BodyDress_1"));

    character->Save();
    // The exact text is part of the check: four spaces of indent for each level and a line end
    // after the last brace.
    EXPECT_EQ(Read(OutfitFile()), "{\n    \"list_Clothes\": [\n        {\n            \"clothName\": \"BodyDress_1\"\n"
                                  "        }\n    ]\n}\n");
    EXPECT_TRUE(Log::Contains("<color=red>Saved! </color>" + OutfitFile()));
}

TEST_F(CharacterTest, AnItemIsWornOnceAndTheSameItemAgainEndsLast) {
    DragGame_Parent& hairSlot = Slot(DecType::Hair, {3, 1});
    DragGame_Parent& footSlot = Slot(DecType::Foot, {3, -1});
    DecorItem& hair = Item("Hair_1", DecType::Hair, {-3, 0});
    DecorItem& foot = Item("Foot_1", DecType::Foot, {-3, 2});
    // After these two drops the list is Hair_1, Foot_1. The bare drop event that follows finds
    // Hair_1 already listed and leaves the order alone.
    Announce(hair, hairSlot);
    Announce(foot, footSlot);
    DragGame::OnDropCorrect.Invoke(hair.dgc.Get(), &hairSlot);  // reported again: no second entry
    EXPECT_THAT(Worn(), ElementsAre("Hair_1", "Foot_1"));
    // The slot already holds Hair_1, so the change event names it as both old and new. It is taken
    // out of Hair_1, Foot_1 and added at the end, which gives Foot_1, Hair_1.
    Announce(hair, hairSlot);  // announced as old and new: removed, then appended
    EXPECT_THAT(Worn(), ElementsAre("Foot_1", "Hair_1"));
    EXPECT_EQ(character->GetLastItem(), &hair);
}

TEST_F(CharacterTest, ADisabledCharacterDoesNotListen) {
    DragGame_Parent& slot = Slot(DecType::Hair, {3, 1});
    DecorItem& hair = Item("Hair_1", DecType::Hair, {-3, 0});
    character->SetEnabled(false);
    // The slot records the item even though the character does not listen. The second Announce
    // therefore names Hair_1 as old and new, and it still ends up in the list exactly once.
    Announce(hair, slot);
    EXPECT_THAT(Worn(), IsEmpty());
    character->SetEnabled(true);
    Announce(hair, slot);
    EXPECT_THAT(Worn(), ElementsAre("Hair_1"));
}

TEST_F(CharacterTest, ASecondItemOnAnOccupiedSlotReplacesTheFirst) {
    DragGame_Parent& slot = Slot(DecType::Hair, {3, 1});
    DecorItem& first = Item("Hair_1", DecType::Hair, {-3, 0});
    DecorItem& second = Item("Hair_2", DecType::Hair, {-3, 2});
    Announce(first, slot);
    // The slot holds Hair_1 by now, so the change event passes it as the old item. That takes it
    // off the list before Hair_2 is added.
    Announce(second, slot);
    EXPECT_THAT(Worn(), ElementsAre("Hair_2"));
}

TEST_F(CharacterTest, RemoveBySlotSendsOnlyTheFirstOfThatSlotHome) {
    // Two hair slots, so that two hair items can be worn at once.
    DragGame_Parent& hairSlot = Slot(DecType::Hair, {3, 1});
    // The suffix gives this slot a different name, but its kind is the same. RemoveItem goes by
    // kind and so has two candidates.
    DragGame_Parent& hairSlot2 = Slot(DecType::Hair, {3, 3}, "2");
    DragGame_Parent& bodySlot = Slot(DecType::Body, {3, -1});
    DecorItem& a = Item("Hair_1", DecType::Hair, {-3, 0});
    DecorItem& b = Item("Hair_2", DecType::Hair, {-3, 2});
    DecorItem& body = Item("Body_1", DecType::Body, {-3, -2});
    a.dgc->SetTargetParents({&hairSlot});
    b.dgc->SetTargetParents({&hairSlot2});
    body.dgc->SetTargetParents({&bodySlot});
    Configure(5);
    // The order of the drops is the order of the list, and with it decides which hair item counts
    // as the first.
    DropOn(a, hairSlot);
    DropOn(body, bodySlot);
    DropOn(b, hairSlot2);
    ASSERT_THAT(Worn(), ElementsAre("Hair_1", "Body_1", "Hair_2"));
    // The drops above left events of their own; clearing the recorder makes the later check see
    // just those of the removal.
    recorder->Clear();
    character->RemoveItem(DecType::Hair);
    EXPECT_THAT(Worn(), ElementsAre("Body_1", "Hair_2"));
    // The state changes within the call, while the flight home takes time. Hence the state is
    // checked at once and the distance only after the 120 frames.
    EXPECT_EQ(a.dgc->currentState, State::dropWrong);
    EXPECT_EQ(b.dgc->currentState, State::dropCorrect);
    Run(120);
    EXPECT_LE(DistanceToHome(*a.dgc), 0.05f);
    // One event, and for Hair_1: the second hair item was neither sent home nor reported.
    EXPECT_THAT(recorder->Of("OnDropWrongAndMoveBackCompleted"), ElementsAre("OnDropWrongAndMoveBackCompleted(Hair_1)"));

    character->RemoveItem(DecType::Neck);  // nothing of that slot: no effect
    EXPECT_THAT(Worn(), ElementsAre("Body_1", "Hair_2"));
}

TEST_F(CharacterTest, RemoveAllSendsEveryItemHomeEmptiesTheListAndSavesTheEmptyOutfit) {
    character->RemoveAllItems();  // empty: nothing
    EXPECT_THAT(Worn(), IsEmpty());
    DragGame_Parent& slot = Slot(DecType::Face, {3, 1});
    DragGame_Parent& slot2 = Slot(DecType::Foot, {3, -1});
    DecorItem& a = Item("Face_1", DecType::Face, {-3, 0});
    DecorItem& b = Item("Foot_1", DecType::Foot, {-3, 2});
    a.dgc->SetTargetParents({&slot});
    b.dgc->SetTargetParents({&slot2});
    Configure(5);
    DropOn(a, slot);
    DropOn(b, slot2);
    ASSERT_EQ(Worn().size(), 2u);
    // The file has to hold two names first, otherwise an empty outfit at the end would not prove
    // that RemoveAllItems wrote anything.
    character->Save();
    ASSERT_THAT(SavedNames(OutfitFile()), ElementsAre("Face_1", "Foot_1"));
    recorder->Clear();
    character->RemoveAllItems();
    EXPECT_THAT(Worn(), IsEmpty());
    // At once, not with the next drop: the map reads the file.
    EXPECT_THAT(SavedNames(OutfitFile()), IsEmpty());
    Run(120);
    // The events are expected in the order in which the items were put on.
    EXPECT_THAT(recorder->Of("OnDropWrongAndMoveBackCompleted"),
                ElementsAre("OnDropWrongAndMoveBackCompleted(Face_1)", "OnDropWrongAndMoveBackCompleted(Foot_1)"));
    EXPECT_LE(DistanceToHome(*a.dgc), 0.05f);
    EXPECT_LE(DistanceToHome(*b.dgc), 0.05f);
}

TEST_F(CharacterTest, LastItemOfAnEmptyOutfitIsNoneWithAnError) {
    // An empty outfit has no last item, so callers have to expect a null result; the error line is
    // logged once per call.
    EXPECT_EQ(character->GetLastItem(), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error, "НЕТ НИКАКИХ ШМОТОК"), 1);
}

TEST_F(CharacterTest, SavingNothingWritesAnEmptyList) {
    character->Save();
    EXPECT_THAT(SavedNames(OutfitFile()), IsEmpty());
    EXPECT_EQ(Read(OutfitFile()), "{\n    \"list_Clothes\": []\n}\n");
}

TEST_F(CharacterTest, LoadPutsOnCopiesOfTheMissingItemsWithoutWearingThem) {
    DragGame_Parent& dressSlotTarget = Slot(DecType::BodyDress, {2, 1});
    // A slot scale other than 1 and a sorting order other than 0 make it visible that the loaded
    // copy takes both from its slot.
    dressSlotTarget.transform().SetLocalScale({0.5f, 0.5f, 1});
    dressSlotTarget.GetComponent<SpriteRenderer>()->sortingOrder = 5;
    Slot(DecType::Hair, {0, 2});
    Item("Hair_1", DecType::Hair, {-3, 0});  // already in the scene
    fs::create_directories(tempDir() / "Characters");
    // The five names cover the cases in turn: an item already in the scene, an unknown name, a
    // proper one, one in the wrong case, and a repeat of the proper one. Just one copy should come
    // of it, BodyDress_1.
    std::ofstream(OutfitFile()) << R"({"list_Clothes": [{"clothName": "Hair_1"}, {"clothName": "NoSuchItem"},
                                       {"clothName": "BodyDress_1"}, {"clothName": "bodydress_2"},
                                       {"clothName": "BodyDress_1"}]})";
    character->Load();
    // Items put on by Load raise no drop that the list would take in, so the outfit still counts
    // as empty.
    EXPECT_THAT(Worn(), IsEmpty());  // shown, not worn
    SceneObject* dressSlot = character->sceneObject().FindChild("Slot_BodyDress");
    ASSERT_NE(dressSlot, nullptr);
    SceneObject* dress = dressSlot->FindChild("BodyDress_1");
    ASSERT_NE(dress, nullptr);
    EXPECT_EQ(dress->transform().localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(dress->transform().localScale(), (Vector3{0.5f, 0.5f, 1}));
    // Drawn as a correct drop on that slot: just above the slot's sprites.
    EXPECT_EQ(dress->FindChild("Img")->GetComponent<SpriteRenderer>()->sortingOrder, 6);
    // Counts of exact names over the scene catch a second copy wherever it might hang, not just
    // under the slot.
    EXPECT_EQ(Named("Hair_1"), 1);       // no second copy of a scene item
    EXPECT_EQ(Named("BodyDress_1"), 1);  // a name listed twice is put on once
    EXPECT_EQ(Named("NoSuchItem"), 0);   // unknown names are skipped
    EXPECT_EQ(Named("bodydress_2"), 0);  // names compare case-sensitively
    EXPECT_EQ(Named("BodyDress_2"), 0);

    // Saving now replaces the five names in the file with an empty list, so a caller that wants to
    // keep the stored outfit must not save straight after loading.
    character->Save();  // what Load put on is not part of the outfit
    EXPECT_THAT(SavedNames(OutfitFile()), IsEmpty());
}

TEST_F(CharacterTest, LoadOfNoFileOrABrokenOneGivesAnEmptyOutfit) {
    Slot(DecType::BodyDress, {2, 1});
    character->Load();
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
    fs::create_directories(tempDir() / "Characters");
    // The text breaks off inside a name, as a file would if its writing had been cut short.
    std::ofstream(OutfitFile()) << R"({"list_Clothes": [{"clothName": "BodyDr)";
    character->Load();
    EXPECT_EQ(Log::Count(LogLevel::Error, OutfitFile()), 1);
    // The unreadable file is kept under a second name, so its contents are not lost when the next
    // save writes a new one.
    EXPECT_TRUE(fs::exists(OutfitFile() + ".corrupt"));
    EXPECT_EQ(character->sceneObject().FindChild("BodyDress_1"), nullptr);
}

TEST_F(CharacterTest, ANameThatWouldLeaveTheDataFolderIsRefused) {
    // The object's name becomes the file name. Below the Characters folder, "../Escape" would lead
    // one level up to Escape.json, the file looked for afterwards.
    SceneObject& o = engine().CreateObject("../Escape");
    Character& bad = o.AddComponent<Character>();
    // An empty path is the sign of a refused name; Save and Load then do nothing but log.
    EXPECT_EQ(bad.path(), "");
    bad.Save();
    bad.Load();
    EXPECT_FALSE(fs::exists(tempDir() / "Escape.json"));
    // Asking for the path, saving and loading each run into the refusal, which makes at least
    // three lines.
    EXPECT_GE(Log::Count(LogLevel::Error, "../Escape"), 3);
    // An ordinary name still gives a path, without the .json ending that the saved file carries.
    EXPECT_EQ(character->path(), tempDir().string() + "/Characters/Character1");
}

}  // namespace
