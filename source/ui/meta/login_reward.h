#pragma once

#include <string>
#include <vector>

#include "core/cell_parser.h"
#include "ui/common/base_window.h"
#include "window_ids.h"

class RollingBar;
namespace engine::ui {
class ImageView;
class TextBMFont;
}  // namespace engine::ui

namespace ui::window {

// The daily sign-in (window 8): four face-down day boxes, of which the player opens one for
// the day's reward, drawn by weight from the sign-in table's row of the day; a bar counts the
// days taken, and after seven the big box gives several rewards at once. Every reward is
// granted at once and then shown by the reward reveal (window 13).
class LoginReward : public Private::Window<LoginReward, WindowId::LoginReward> {
public:
    static constexpr const char* kLayoutFile = "gui/LoginReward.json";

    static constexpr int kDayBoxes = 4;
    // Days taken before the big box is offered.
    static constexpr int kDaysToBigBox = 7;
    static constexpr int kClickSound = 1003;
    // Analytics sources of the gains: the day box's grant, the day's draw and the big box.
    static constexpr int kSourceDayBox = 2;
    static constexpr int kSourceSignIn = 4;
    static constexpr float kTickSeconds = 0.016f;
    static constexpr float kStarSeconds = 0.08f;
    static constexpr const char* kBarTexture = "gui/bar/load_bar.png";
    static constexpr const char* kGrayBack = "gui/icon/iconbg_gray.png";
    static constexpr const char* kYellowBack = "gui/icon/iconbg_yellow.png";
    static constexpr const char* kStarPicture = "gui/pic/plistStar.png";

    using BaseWindow::init;
    using BaseWindow::post;
    bool init(UILayoutEx* layout);
    bool post() override;
    void onEnter() override;
    void onExit() override;
    void onTouchRoot(engine::Ref* sender, TouchEventType type) override;

    void onTouchOpenBox(engine::Ref* sender, TouchEventType type);
    void onTouchOpenRewardBox(engine::Ref* sender, TouchEventType type);
    // The days-left label, or the big box's offer.
    void updateDaysNum();
    // Rolls the bar to the day count.
    void onLoadingUpdate();
    // The day's reward: type 0 (nothing) when the day's row gives nothing to pick.
    TypeIdNum getRewardIdNum();
    // A tool the player owns, drawn by the tools' sign-in weights; 0 when none is owned.
    int getToolId();
    // The big box's distinct picks.
    std::vector<TypeIdNum> getBigBoxIdNum();

    // The stars over the offered big box.
    void tick(float dt);
    void setAngerStarPlist(float dt);
    void removeDropIconEnd(engine::Node* star);

    bool getCanPick() const { return canPick; }
    bool getCanClose() const { return canClose; }
    RollingBar* getDaysBar() const { return daysBar; }
    engine::ui::ImageView* getBigBox() const { return bigBox; }
    engine::ui::ImageView* getDayBox(int i) const { return i >= 0 && i < kDayBoxes ? dayBoxes[i] : nullptr; }

private:
    // A tool reward's count: a draw over the tool's own sign-in range.
    static int toolCount(int toolId);

    engine::ui::ImageView* bigBox = nullptr;      // "reward_box"
    engine::ui::ImageView* bigBoxIcon = nullptr;  // its "icon"
    engine::ui::ImageView* panel = nullptr;       // "img_bg"
    engine::ui::TextBMFont* daysNum = nullptr;    // "days_num"
    Widget* daysDes = nullptr;                    // "days_des"
    Widget* daysDes1 = nullptr;                   // "days_des1"
    engine::ui::ImageView* canGet = nullptr;      // "img_txt_canget"
    engine::ui::ImageView* barFrame = nullptr;    // "img_loadingBg"
    RollingBar* daysBar = nullptr;
    bool canPick = false;
    bool canClose = false;
    float starTimer = 0;
    engine::ui::ImageView* dayBoxes[kDayBoxes] = {};
    std::string dayBoxBack[kDayBoxes];  // each day box's face-down picture, as the layout gives it
};

}  // namespace ui::window
