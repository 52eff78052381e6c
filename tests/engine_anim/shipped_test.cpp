// The placeholder descriptors and sheets shipped under assert/ load through the
// engine's own readers and hold what the tables ask of them.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "engine/anim/sheet_data.h"

namespace {

using Row = std::map<std::string, std::string>;

std::vector<Row> readTable(const std::string& path) {
    std::ifstream in(path);
    std::vector<Row> rows;
    std::string line;
    std::getline(in, line);  // description
    if (!std::getline(in, line)) return rows;
    auto split = [](const std::string& s) {
        std::vector<std::string> out;
        std::stringstream ss(s);
        std::string cell;
        while (std::getline(ss, cell, '\t')) out.push_back(cell);
        if (!s.empty() && s.back() == '\t') out.emplace_back();
        return out;
    };
    std::vector<std::string> header = split(line);
    while (std::getline(in, line) && !line.empty()) {
        std::vector<std::string> cells = split(line);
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
        engine::files::setSearchPaths({std::string(ZAVEL_SOURCE_DIR) + "/assert"});
        datas = std::string(ZAVEL_SOURCE_DIR) + "/assert/datas/";
    }
    std::string datas;
};

TEST_F(Shipped, EveryAvatarRowHasADescriptorWithTheBattleMovements) {
    std::vector<Row> avatars = readTable(datas + "avatar.txt");
    if (avatars.empty()) GTEST_SKIP() << "no avatar table shipped";
    std::vector<Row> roles = readTable(datas + "role.txt");
    std::vector<Row> guns = readTable(datas + "weapon.txt");
    std::map<std::string, bool> heroAvatar;
    for (const Row& r : roles) heroAvatar[r.at("avatar")] = true;
    auto* lib = anim::ArmatureDataManager::getInstance();
    for (const Row& row : avatars) {
        SCOPED_TRACE("avatar " + row.at("id"));
        ASSERT_TRUE(lib->addArmatureFileInfo(row.at("png"), row.at("plist"), row.at("xml"))) << row.at("xml");
        auto data = lib->getArmatureData(row.at("role"));
        ASSERT_TRUE(data) << "the descriptor is not named by the row's role";
        for (const char* name :
             {"idle", "run", "atk", "hit", "hurt", "dead", "run1", "run2", "atk1", "idle_s"}) {
            EXPECT_TRUE(data->findMovement(name)) << name;
        }
        if (heroAvatar.count(row.at("id"))) {
            EXPECT_TRUE(data->findMovement("zhihui"));
            EXPECT_TRUE(data->findMovement("idle1"));
            for (const Row& g : guns) {
                for (const char* base : {"idle", "atk", "load", "magic"}) {
                    EXPECT_TRUE(data->findMovement(base + g.at("id"))) << base << g.at("id");
                }
            }
        }
        if (!row.at("plist").empty()) {
            EXPECT_TRUE(
                engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(row.at("plist")));
        }
    }
    EXPECT_FALSE(logged("armature:"));
}

TEST_F(Shipped, EveryEffectRowHasItsFrames) {
    std::vector<Row> effects = readTable(datas + "effect.txt");
    if (effects.empty()) GTEST_SKIP() << "no effect table shipped";
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const Row& row : effects) {
        SCOPED_TRACE("effect " + row.at("id"));
        if (row.at("path").empty()) continue;
        ASSERT_TRUE(cache->addSpriteFramesWithFile(row.at("path") + ".plist"));
        int a = std::stoi(row.at("start")), b = std::stoi(row.at("end"));
        for (int n = std::min(a, b); n <= std::max(a, b); ++n) {
            EXPECT_TRUE(cache->hasSpriteFrame(anim::sequenceFrameName(row.at("name"), n, 4, ".png"))) << n;
        }
        EXPECT_TRUE(cache->hasSpriteFrame(row.at("name") + "point.png"));
    }
}
