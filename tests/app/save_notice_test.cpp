// The game's saves as the player meets them: the notice over the first window when this run
// cannot save, and a confirmed quit that ends only once the files are on disk.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/quit_flow.h"
#include "engine/platform/save_writer.h"
#include "launch_fixture.h"
#include "progression/player_manager.h"
#include "ui/common/window_manager.h"

namespace {

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SaveNoticeTest : public LaunchTest {
protected:
    void replaceData(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir + "datas");
        std::ofstream(dir + "datas/" + name, std::ios::binary) << text;
    }
};

TEST_F(SaveNoticeTest, AnEmptyGunTableShowsTheNoticeOverTheFirstWindowAndSavesNothing) {
    replaceData("weapon.txt", "");
    launch();
    ui::WindowManager* windows = ui::WindowManager::GetSingleton();
    EXPECT_TRUE(windows->isTopWin(4));  // the toast, over the first window once it exists
    EXPECT_TRUE(saves.empty());
    EXPECT_FALSE(std::filesystem::exists(dir + "data/data_player_0.dat"));
    EXPECT_EQ(logCount("this run writes no save files"), 1);
}

TEST_F(SaveNoticeTest, AnEmptyMessageTableStillSavesAndShowsNoNotice) {
    replaceData("msg.txt", "");
    launch();
    EXPECT_FALSE(ui::WindowManager::GetSingleton()->isOpen(4));
    // Each of the four files is written; a file changed again before the writer reached its
    // first write may be written twice, which is the writer's timing, not the notice's.
    std::vector<std::string> written;
    for (const std::string& f : saves)
        if (std::find(written.begin(), written.end(), f) == written.end()) written.push_back(f);
    EXPECT_EQ(written, theFourFiles());
    for (const std::string& f : theFourFiles()) EXPECT_TRUE(std::filesystem::exists(dir + "data/" + f)) << f;
}

// On a slow disk the confirmed quit still ends with every change on disk: it waits for the
// writer before the director ends (and the process with it).
TEST_F(SaveNoticeTest, TheConfirmedQuitWaitsForTheWriter) {
    launch();
    engine::files::setSaveFaultHook([](engine::files::SaveStep step, const std::string&) {
        if (step == engine::files::SaveStep::SyncTemp)
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return engine::files::SaveFault::None;
    });
    PlayerManager::GetSingleton()->setProp(PlayerManager::kCoin, 98765);  // saved on its own...
    PlayerManager::GetSingleton()->setProp(PlayerManager::kGold, 4321);   // ...and again
    QuitFlow::GetSingleton()->logOutSureCallback(true);
    EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
    std::string player = dir + "data/data_player_0.dat";
    EXPECT_FALSE(engine::files::SaveWriter::shared().pending(player));
    std::string text = readWhole(player);  // straight from the disk, not through the writer
    EXPECT_NE(text.find("98765"), std::string::npos);
    EXPECT_NE(text.find("4321"), std::string::npos);
}

}  // namespace
