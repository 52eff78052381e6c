#pragma once

#include <string>

#include "core/cell_parser.h"
#include "engine/base/geometry.h"
#include "ui/common/base_window.h"
#include "window_ids.h"

namespace engine::ui {
class Button;
class ImageView;
class Layout;
class Text;
class TextBMFont;
class TextField;
}  // namespace engine::ui

namespace ui::window {

// The gift-code window (window 20): the player types a code and confirms. Blanks are
// removed, the length is checked, and the player manager says whether the code is valid,
// already redeemed or unknown; the outcome shows in the entry box. A valid code is recorded
// as redeemed and its rewards are granted at once; the entry panel then shrinks away and a
// reward panel shows up to four of them, until a tap on it closes the window. The typed text
// is only ever compared with the codes of the table.
class CodeExchange : public Private::Window<CodeExchange, WindowId::CodeExchange> {
public:
    static constexpr const char* kLayoutFile = "gui/ConvertCode.json";

    // The longest code, in bytes once the blanks are gone.
    static constexpr int kMaxCodeBytes = 28;
    static constexpr int kCards = 4;
    static constexpr int kClickSound = 1003;
    static constexpr int kRefusalSound = 1015;
    // The analytics source of what a code grants.
    static constexpr int kSource = 1;

    using BaseWindow::init;
    using BaseWindow::post;
    bool init(UILayoutEx* layout);
    bool post() override;
    void onEnter() override;
    void onExit() override;

    void onTouchOK(engine::Ref* sender, TouchEventType type);
    void onTouchNameBg(engine::Ref* sender, TouchEventType type);
    void onTouchClose(engine::Ref* sender, TouchEventType type);
    void onTouchPanel(engine::Ref* sender, TouchEventType type);
    // Records and grants a valid code and fills the cards.
    void showReward(const std::string& code);
    // Fills one card; false (the card left as it was) for an item without a picture.
    bool setIconImg(engine::ui::ImageView* icon, engine::ui::TextBMFont* num, const TypeIdNum& item);
    void showRewardUI();

    const std::string& getCodeText() const { return codeText; }
    engine::ui::TextField* getInputField() const { return inputField; }
    engine::ui::Text* getInputDec() const { return inputDec; }
    engine::ui::Button* getOkButton() const { return btnOk; }
    engine::ui::Button* getCloseButton() const { return btnClose; }
    engine::ui::ImageView* getInputBg() const { return inputBg; }
    engine::ui::Layout* getRewardPanel() const { return rewardPanel; }
    Widget* getRewardCard(int i) const { return i >= 0 && i < kCards ? rewardItems[i] : nullptr; }
    // The message key the entry box shows.
    const std::string& getMessageKey() const { return messageKey; }

private:
    void showMessage(const char* key);

    std::string codeText;
    engine::ui::ImageView* imgCodeBg = nullptr;
    engine::ui::Button* btnOk = nullptr;
    engine::ui::Button* btnClose = nullptr;
    engine::ui::ImageView* inputBg = nullptr;
    Widget* rewardItems[kCards] = {};
    engine::ui::TextField* inputField = nullptr;
    engine::ui::Text* inputDec = nullptr;
    engine::ui::Layout* rewardPanel = nullptr;
    Widget* rewardTitle = nullptr;
    engine::Vec2 titlePos;
    engine::Vec2 itemPos[kCards];
    std::string messageKey;
};

}  // namespace ui::window
