/*
 * These tests feed plist text, built in memory, to the sheet parser and to the sprite frame cache,
 * and check the frames, names and errors that come out. Two small builders put the text together:
 * one wraps a body in a valid document, the other writes a numbered sequence of 48 x 32 cells,
 * four to a row. The parser cases hand the bytes over directly, while the cache cases write files
 * first and load them by path. Frames are then asked for by the names that sequenceFrameName
 * gives.
 */
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "engine/anim/sheet_data.h"
#include "engine/anim/sprite_sheet_loader.h"
#include "engine/scene/texture.h"

namespace {

// The header already carries a valid format and version, so a case that wraps its body here can
// fail only through that body. The body must be key and value pairs, since it lands inside the top
// dict.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "<key>format</key><string>zavel-sheet</string><key>version</key><integer>1</integer>\n" +
           body + "</dict>\n</plist>\n";
}

// The extra text goes into the same dict as the other keys, so a caller can add a setting such as
// digits. Without one, numbers are padded to four digits, as in name0005.png.
std::string sequence(const std::string& prefix, int first, int last, const std::string& extra = "") {
    return "<dict><key>prefix</key><string>" + prefix + "</string><key>first</key><integer>" +
           std::to_string(first) + "</integer><key>last</key><integer>" + std::to_string(last) +
           "</integer><key>width</key><integer>48</integer><key>height</key><integer>32</integer>"
           "<key>columns</key><integer>4</integer>" +
           extra + "</dict>";
}

}  // namespace

TEST(SheetNames, PadsTheNumberToTheDigitsGiven) {
    // The digit count is a least width and not a limit: 7 becomes 0007, 12345 keeps all five
    // digits, and 0 means no padding.
    EXPECT_EQ(anim::sequenceFrameName("boom", 7, 4, ".png"), "boom0007.png");
    EXPECT_EQ(anim::sequenceFrameName("boom", 12345, 4, ".png"), "boom12345.png");
    EXPECT_EQ(anim::sequenceFrameName("fire", 3, 0, ".png"), "fire3.png");
}

TEST(SheetData, RejectsBrokenSheetsNamingThePlace) {
    struct Case {
        std::string bytes;
        std::string place;
    };
    // The place says how deep the parser got. A rect with one number is blamed as a whole, but a
    // width of -4 is blamed by its index, rect[2]. Sequences 1 to 2 and 2 to 3 would both make
    // s0002.png, and the later one is named.
    const std::vector<Case> cases = {
        {"", "file"},
        {"{\"format\": 1}", "file"},
        {"<plist><dict><key>format</key>", "file"},
        {"<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>", "top level"},
        {plist("").replace(plist("").find("zavel-sheet"), 11, "other-sheet"), "format"},
        {plist("<key>frames</key><array/>"), "frames"},
        {plist(
             "<key>frames</key><dict><key>a.png</key><dict><key>rect</key><array><integer>1</integer></array>"
             "</dict></dict>"),
         "frames.a.png.rect"},
        {plist("<key>frames</key><dict><key>a.png</key><dict><key>rect</key><array><integer>0</"
               "integer><integer>0"
               "</integer><integer>-4</integer><integer>4</integer></array></dict></dict>"),
         "frames.a.png.rect[2]"},
        {plist("<key>sequences</key><array>" + sequence("s", 5, 4) + "</array>"), "sequences[0].last"},
        {plist("<key>sequences</key><array>" + sequence("", 1, 4) + "</array>"), "sequences[0].prefix"},
        {plist("<key>sequences</key><array>" + sequence("s", 0, 20000) + "</array>"), "sequences[0]"},
        {plist("<key>sequences</key><array>" + sequence("s", 1, 2) + sequence("s", 2, 3) + "</array>"),
         "sequences[1]"},
        {plist("<key>textureSize</key><array><integer>4</integer></array>"), "textureSize"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(anim::parseSheet(c.bytes, "bad.plist", &error)) << c.bytes;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The colon after the place keeps sequences[0] from passing for sequences[0].last.
        EXPECT_EQ(error.rfind("bad.plist: " + c.place + ":", 0), 0u)
            << "got: " << error << "\nfor: " << c.bytes;
    }
}

class Sheets : public AnimTest {};

TEST_F(Sheets, GeneratedSequenceHandsOutEveryNumberAndNullPastTheEnd) {
    // Ten cells at four a row fill three rows, y 0 to 96, so the single listed frame at y 96 sits
    // just below them. Both kinds of frame live in one sheet.
    write(
        "effect/name.plist",
        plist(
            "<key>texture</key><string>effect/name.png</string>"
            "<key>frames</key><dict><key>namepoint.png</key><dict><key>rect</key><array><integer>0</integer>"
            "<integer>96</integer><integer>16</integer><integer>16</integer></array></dict></dict>"
            "<key>sequences</key><array>" +
            sequence("name", 1, 10) + "</array>"));
    auto* cache = engine::SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("effect/name.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("effect/name.plist"));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("effect/name.plist"));
    for (int n = 1; n <= 10; ++n) {
        std::string name = anim::sequenceFrameName("name", n, 4, ".png");
        engine::SpriteFrame* f = cache->getSpriteFrameByName(name);
        ASSERT_NE(f, nullptr) << name;
        // Cells of 48 x 32, four a row.
        EXPECT_FLOAT_EQ(f->getRect().origin.x, ((n - 1) % 4) * 48.0f) << name;
        // The division is between integers, which gives the row: frame 6 is cell 5, so x is 1 * 48
        // and y is 1 * 32.
        EXPECT_FLOAT_EQ(f->getRect().origin.y, ((n - 1) / 4) * 32.0f) << name;
        EXPECT_FLOAT_EQ(f->getRect().size.width, 48.0f);
        EXPECT_FLOAT_EQ(f->getOriginalSize().height, 32.0f);
    }
    EXPECT_EQ(cache->getSpriteFrameByName("name0001.png")->getRect().origin.x, 0);
    // Numbers on either side of 1 to 10 give null and are not clamped to the nearest frame.
    EXPECT_EQ(cache->getSpriteFrameByName("name0011.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("name0000.png"), nullptr);
    ASSERT_NE(cache->getSpriteFrameByName("namepoint.png"), nullptr);
    // The art is missing: the frames still have their sizes, on a placeholder texture.
    engine::Texture2D* t = cache->getSpriteFrameByName("name0005.png")->getTexture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPath(), "effect/name.png");
    EXPECT_TRUE(t->isPlaceholder());
}

TEST_F(Sheets, AMissingOrBrokenSheetFailsOnceLoggedAndIsNotMarkedLoaded) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache->addSpriteFramesWithFile("effect/none.plist"));
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("effect/none.plist"));
    EXPECT_TRUE(logged("effect/none.plist"));
    // Emptied so that the second try is judged alone: it must fail again, but without a new line
    // in the log.
    logs.clear();
    EXPECT_FALSE(cache->addSpriteFramesWithFile("effect/none.plist"));
    EXPECT_TRUE(logs.empty()) << "logged once per file";

    write("effect/bad.plist", plist("<key>sequences</key><array>" + sequence("b", 3, 1) + "</array>"));
    EXPECT_FALSE(cache->addSpriteFramesWithFile("effect/bad.plist"));
    EXPECT_TRUE(logged("effect/bad.plist: sequences[0].last"));
    // Neither failed load may leave frames behind, so a broken sheet is all or nothing.
    EXPECT_EQ(cache->frameCount(), 0u);
    // A name that climbs out of the search roots is refused.
    EXPECT_FALSE(cache->addSpriteFramesWithFile("../outside.plist"));
}

TEST_F(Sheets, PlainDecimalSequencesAndAnImageOverride) {
    // The sheet names no texture, so the image comes from the second argument of loadSheet. First
    // 0 and last 12 make thirteen frames.
    write("bullet/fire.plist",
          plist("<key>sequences</key><array>" +
                sequence("fire", 0, 12, "<key>digits</key><integer>0</integer>") + "</array>"));
    ASSERT_TRUE(anim::loadSheet("bullet/fire.plist", "bullet/other.png"));
    auto* cache = engine::SpriteFrameCache::getInstance();
    ASSERT_NE(cache->getSpriteFrameByName("fire0.png"), nullptr);
    ASSERT_NE(cache->getSpriteFrameByName("fire12.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("fire13.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("fire12.png")->getTexture()->getPath(), "bullet/other.png");
    EXPECT_TRUE(anim::isSheetLoaded("bullet/fire.plist"));
}
