#pragma once

#include <vector>

#include "core/cell_parser.h"
#include "ui/common/base_window.h"
#include "window_ids.h"

namespace engine::ui {
class ImageView;
class Text;
}  // namespace engine::ui

namespace ui::window {

// The dialogue around a battle (window 14): a left and a right speech bubble, each with a
// portrait, a name and a line. It plays the lines of a level's "chat1" (phase 1, before the
// battle) or "chat2" (any other phase, after it) one per tap; the speaker's side decides the
// bubble, and a change of side flies the other bubble in. A tap while a line is still being
// written completes it instead of skipping it. The tap after the last line closes the window.
// The opener's member function runs once whenever the window leaves the screen, ended by the
// player or closed from elsewhere.
class Dialogue : public Private::Window<Dialogue, WindowId::Dialogue, Private::BaseWindow_4<int, int, engine::Ref*, Private::SEL_CallFunc>> {
public:
    static constexpr const char* kLayoutFile = "gui/DuiHua.json";

    // Seconds between two line ticks, and of each half of a bubble's fly-in.
    static constexpr float kTickSeconds = 0.1f;
    static constexpr float kFlySeconds = 0.15f;
    // Where a bubble waits off its side before it flies in, and its vertical scale there.
    static constexpr float kLeftOffX = -250.0f;
    static constexpr float kRightOffX = 1500.0f;
    static constexpr float kLeftOffScaleY = 0.2f;
    static constexpr float kRightOffScaleY = 0.01f;

    using BaseWindow::init;
    using BaseWindow_4::post;
    bool init(UILayoutEx* layout);
    // Sets the level's dialogue of that phase up and shows its first line; always true. The
    // target is held (retained) until the window leaves the screen.
    bool post(int level, int phase, engine::Ref* target, Private::SEL_CallFunc callback) override;
    void onEnter() override;
    void onExit() override;
    void onEnterEnd() {}

    // The tap handler of the whole window (post calls it once to show the first line).
    void onNextChat(engine::Ref* sender, TouchEventType type);
    // Writes the current line (every kTickSeconds while the dialogue runs).
    void tickTxt(float dt);
    void onChatEnd();

    // What the window shows, for its tests.
    int getLineIndex() const { return lineIndex; }
    int getLineCount() const { return static_cast<int>(chats.size()); }
    bool isRunning() const { return running; }
    bool isLineDone() const { return lineDone; }
    bool isLeftShown() const { return leftShown; }
    bool isRightShown() const { return rightShown; }
    bool isHoldingTarget() const { return target != nullptr; }

private:
    // Shows line number lineIndex (1-based) in its bubble.
    void showLine(const ChatInfo& line);
    // Stops the line tick and forgets the line state, so the next opening starts over.
    void stopLines();
    void clearLabels();

    Widget* leftBubble = nullptr;
    Widget* rightBubble = nullptr;
    engine::ui::Text* leftChatText = nullptr;
    engine::ui::Text* leftNameText = nullptr;
    engine::ui::Text* rightChatText = nullptr;
    engine::ui::Text* rightNameText = nullptr;
    engine::ui::ImageView* leftFace = nullptr;
    engine::ui::ImageView* rightFace = nullptr;
    engine::Vec2 leftHomePos;
    engine::Vec2 rightHomePos;
    Private::SEL_CallFunc callback = nullptr;
    engine::Ref* target = nullptr;
    bool leftShown = false;
    bool rightShown = false;
    std::vector<ChatInfo> chats;
    bool running = false;
    bool lineDone = false;
    int lineIndex = 0;
    int shownLength = 0;
};

}  // namespace ui::window
