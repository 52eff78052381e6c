#include "ui/overlays/dialogue.h"

#include "core/common_config.h"
#include "engine/action/actions_interval.h"
#include "engine/director/director.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "ui/common/common_func.h"
#include "ui/common/window_manager.h"

namespace ui::window {

namespace {

using engine::ui::ImageView;
using engine::ui::Text;

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

void setLabel(Text* label, const std::string& text) {
    if (label) label->setString(text);
}

}  // namespace

bool Dialogue::init(UILayoutEx* root) {
    if (!BaseWindow::init(root, true)) return false;
    leftBubble = dynamic_cast<Widget*>(layout->getChildByName("chatbg1"));
    rightBubble = dynamic_cast<Widget*>(layout->getChildByName("chatbg2"));
    // Without both bubbles no line could be shown: refuse to be built.
    if (!leftBubble || !rightBubble) return false;
    leftChatText = engine::ui::findWidget<Text>(leftBubble, "txt_chat");
    leftNameText = engine::ui::findWidget<Text>(leftBubble, "txt_name");
    rightChatText = engine::ui::findWidget<Text>(rightBubble, "txt_chat");
    rightNameText = engine::ui::findWidget<Text>(rightBubble, "txt_name");
    leftFace = engine::ui::findWidget<ImageView>(leftBubble, "facebg");
    rightFace = engine::ui::findWidget<ImageView>(rightBubble, "facebg");
    for (Text* label : {leftChatText, leftNameText, rightChatText, rightNameText}) {
        if (label) label->setColor(engine::Color3B::BLACK);
    }
    leftHomePos = leftBubble->getPosition();
    rightHomePos = rightBubble->getPosition();
    return true;
}

bool Dialogue::post(int level, int phase, engine::Ref* opener, Private::SEL_CallFunc done) {
    // An opener still held from a showing that never reached the screen is let go unheard.
    if (target && target != opener) target->release();
    if (opener && opener != target) opener->retain();
    target = opener;
    callback = done;

    shownLength = 0;
    leftShown = false;
    rightShown = false;
    lineDone = false;
    // Each line shows its own bubble; until the first one nothing of the last dialogue stays.
    leftBubble->stopAllActions();
    rightBubble->stopAllActions();
    leftBubble->setVisible(false);
    rightBubble->setVisible(false);

    if (TableRow* row = CommonConfig::GetSingleton()->gameTable.FindRowById(level)) {
        std::vector<ChatInfo> lines;
        CellParser::readStringData(row->Get(phase == 1 ? "chat1" : "chat2").str(), lines);
        chats = std::move(lines);
    }
    onNextChat(nullptr, TouchEventType::ENDED);
    return true;
}

void Dialogue::onEnter() {
    BaseWindow::onEnter();
    layout->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onNextChat(sender, type); });
}

void Dialogue::onNextChat(engine::Ref* sender, TouchEventType type) {
    (void)sender;
    if (type != TouchEventType::ENDED) return;
    if (!running) {
        scheduler()->schedule(&Dialogue::tickTxt, this, kTickSeconds);
        lineDone = true;
        running = true;
        layout->setTouchEnabled(true);
        layout->setVisible(true);
    }
    const int count = static_cast<int>(chats.size());
    if (lineIndex < count || !lineDone) {
        if (!lineDone) {
            // Still being written: the tap completes the line, the next tap moves on.
            if (lineIndex >= 1 && lineIndex <= count) {
                shownLength = static_cast<int>(
                    CommonConfig::GetSingleton()->getMsgString(chats[lineIndex - 1].text).size());
            }
            return;
        }
        lineDone = false;
        ++lineIndex;
        shownLength = 0;
        showLine(chats[lineIndex - 1]);
        return;
    }
    stopLines();
    clearLabels();
    onChatEnd();
}

void Dialogue::showLine(const ChatInfo& line) {
    const std::string name =
        line.speakerRow ? CommonFunc::tableText(line.speakerRow->Get("name").str()) : std::string();
    const std::string face = line.speakerRow ? line.speakerRow->Get("iconpath").str() : std::string();
    // A bubble still flying in when the side changes stops where it is.
    leftBubble->stopAllActions();
    rightBubble->stopAllActions();
    if (line.side) {
        leftBubble->setVisible(true);
        rightBubble->setPositionX(kRightOffX);
        rightBubble->setScaleY(kRightOffScaleY);
        rightBubble->setVisible(false);
        setLabel(leftChatText, " ");
        setLabel(leftNameText, name);
        if (leftFace && !face.empty()) leftFace->loadTexture(face);
        if (!leftShown) {
            leftBubble->setPositionX(kLeftOffX);
            leftBubble->setScaleY(kLeftOffScaleY);
            rightShown = false;
            leftShown = true;
            leftBubble->runAction(engine::Sequence::create(
                {engine::MoveTo::create(kFlySeconds, leftHomePos), engine::ScaleTo::create(kFlySeconds, 1.0f)}));
        } else {
            // The line before was on this side too: the bubble stands at home already.
            leftBubble->setPosition(leftHomePos);
            leftBubble->setScale(1.0f);
        }
    } else {
        leftBubble->setVisible(false);
        leftBubble->setPositionX(kLeftOffX);
        leftBubble->setScaleY(kLeftOffScaleY);
        rightBubble->setVisible(true);
        setLabel(rightChatText, " ");
        setLabel(rightNameText, name);
        if (rightFace && !face.empty()) rightFace->loadTexture(face);
        if (!rightShown) {
            rightBubble->setPositionX(kRightOffX);
            rightBubble->setScaleY(kRightOffScaleY);
            rightShown = true;
            leftShown = false;
            rightBubble->runAction(engine::Sequence::create(
                {engine::MoveTo::create(kFlySeconds, rightHomePos), engine::ScaleTo::create(kFlySeconds, 1.0f)}));
        } else {
            rightBubble->setPosition(rightHomePos);
            rightBubble->setScale(1.0f);
        }
    }
}

void Dialogue::tickTxt(float dt) {
    (void)dt;
    if (lineDone) return;
    // Only a line on show is written; a dialogue that has been taken down has none.
    if (lineIndex < 1 || lineIndex > static_cast<int>(chats.size())) {
        stopLines();
        return;
    }
    const ChatInfo& line = chats[lineIndex - 1];
    const std::string text = CommonConfig::GetSingleton()->getMsgString(line.text);
    shownLength = static_cast<int>(text.size());
    setLabel(line.side ? leftChatText : rightChatText, text.substr(0, static_cast<std::size_t>(shownLength)));
    if (shownLength >= static_cast<int>(text.size())) {
        shownLength = 0;
        lineDone = true;
    }
}

void Dialogue::onChatEnd() {
    WindowManager* manager = WindowManager::GetSingleton();
    // An empty dialogue ends inside post, before the window is on screen: the opener then hears
    // of it when the first tap takes the window down.
    if (!manager->isOpen(WINDOW_ID)) {
        manager->close(WINDOW_ID);
        return;
    }
    // The opener goes on once the window has left the screen, so it may open windows freely
    // (the battle-over banner after the closing dialogue).
    engine::Ref* opener = target;
    Private::SEL_CallFunc done = callback;
    target = nullptr;
    callback = nullptr;
    manager->close(WINDOW_ID);
    if (opener && done) (opener->*done)();
    if (opener) opener->release();
}

void Dialogue::stopLines() {
    scheduler()->unschedule(&Dialogue::tickTxt, this);
    running = false;
    lineIndex = 0;
    lineDone = false;
    shownLength = 0;
}

void Dialogue::clearLabels() {
    for (Text* label : {leftChatText, leftNameText, rightChatText, rightNameText}) setLabel(label, " ");
}

void Dialogue::onExit() {
    // Closed from elsewhere (another window's open, the quit's closeAll) in the middle of the
    // dialogue: the tick stops here, and the next opening starts from its first line.
    stopLines();
    clearLabels();
    leftBubble->stopAllActions();
    rightBubble->stopAllActions();
    engine::Ref* opener = target;
    Private::SEL_CallFunc done = callback;
    target = nullptr;
    callback = nullptr;
    chats.clear();
    BaseWindow::onExit();
    // The opener hears of it once, whoever took the window down.
    if (opener && done) (opener->*done)();
    if (opener) opener->release();
}

}  // namespace ui::window
