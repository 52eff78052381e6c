// The descriptors and sheets shipped under assert/ load through the
// engine's own readers and hold what the tables ask of them.
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "engine/anim/sheet_data.h"

namespace {

using Row = std::map<std::string, std::string>;

// Reads a tab-separated table: one description line, one header line, then rows up to the first
// blank line. Each row maps a header name to its cell, so the tests reach columns by name and not
// by position. A table that can't be opened gives no rows, which the tests take as a reason to
// skip.
std::vector<Row> readTable(const std::string& path) {
    std::ifstream in(path);
    std::vector<Row> rows;
    std::string line;
    std::getline(in, line);  // description
    // This one check covers a file that did not open as well as a file with fewer than two lines.
    if (!std::getline(in, line)) return rows;
    auto split = [](const std::string& s) {
        std::vector<std::string> out;
        std::stringstream ss(s);
        std::string cell;
        while (std::getline(ss, cell, '\t')) out.push_back(cell);
        // getline gives no cell after a closing tab, so "a, tab, b, tab" would split into two
        // cells and not three. Without the added empty cell, a row with an empty last column would
        // miss the header's count and end the read.
        if (!s.empty() && s.back() == '\t') out.emplace_back();
        return out;
    };
    std::vector<std::string> header = split(line);
    while (std::getline(in, line) && !line.empty()) {
        std::vector<std::string> cells = split(line);
        // A row of the wrong width ends the table; the rows after it are not read.
        if (cells.size() != header.size()) break;
        Row r;
        for (size_t i = 0; i < header.size(); ++i) r[header[i]] = cells[i];
        rows.push_back(r);
    }
    return rows;
}

}  // namespace

class Shipped : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        // Set after the base SetUp, so that these roots are the ones in force when a test starts.
        // The engine's loaders then find the paths written in the tables.
        engine::files::setSearchPaths({std::string(ZAVEL_SOURCE_DIR) + "/assert"});
        datas = std::string(ZAVEL_SOURCE_DIR) + "/assert/datas/";
    }
    // Path of the tables, with its closing slash, so a file name can be added straight on. It is
    // read with a plain stream and does not pass through the search paths.
    std::string datas;
};

TEST_F(Shipped, EveryAvatarRowHasADescriptorWithTheBattleMovements) {
    std::vector<Row> avatars = readTable(datas + "avatar.txt");
    if (avatars.empty()) GTEST_SKIP() << "no avatar table shipped";
    std::vector<Row> roles = readTable(datas + "role.txt");
    std::vector<Row> guns = readTable(datas + "weapon.txt");
    std::map<std::string, bool> heroAvatar;
    // Used as a set of the avatar ids that some role row points to; those avatars must carry more
    // movements than the others.
    for (const Row& r : roles) heroAvatar[r.at("avatar")] = true;
    auto* lib = anim::ArmatureDataManager::getInstance();
    for (const Row& row : avatars) {
        SCOPED_TRACE("avatar " + row.at("id"));
        ASSERT_TRUE(lib->addArmatureFileInfo(row.at("png"), row.at("plist"), row.at("xml"))) << row.at("xml");
        // The lookup goes by role and not by file, so it succeeds only when the descriptor's own
        // name equals the role column.
        auto data = lib->getArmatureData(row.at("role"));
        ASSERT_TRUE(data) << "the descriptor is not named by the row's role";
        for (const char* name :
             {"idle", "run", "atk", "hit", "hurt", "dead", "run1", "run2", "atk1", "idle_s"}) {
            EXPECT_TRUE(data->findMovement(name)) << name;
        }
        if (heroAvatar.count(row.at("id"))) {
            EXPECT_TRUE(data->findMovement("zhihui"));
            EXPECT_TRUE(data->findMovement("idle1"));
            // A hero needs its own set of movements for each weapon: an id of 7 asks for idle7,
            // atk7, load7 and magic7.
            for (const Row& g : guns) {
                for (const char* base : {"idle", "atk", "load", "magic"}) {
                    EXPECT_TRUE(data->findMovement(base + g.at("id"))) << base << g.at("id");
                }
            }
        }
        // Loading the armature must have brought its sheet in too. A row with an empty plist has
        // no sheet to ask about.
        if (!row.at("plist").empty()) {
            EXPECT_TRUE(
                engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(row.at("plist")));
        }
    }
    // Checked after the loop, so a complaint about any one of the rows fails the test.
    EXPECT_FALSE(logged("armature:"));
}

TEST_F(Shipped, EveryEffectRowHasItsFrames) {
    std::vector<Row> effects = readTable(datas + "effect.txt");
    if (effects.empty()) GTEST_SKIP() << "no effect table shipped";
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const Row& row : effects) {
        SCOPED_TRACE("effect " + row.at("id"));
        // An effect without a path has no sheet, so there are no frames to look for.
        if (row.at("path").empty()) continue;
        ASSERT_TRUE(cache->addSpriteFramesWithFile(row.at("path") + ".plist"));
        // Start may be the larger number, so the loop runs from the smaller to the larger: 10 and
        // 1 check the same ten frames as 1 and 10.
        int a = std::stoi(row.at("start")), b = std::stoi(row.at("end"));
        for (int n = std::min(a, b); n <= std::max(a, b); ++n) {
            EXPECT_TRUE(cache->hasSpriteFrame(anim::sequenceFrameName(row.at("name"), n, 4, ".png"))) << n;
        }
        EXPECT_TRUE(cache->hasSpriteFrame(row.at("name") + "point.png"));
    }
}

namespace {

// "x_y_w_h|..." cells: the first box, or false when the cell holds none.
bool firstBox(const std::string& cell, float box[4]) {
    // With no bar in the cell, find returns npos and substr keeps the whole text.
    // "10_20_30_40|5_5_5_5" is cut to its first four numbers.
    std::stringstream ss(cell.substr(0, cell.find('|')));
    std::string part;
    for (int i = 0; i < 4; ++i) {
        if (!std::getline(ss, part, '_') || part.empty()) return false;
        box[i] = std::stof(part);
    }
    // A box without width or height counts as none. On false the array may be partly filled, so
    // callers must not read it.
    return box[2] > 0 && box[3] > 0;
}

// One tolerance of 0.01 serves place, turn and scale alike, so float noise does not pass for
// movement.
bool keysDiffer(const anim::BoneKey& a, const anim::BoneKey& b) {
    auto apart = [](float u, float v) { return std::fabs(u - v) > 0.01f; };
    return apart(a.x, b.x) || apart(a.y, b.y) || apart(a.rotation, b.rotation) || apart(a.scaleX, b.scaleX) ||
           apart(a.scaleY, b.scaleY);
}

}  // namespace

// Every movement of every shipped figure moves some bone: a track with two keys that differ in
// place, turn or scale (a movement of display changes alone, or of one key a bone, stands still).
TEST_F(Shipped, EveryMovementOfAShippedFigureMovesABone) {
    std::vector<Row> avatars = readTable(datas + "avatar.txt");
    if (avatars.empty()) GTEST_SKIP() << "no avatar table shipped";
    auto* lib = anim::ArmatureDataManager::getInstance();
    for (const Row& row : avatars) {
        SCOPED_TRACE("avatar " + row.at("id") + " " + row.at("role"));
        ASSERT_TRUE(lib->addArmatureFileInfo(row.at("png"), row.at("plist"), row.at("xml")));
        auto data = lib->getArmatureData(row.at("role"));
        ASSERT_TRUE(data);
        // Without this, a figure with no movements would pass, as the loop below would have
        // nothing to check.
        ASSERT_FALSE(data->movements.empty());
        for (const anim::MovementData& m : data->movements) {
            bool moves = false;
            for (const anim::BoneTrack& t : m.tracks) {
                // Comparing with the first key is enough: for keys A, A, B the second step finds
                // the difference. The test of moves in the condition ends the loop at the first
                // hit and keeps a later, still track from setting it back to false. Tracks with
                // one key or none are never entered.
                for (size_t k = 1; k < t.keys.size() && !moves; ++k) moves = keysDiffer(t.keys[0], t.keys[k]);
            }
            EXPECT_TRUE(moves) << "movement \"" << m.name << "\" has no key frame that moves a bone";
        }
    }
}

// The drawn head of every shipped figure lies in its row's head_rect (figure space: x from the
// body's left edge, y up from the feet), so a shot at the drawn head is a head shot; and the
// drawn body reaches over most of hit_rect's height.
TEST_F(Shipped, TheDrawnHeadLiesInHeadRect) {
    std::vector<Row> avatars = readTable(datas + "avatar.txt");
    if (avatars.empty()) GTEST_SKIP() << "no avatar table shipped";
    auto* lib = anim::ArmatureDataManager::getInstance();
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (const Row& row : avatars) {
        SCOPED_TRACE("avatar " + row.at("id") + " " + row.at("role"));
        float head[4], hit[4];
        // A row lacking either box has nothing to be measured against and is passed over.
        if (!firstBox(row.at("head_rect"), head) || !firstBox(row.at("hit_rect"), hit)) continue;
        ASSERT_TRUE(lib->addArmatureFileInfo(row.at("png"), row.at("plist"), row.at("xml")));
        auto data = lib->getArmatureData(row.at("role"));
        ASSERT_TRUE(data);
        int bone = data->findBone("head");
        ASSERT_GE(bone, 0) << "no head bone";
        const anim::BoneData& b = data->bones[static_cast<size_t>(bone)];
        ASSERT_FALSE(b.displays.empty()) << "the head bone shows no picture";
        engine::SpriteFrame* f = frames->getSpriteFrameByName(b.displays[0]);
        ASSERT_NE(f, nullptr) << b.displays[0];
        // The bone's place at rest: the sum of its chain (the shipped figures stand untilted).
        float x = 0, y = 0;
        // Walks from the head up to the root, whose parent is below 0. A head at y 30 on a body at
        // y 60 stands at y 90. Plain adding holds only while no bone in the chain is turned or
        // scaled.
        for (int i = bone; i >= 0; i = data->bones[static_cast<size_t>(i)].parent) {
            x += data->bones[static_cast<size_t>(i)].x;
            y += data->bones[static_cast<size_t>(i)].y;
        }
        float w = f->getRect().size.width, h = f->getRect().size.height;
        // Leeway in figure units, given on all four sides: a head_rect from x 10 to 40 accepts a
        // picture from 8.5 to 41.5.
        const float slack = 1.5f;
        // The picture is taken as centred on its bone, so half its size is laid off to each side.
        EXPECT_GE(x - w / 2, head[0] - slack);
        EXPECT_LE(x + w / 2, head[0] + head[2] + slack);
        EXPECT_GE(y - h / 2, head[1] - slack);
        EXPECT_LE(y + h / 2, head[1] + head[3] + slack);
        // For a hit_rect from y 0 with height 100, the top of the head must reach at least y 60.
        // No leeway is given here.
        EXPECT_GE(y + h / 2, hit[1] + hit[3] * 0.6f) << "the head sits too low for the body to fill hit_rect";
    }
}
