// Photos: the album's names (none replaces another, newest first, each character its own), a
// photo taken through the back end's painter written as a real PNG, and the map's gallery with
// its viewer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data/Files.h"
#include "platform/data/ImageFile.h"
#include "platform/render/Picture.h"
#include "platform/ui/UiTestSupport.h"
#include "ui/MapPhotoGallery.h"
#include "ui/PhotoAlbum.h"
#include "ui/PhotoViewer.h"

namespace dressup {
namespace {

namespace fs = std::filesystem;

// Drives the album and the map gallery against real PNG files in a Photos folder under the test's
// temporary directory. The base fixture writes flat grey pictures under chosen names, so a test
// knows both the order to expect and the pixel values that should come back. The gallery fixture
// builds on it: it writes its files first, then a small scene of frames and a viewer, and lets
// frames run until the thumbnails are in. Its test then reads sprites and active flags, and taps
// by screen position.
class PhotoTest : public test::UiTest {
protected:
    // The painter is set through a static call and would outlive the test, so it is cleared here;
    // the test that expects no photo without a painter depends on that.
    void TearDown() override {
        Picture::SetPainter(nullptr);
        UiTest::TearDown();
    }
    fs::path Photos() const { return tempDir() / PhotoAlbum::kFolder; }
    // A w x h photo filled with one grey level.
    void WritePhoto(const std::string& name, std::uint8_t level, int w = 64, int h = 32) {
        // Does nothing when the folder is already there, so it can run before each photo.
        fs::create_directories(Photos());
        // The level goes into all four bytes of a pixel, alpha included.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, level);
        std::string error;
        const std::vector<std::uint8_t> png = EncodePng(rgba.data(), w, h, error);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the next FreeName or Latest looks at the folder.
        std::ofstream(Photos() / name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                               static_cast<std::streamsize>(png.size()));
    }
    // Drops the folder, which differs with the temporary directory, and keeps the order.
    static std::vector<std::string> Names(const std::vector<std::string>& paths) {
        std::vector<std::string> out;
        for (const std::string& p : paths) out.push_back(Files::FileNameOf(p));
        return out;
    }
};

TEST_F(PhotoTest, PhotosOfOneSecondGetNumbersAndTheAlbumListsEachCharactersNewestFirst) {
    const std::string folder = Photos().string();
    fs::create_directories(Photos());
    const std::string stamp = "2026-05-01_10-00-00";
    EXPECT_EQ(PhotoAlbum::FreeName(folder, "Character1", stamp), "Character1_" + stamp + ".png");
    // FreeName looks at the files present, so each photo must be written before the next name is
    // asked for. The first gets the bare stamp and the eleventh ends in _11.
    for (int i = 0; i < 11; ++i) WritePhoto(PhotoAlbum::FreeName(folder, "Character1", stamp), 10);
    EXPECT_TRUE(fs::exists(Photos() / ("Character1_" + stamp + "_11.png")));
    EXPECT_FALSE(fs::exists(Photos() / ("Character1_" + stamp + "_12.png")));

    // Written after the eleven above but stamped a day earlier; it must still come last, so the
    // name decides the order and not the time of writing.
    WritePhoto("Character1_2026-04-30_23-59-59.png", 10);
    WritePhoto("Character1_2026-05-01_10-00-01.png", 10);
    // Begins with the text "Character1" and is newer than all its photos, so a bare prefix match
    // would wrongly put it first.
    WritePhoto("Character10_2026-06-01_00-00-00.png", 10);
    WritePhoto("Character2_2026-06-01_00-00-00.png", 10);
    std::ofstream(Photos() / "Character1_2026-07-01_00-00-00.txt") << "not a photo";
    // Numbers compare as numbers: 11, 10, 9. Plain text order, newest first, would put _9 ahead of
    // _11.
    EXPECT_EQ(Names(PhotoAlbum::Latest("Character1", 4)),
              (std::vector<std::string>{"Character1_2026-05-01_10-00-01.png", "Character1_" + stamp + "_11.png",
                                        "Character1_" + stamp + "_10.png", "Character1_" + stamp + "_9.png"}));
    // Eleven of one second plus the two other stamps make 13; the .txt and Character10 are left
    // out, and asking for 100 is no error.
    EXPECT_EQ(PhotoAlbum::Latest("Character1", 100).size(), 13u);
    EXPECT_EQ(Names(PhotoAlbum::Latest("Character1", 100)).back(), "Character1_2026-04-30_23-59-59.png");
    EXPECT_EQ(Names(PhotoAlbum::Latest("Character2", 3)), (std::vector<std::string>{"Character2_2026-06-01_00-00-00.png"}));
    EXPECT_TRUE(PhotoAlbum::Latest("Character3", 3).empty());
}

TEST_F(PhotoTest, APhotoIsThePaintersPictureAsAPngInPhotosAndNothingWithoutAPainter) {
    EXPECT_EQ(PhotoAlbum::Take("Character1"), "");
    EXPECT_FALSE(fs::exists(Photos())) << "a run that draws nothing writes nothing";

    // Colour bytes hold the pixel's index modulo 251 and every fourth byte is an opaque alpha, so
    // a shifted or flipped picture shows up in the values.
    Picture::SetPainter([](const DrawList&, int w, int h, std::vector<std::uint8_t>& out) {
        out.resize(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : (i / 4) % 251);
        return true;
    });
    // Two calls back to back normally fall within one second, which makes the second one need a
    // number.
    const std::string first = PhotoAlbum::Take("Character2");
    const std::string second = PhotoAlbum::Take("Character2");
    ASSERT_NE(first, "");
    ASSERT_NE(second, "");
    EXPECT_NE(first, second) << "two photos in one second both stay";
    EXPECT_EQ(Files::FolderOf(first), Photos().string());
    // rfind with position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(Files::FileNameOf(first).rfind("Character2_", 0), 0u);
    const auto bytes = Files::ReadAllBytes(first);
    ASSERT_TRUE(bytes);
    const Image image = DecodePng(*bytes);
    ASSERT_TRUE(image.ok()) << image.error;
    EXPECT_EQ(image.width, 1280);
    EXPECT_EQ(image.height, 720);
    // Pixel 1000 lies in the top row, and 1000 - 3 * 251 = 247. Were the rows upside down, the
    // value here would be 150.
    EXPECT_EQ(image.rgba[4 * 1000], 1000 % 251);
    EXPECT_EQ(image.rgba[4 * 1000 + 3], 255);
    for (const auto& entry : fs::directory_iterator(Photos()))
        EXPECT_EQ(entry.path().extension(), ".png") << "no temporary file is left: " << entry.path();
}

class GalleryTest : public PhotoTest {
protected:
    void SetUp() override {
        PhotoTest::SetUp();
        // The levels 20, 40 and 60 rise with the stamps, so a pixel tells which photo was loaded.
        WritePhoto("Character1_2026-05-01_10-00-00.png", 20, 160, 80);
        WritePhoto("Character1_2026-05-01_10-00-01.png", 40, 160, 80);
        WritePhoto("Character1_2026-05-01_10-00-02.png", 60, 160, 80);
        // The newest file is broken: it is skipped and the photos before it fill the frames.
        std::ofstream(Photos() / "Character1_2026-05-01_10-00-03.png") << "broken";
        // Another character's photo, which must not turn up in Character1's frames.
        WritePhoto("Character2_2026-05-01_10-00-00.png", 90, 160, 80);

        Canvas& canvas = MakeCanvas("MapCanvas");
        UIImage& dim = MakeImage("PhotoViewer", canvas.transform(), {1280, 720});
        dim.sceneObject().AddComponent<UIButton>();
        UIImage& large = MakeImage("PhotoLarge", dim.transform(), {640, 320});
        // The large picture lets taps through to the button on the dim image behind it.
        large.raycastTarget = false;
        viewer = &dim.sceneObject().AddComponent<PhotoViewer>();
        viewer->image = &large;
        dim.sceneObject().SetActive(false);  // as the map has it: hidden until a photo is tapped
        SceneObject& gallery = MakeRect("Gallery_Character1", canvas.transform(), {200, 400}, {-500, 0}).sceneObject();
        // Kept inactive until character, frames and viewer are set, so the gallery does not start
        // on empty fields.
        gallery.SetActive(false);
        std::vector<Ref<SceneObject>> frames;
        // Four frames for three readable photos, so the last one stays without a picture. Their
        // centres are at y = 150, 50, -50 and -150.
        for (int k = 0; k < 4; ++k) {
            UIImage& frame = MakeImage("Photo_" + std::to_string(k + 1), gallery.transform(), {180, 90}, {0, 150.0f - k * 100});
            frame.sceneObject().AddComponent<UIButton>();
            pictures.push_back(&MakeImage("Picture", frame.transform(), {160, 80}));
            pictures.back()->raycastTarget = false;
            frames.push_back(&frame.sceneObject());
        }
        MapPhotoGallery& g = gallery.AddComponent<MapPhotoGallery>();
        g.character = "Character1";
        g.frames = frames;
        g.viewer = viewer;
        g.thumbnailShrink = 4;
        gallery.SetActive(true);
        // Four files have to be tried, the broken one included, so five frames leave one to spare.
        Run(5);  // one photo a frame
    }
    std::vector<UIImage*> pictures;
    PhotoViewer* viewer = nullptr;
};

TEST_F(GalleryTest, ShowsTheNewestReadablePhotosSmallAndATapShowsOneLarge) {
    ASSERT_TRUE(pictures[0]->sprite && pictures[1]->sprite && pictures[2]->sprite);
    EXPECT_EQ(pictures[0]->sprite->name, "Character1_2026-05-01_10-00-02.png");
    EXPECT_EQ(pictures[2]->sprite->name, "Character1_2026-05-01_10-00-00.png");
    // 160 pixels shrunk by 4 give 40.
    EXPECT_EQ(pictures[0]->sprite->rect.width, 40) << "thumbnails are decoded small";
    // A flat grey photo keeps its level when shrunk, so 60 identifies the newest readable one.
    EXPECT_EQ(pictures[0]->sprite->texture->Pixels()[0], 60);
    // The picture's parent is the frame, and it is the frame that gets hidden.
    EXPECT_FALSE(pictures[3]->sceneObject().transform().parent()->sceneObject().activeSelf())
        << "a frame without a photo is hidden";
    bool logged = false;
    for (const LogLine& line : Log::History()) logged |= line.text.find("10-00-03.png") != std::string::npos;
    EXPECT_TRUE(logged) << "the broken file is named in the log";
    EXPECT_FALSE(viewer->sceneObject().activeSelf());

    // Screen centre (640, 360) plus the gallery's -500 and the frame's 50 gives (140, 410).
    Press({640 - 500, 360 + 50});  // the second frame
    Release();
    ASSERT_TRUE(viewer->sceneObject().activeSelf());
    ASSERT_TRUE(viewer->image->sprite);
    EXPECT_EQ(viewer->image->sprite->name, "Character1_2026-05-01_10-00-01.png");
    EXPECT_EQ(viewer->image->sprite->rect.width, 160) << "shown large at its own size";

    // Outside the large picture and below the gallery, so the tap lands on the dim image alone.
    Press({100, 100});
    Release();
    EXPECT_FALSE(viewer->sceneObject().activeSelf()) << "a tap closes it";
    // Closing also lets go of the full-size sprite.
    EXPECT_EQ(viewer->image->sprite, nullptr);
}

}  // namespace
}  // namespace dressup
