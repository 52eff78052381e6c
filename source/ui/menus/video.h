#pragma once

#include "engine/base/geometry.h"
#include "ui/common/base_window.h"
#include "window_ids.h"

namespace engine::ui {
class ScrollView;
}

namespace ui::window {

// The intro comic (window 18): an opening card, five panels on a strip that scrolls from
// panel to panel, then a wide panel that pans sideways. A tap hurries the current step (the
// whole game runs 100 times faster until the next step begins), the skip button leaves at
// once, and the end opens the title screen unless it is open already. The music is silent
// while the comic plays; the menu loop starts when it closes.
class Video : public Private::Window<Video, WindowId::Video> {
public:
    static constexpr const char* kLayoutFile = "gui/Video.json";

    // The scheduler's time scale while a step is hurried.
    static constexpr float kHurryScale = 100.0f;
    // Without taps, seconds from the first tick to the close.
    static constexpr float kWholeComic = 29.08f;

    static constexpr const char* kMusicAfter = "sounds/bgm.ogg";
    static constexpr const char* kSoundPanel1 = "sounds/video_hejiu.wav";
    static constexpr const char* kSoundPanel2 = "sounds/video_baoguodiudi.wav";
    static constexpr const char* kSoundPanel3 = "sounds/video_dakaibaoguo.wav";
    static constexpr const char* kSoundPanel4 = "sounds/video_zhizhangfei.wav";
    static constexpr const char* kSoundPanel5 = "sounds/video_xiaosheng.wav";
    static constexpr const char* kSoundWide = "sounds/video_zuihouyizhangtu.wav";

    using BaseWindow::init;
    bool init(UILayoutEx* layout);
    bool post() override;
    void onEnter() override;
    void onExit() override;
    void onTouchRoot(engine::Ref* sender, TouchEventType type) override;

    // The first scheduler tick after entering starts the comic.
    void Tick(float dt);
    // The steps, each started by the end of the one before.
    void openImgAction();
    void picAction1();
    void picAction2();
    void picAction3();
    void picAction4();
    void picAction5();
    void secScenesAction();
    void closeWin();

    void onTouchOver(engine::Ref* sender, TouchEventType type);
    void userTouch();
    void playNext(float dt);

    bool isStarted() const { return started; }
    bool isEnded() const { return ended; }
    engine::ui::ScrollView* getStrip() const { return strip; }

private:
    // Moves the strip's inner container to the point over the seconds, alongside the chain.
    void moveStrip(const engine::Vec2& to, float seconds);
    static void setTimeScale(float scale);
    static void playSound(const char* path);

    Widget* card = nullptr;       // "img_dec"
    Widget* skip = nullptr;       // "btn_over"
    engine::ui::ScrollView* strip = nullptr;
    Widget* pics[5] = {};         // "img_pic1" .. "img_pic5"
    Widget* wide = nullptr;       // "img_pic_big"
    Widget* hero = nullptr;       // panel 1
    Widget* black = nullptr;
    Widget* girl1 = nullptr;
    Widget* bag1 = nullptr;
    Widget* eye = nullptr;        // "img_yan"
    Widget* item = nullptr;
    Widget* bag2 = nullptr;       // panel 2
    Widget* item1 = nullptr;
    Widget* girl4 = nullptr;      // panel 4
    Widget* paper = nullptr;
    engine::Vec2 bag2Home;
    engine::Vec2 paperHome;
    engine::Vec2 blackHome;
    bool started = false;
    bool ended = false;
};

}  // namespace ui::window
