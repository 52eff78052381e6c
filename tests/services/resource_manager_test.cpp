/*
 * Checks the resource manager against real folders on disk: the save paths it builds, the search
 * order it sets up, and what loading reads, preloads and announces. Cases that touch the disk
 * point the writable folder at a scratch folder of their own and delete it at the end. The outcome
 * is read back through the log, the event queue, the recorded audio calls or a replaced sheet
 * loader. The writable folder and resource base must be set before Init(), since the search paths
 * are built from them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/common_config.h"
#include "core/events_dispatcher.h"
#include "engine/platform/audio.h"
#include "engine/platform/files.h"
#include "engine/scene/sprite_frame.h"
#include "services/resource_manager.h"
#include "support/log_capture.h"

namespace {

// Clears what an earlier run left and returns the path without making the folder, so a case that
// writes there first has to create it. The process id keeps test processes running side by side
// apart.
std::string scratch(const char* name) {
    std::string dir = std::string(ZAVEL_BINARY_DIR) + "/" + name + "_" + std::to_string(::getpid());
    std::system(("rm -rf '" + dir + "'").c_str());
    return dir;
}

// A failed open ends only this helper, not the calling case: the fatal check returns from the
// function it stands in.
void writeFile(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

struct ConfigLoaded {
    int count = 0;
    void on() { ++count; }
};

}  // namespace

TEST(ResourceManager, SavePathsUnderTheWritableFolder) {
    // A long writable folder works: paths are not cut at 255 bytes.
    std::string root = scratch("resmgr");
    // Each folder name stays short enough for the file system while the whole grows long: this
    // adds 248 characters to root, and "/data/" makes it 254, so with root the save folder passes
    // 255.
    std::string deep = root + "/" + std::string(120, 'a') + "/" + std::string(120, 'b') + "/zavel";
    engine::files::setWritableFolder(deep);
    ResourceManager* res = ResourceManager::GetSingleton();
    EXPECT_EQ(res->getDocumentPath(), deep + "/");
    EXPECT_EQ(res->getDocumentPathWrite(), deep + "/");

    std::string data = deep + "/data/";
    // The first argument becomes the number in the file name and the second picks the kind: 0
    // player, 1 weapon, 2 tool, 3 pve. A kind outside 0 to 3 gives an empty path, as 4 and -1 show
    // below.
    EXPECT_EQ(res->getLocalDataPath(0, 2, false), data + "data_tool_0.dat");
    // Nothing in the case made this folder; it came into being while the paths were asked for.
    EXPECT_TRUE(engine::files::dirExists(data));
    EXPECT_EQ(res->getLocalDataPath(0, 0, true), data + "data_player_0.dat");
    EXPECT_EQ(res->getLocalDataPath(0, 1, true), data + "data_weapon_0.dat");
    EXPECT_EQ(res->getLocalDataPath(7, 3, false), data + "data_pve_7.dat");
    EXPECT_EQ(res->getLocalDataPath(0, 4, true), "");
    EXPECT_EQ(res->getLocalDataPath(0, -1, false), "");
    EXPECT_GT(data.size(), 255u);

    // Twice: the same text, the folder made once.
    EXPECT_EQ(&res->getDataWritePath(), &res->getDataWritePath());
    EXPECT_EQ(res->getDataWritePath(), data);
    EXPECT_EQ(res->getDataReadPath(), data);
    EXPECT_TRUE(res->createDir("data"));  // exists already: true
    std::system(("rm -rf '" + root + "'").c_str());
}

TEST(ResourceManager, SaveFolderThatCannotBeMadeIsLoggedOnce) {
    std::string root = scratch("resmgr_blocked");
    ASSERT_TRUE(engine::files::makeDirs(root));
    // A plain file in the place of a parent folder makes the creation fail for any user, even one
    // whom permissions would not stop.
    writeFile(root + "/blocker", "a file where the folder should be");
    engine::files::setWritableFolder(root + "/blocker");
    LogCapture log;
    ResourceManager* res = ResourceManager::GetSingleton();
    EXPECT_FALSE(res->createDir("data"));
    // Two more tries after the failed createDir, which must not add further log lines.
    res->getLocalDataPath(0, 0, false);
    res->getLocalDataPath(0, 1, false);
    int failures = 0;
    for (const std::string& l : log.lines)
        if (l.find("cannot make the save folder") != std::string::npos) {
            ++failures;
            EXPECT_NE(l.find(root + "/blocker/data"), std::string::npos) << l;
        }
    EXPECT_EQ(failures, 1);
    std::system(("rm -rf '" + root + "'").c_str());
}

TEST(ResourceManager, InitSearchesTheWritableFolderFirst) {
    std::string root = scratch("resmgr_search");
    ASSERT_TRUE(engine::files::makeDirs(root + "/datas"));
    // A title line, a line of column names, then one row. The shipped data has a file of the same
    // name, so the text read back tells which folder was searched first.
    writeFile(root + "/datas/msg.txt", "mine\nid\tname\tdes\n1\tui_notice\tMy notice\n");
    engine::files::setWritableFolder(root);
    engine::files::setResourceBase(ZAVEL_SOURCE_DIR);
    LogCapture log;
    ResourceManager* res = ResourceManager::GetSingleton();
    EXPECT_TRUE(res->Init());
    EXPECT_TRUE(log.contains("---CResourceManager::Init---"));
    EXPECT_TRUE(log.contains("------getDocumentPath .. " + root + "/"));
    std::vector<std::string> paths = engine::files::searchPaths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], root + "/");

    CommonConfig* cfg = CommonConfig::GetSingleton();
    // Loading comes after Init(), when the search paths checked above are in place.
    cfg->LoadConfig();
    EXPECT_EQ(cfg->getMsgString("ui_notice"), "My notice");  // the writable folder's file wins
    EXPECT_GT(cfg->monsterTable.GetRowCount(), 1);       // the rest comes from "assert"
    std::system(("rm -rf '" + root + "'").c_str());
}

TEST(ResourceManager, StartLoadingLoadsPreloadsAndQueuesConfigLoaded) {
    std::string root = scratch("resmgr_loading");
    engine::files::setWritableFolder(root);
    engine::files::setResourceBase(ZAVEL_SOURCE_DIR);
    // A null backend selects the recording one, whose calls are compared at the end.
    engine::audio::setBackend(nullptr);
    EventsDispatcher* events = EventsDispatcher::GetSingleton();
    events->Init();
    ConfigLoaded listener;
    ASSERT_TRUE(
        events->RegisterEventProc(GameEvent::ConfigLoaded, CallBackItemMaker(&listener, &ConfigLoaded::on)));

    ResourceManager* res = ResourceManager::GetSingleton();
    res->Init();
    res->startLoading();
    EXPECT_GT(CommonConfig::GetSingleton()->soundTable.GetRowCount(), 1);
    // startLoading() only queues the event; the listener runs when ProcessAllEvents() is called.
    // The queued entry also carries the source file that posted it.
    ASSERT_EQ(events->queuedCount(), 1);
    EXPECT_NE(std::string(events->lastQueued()->file).find("resource_manager.cpp"), std::string::npos);
    events->ProcessAllEvents(16);
    EXPECT_EQ(listener.count, 1);

    // The menu music and every effect id from 1003 up that has a row, in rising order.
    engine::audio::RecordingAudio* rec = engine::audio::recorder();
    ASSERT_NE(rec, nullptr);
    DataTable& sounds = CommonConfig::GetSingleton()->soundTable;
    std::vector<std::string> want;
    want.push_back("preloadMusic " + sounds.FindRowById(1001)->Get("path").str());
    // An id without a row is left out here just as it must be skipped by the loader. Id 1002 is
    // not expected, so preloading it would break the comparison.
    for (int id = 1003; id <= 1017; ++id)
        if (TableRow* row = sounds.FindRowById(id))
            want.push_back("preloadEffect " + row->Get("path").str());
    std::vector<std::string> got;
    for (const auto& c : rec->calls()) got.push_back(c.op + " " + c.path);
    EXPECT_EQ(got, want);
    std::system(("rm -rf '" + root + "'").c_str());
}

TEST(ResourceManager, LoadEffectRegistersSheetsOfRowsWithAPath) {
    CommonConfig* cfg = CommonConfig::GetSingleton();
    // Row 2 has an empty path between its two tabs, so it must not ask for a sheet.
    cfg->effectTable.Open("effects\nid\tpath\tframes\n1\teffect/boom\t1_8\n2\t\t1_4\n3\teffect/spark\t1_6\n",
                          true);
    std::vector<std::string> sheets;
    // Takes the place of reading sheets from disk: it notes the name asked for and reports
    // success.
    engine::SpriteFrameCache::getInstance()->setSheetLoader(
        [&](const std::string& sheet, engine::SpriteFrameCache&) {
            sheets.push_back(sheet);
            return true;
        });
    ResourceManager* res = ResourceManager::GetSingleton();
    EXPECT_FALSE(res->isEffectLoaded());
    EXPECT_TRUE(res->loadEffect());
    EXPECT_TRUE(res->isEffectLoaded());
    // ".plist" is added to the path of the row, and the sheets come in row order.
    EXPECT_EQ(sheets, (std::vector<std::string>{"effect/boom.plist", "effect/spark.plist"}));
}
