#pragma once

// The ground of the shop tests: the game launched headless on the shipped data in a fresh
// writable folder (data files dropped into its "datas/" first replace the shipped ones), sound
// on over the recording audio backend, and the shop opened and driven frame by frame through
// the real touch dispatcher.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/game_manager.h"
#include "core/callback_item.h"
#include "core/common_config.h"
#include "core/event_center.h"
#include "core/event_ids.h"
#include "core/events_dispatcher.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/platform/audio.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/plist_dict.h"
#include "engine/platform/save_file.h"
#include "engine/ui/image_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "progression/guide_manager.h"
#include "progression/player_manager.h"
#include "progression/save_file.h"
#include "progression/tool_manager.h"
#include "progression/weapon_manager.h"
#include "services/resource_manager.h"
#include "services/sound_manager.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "ui/common/common_func.h"
#include "ui/common/window_manager.h"
#include "ui/shop/shop.h"

namespace shoptest {

using engine::Vec2;
using engine::ui::ImageView;
using engine::ui::Widget;
using ui::window::Shop;
using ui::window::ShopButton;

// Counts the events 8 the shop pushes, by the window id they carry.
struct ReadyRecorder {
    std::vector<int> windows;
    void on8(int window) { windows.push_back(window); }
    void listen() {
        CallbackItem* item = CallBackItemMaker(this, &ReadyRecorder::on8);
        ASSERT_TRUE(EventsDispatcher::GetSingleton()->RegisterEventProc(GameEvent::WindowReady, item));
    }
    int count(int window) const {
        int n = 0;
        for (int w : windows) n += w == window ? 1 : 0;
        return n;
    }
};

class ShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::files::setWritableFolder(dir.path());
        ResourceManager::setAssetsFolder(std::string(ZAVEL_SOURCE_DIR) + "/assert");
        engine::Clock::set(1800000000.0);
        engine::audio::setBackend(nullptr);
        engine::jni::clearStaticMethods();
        engine::setLogSink([this](engine::LogLevel, std::string_view text) { logLines.emplace_back(text); });
        beforeLaunch();
        ASSERT_TRUE(app.launch());
        engine::Director::getInstance()->drawScene(0.0f);
        flushSaves();
        ASSERT_TRUE(GameManager::GetSingleton()->isStarted());
        SoundManager::GetSingleton()->setSwitches([] { return true; }, [] { return true; });
        windows = ui::WindowManager::GetSingleton();
        ready.listen();
    }
    void TearDown() override {
        EventsDispatcher::GetSingleton()->UnregisterEventProc(&ready);
        flushSaves();
        gamereset::resetGame();
    }

    // Runs before the game starts: data files to drop into the writable folder.
    virtual void beforeLaunch() {}
    void writeData(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir.path() + "datas");
        TempDir::write(dir.path() + "datas/" + name, text);
    }
    // A layout for the window in the writable folder that holds nothing but its background
    // "img_bg" showing picture: every part the window looks up is missing.
    void writeBareLayout(const std::string& window, const std::string& picture) {
        std::filesystem::create_directories(dir.path() + "gui");
        TempDir::write(dir.path() + "gui/" + window + ".json",
                       R"({"version": 1, "root": {"type": "Layout", "name": "root", "size": [1280, 720],
                           "children": [{"type": "ImageView", "name": "img_bg", "image": ")" +
                           picture + R"("}]}})");
    }
    // Some line logged since the launch holds part.
    bool logged(const std::string& part) const {
        for (const std::string& line : logLines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // Opens the shop; the first card is made at once.
    Shop* openShop() {
        EXPECT_TRUE(windows->open(WindowId::Shop));
        return shop();
    }
    static Shop* shop() { return ui::WindowManager::GetSingleton()->findWindow<Shop>(); }
    // Frames until the list is complete (at most two seconds of them).
    void finishBuild() {
        ASSERT_TRUE(runner.runUntil([] { return !shop()->isWaitLoading(); }, 120));
        runner.step();  // delivers event 8
    }
    Shop* openFinished() {
        Shop* s = openShop();
        finishBuild();
        return s;
    }
    // Taps a tab button through the dispatcher and lets its list finish.
    void tapTab(int tab, bool finish = true) {
        tapWidget(shop()->getTabBtn(tab));
        if (finish) finishBuild();
    }

    // The middle of a widget on the screen.
    static Vec2 middle(const Widget* w) {
        const engine::Size s = w->getContentSize();
        return w->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
    void tapWidget(const Widget* w) {
        ASSERT_NE(w, nullptr);
        runner.tap(middle(w));
    }

    // Effects played on the recording backend since the last clearSounds, by path.
    static std::vector<std::string> effects() {
        std::vector<std::string> out;
        for (const auto& call : engine::audio::recorder()->calls())
            if (call.op == "playEffect") out.push_back(call.path);
        return out;
    }
    static void clearSounds() { engine::audio::recorder()->clearCalls(); }
    static std::string soundPath(int id) {
        return CommonConfig::GetSingleton()->soundTable.FindRowById(id)->Get("path").str();
    }

    // The managers.
    static PlayerManager* player() { return PlayerManager::GetSingleton(); }
    static WeaponManager* weapons() { return WeaponManager::GetSingleton(); }
    static ToolManager* tools() { return ToolManager::GetSingleton(); }
    static GuideManager* guide() { return GuideManager::GetSingleton(); }
    static CommonConfig* config() { return CommonConfig::GetSingleton(); }

    // A child of the widget by name.
    template <class T = Widget>
    static T* child(const engine::Node* parent, const char* name) {
        return engine::ui::findWidget<T>(parent, name);
    }
    static std::string label(const engine::Node* parent, const char* name) {
        auto* bm = child<engine::ui::TextBMFont>(parent, name);
        return bm ? bm->getString() : std::string("<no label>");
    }
    static std::string picture(const engine::Node* parent, const char* name) {
        auto* image = child<ImageView>(parent, name);
        return image ? image->getTextureFile() : std::string("<no image>");
    }
    static std::string picture(const ImageView* image) { return image ? image->getTextureFile() : "<null>"; }

    std::string savedFile(const std::string& name) const { return dir.path() + "data/" + name; }
    // What the save file name holds under key (its JSON text), after the pending saves are written.
    std::string savedSection(const std::string& file, const std::string& key) {
        flushSaves();
        engine::plist::DictStatus status = engine::plist::DictStatus::Missing;
        engine::plist::Dict dict = engine::plist::readDict(savedFile(file), &status);
        EXPECT_EQ(status, engine::plist::DictStatus::Ok) << file;
        return dict[key];
    }

    TempDir dir{"zavel_shop"};
    GameApp app;
    engine::headless::Runner runner;
    std::vector<std::string> logLines;
    ui::WindowManager* windows = nullptr;
    ReadyRecorder ready;
};

}  // namespace shoptest
