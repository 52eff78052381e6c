// The dialogue (window 14) with its shipped layout and the shipped levels and speakers: lines one
// per tap, the sides and their fly-ins, an early tap, the opener called back once however the
// window goes, and the battle's way in through the window port.

#include "engine/director/director.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "item_types.h"
#include "overlay_fixture.h"
#include "ui/overlays/description.h"
#include "ui/overlays/dialogue.h"
#include "ui_port.h"

using namespace overlaytest;
using ui::window::Dialogue;

namespace {

// The opener: counts its call-backs, and may do something when called.
class Opener : public engine::Ref {
public:
    void done() {
        ++calls;
        if (then) then();
    }
    int calls = 0;
    std::function<void()> then;
};

class DialogueTest : public OverlayTest {
protected:
    Dialogue* chat() { return static_cast<Dialogue*>(manager->getWindow(WindowId::Dialogue)); }
    bool openChat(int level, int phase) {
        return manager->open<WindowId::Dialogue>(level, phase, &opener, &Opener::done);
    }
    engine::ui::Widget* bubble(bool left) { return widgetOf(WindowId::Dialogue, left ? "chatbg1" : "chatbg2"); }
    engine::ui::Text* label(bool left, const char* name) {
        return engine::ui::findWidget<engine::ui::Text>(bubble(left), name);
    }
    std::string line(bool left) { return label(left, "txt_chat")->getString(); }
    std::string face(bool left) {
        return engine::ui::findWidget<engine::ui::ImageView>(bubble(left), "facebg")->getTextureFile();
    }
    // A tap anywhere on the dialogue.
    void tapChat() { tap(Vec2(640, 500)); }
    // Past the line tick (0.1 s) and both halves of a fly-in (0.3 s).
    void settle() { advance(0.35); }
    static bool tickScheduled(Dialogue* w) {
        return engine::Director::getInstance()->getScheduler()->isScheduled(&Dialogue::tickTxt, w);
    }
    // A level of the test with the dialogue cell given.
    void addLevel(int id, const std::string& chat1, const std::string& chat2 = "") {
        addRow(config()->gameTable, {{"id", std::to_string(id)}, {"chat1", chat1}, {"chat2", chat2}}, true);
    }

    Opener opener;
};

}  // namespace

TEST_F(DialogueTest, SpeakersAlternateSidesAndEachChangeFliesTheOtherBubbleIn) {
    // Level 1: Old Salt on the left, then Mira on the right.
    ASSERT_TRUE(openChat(1, 1));
    Dialogue* w = chat();
    EXPECT_EQ(w->getLineCount(), 2);
    EXPECT_EQ(w->getLineIndex(), 1);
    // The left bubble flies in from off the left; the right one waits off the right, flat.
    EXPECT_TRUE(bubble(true)->isVisible());
    EXPECT_FALSE(bubble(false)->isVisible());
    EXPECT_FLOAT_EQ(bubble(true)->getPositionX(), Dialogue::kLeftOffX);
    EXPECT_FLOAT_EQ(bubble(true)->getScaleY(), Dialogue::kLeftOffScaleY);
    EXPECT_FLOAT_EQ(bubble(false)->getPositionX(), Dialogue::kRightOffX);
    EXPECT_FLOAT_EQ(bubble(false)->getScaleY(), Dialogue::kRightOffScaleY);
    EXPECT_EQ(label(true, "txt_name")->getString(), "Old Salt");
    EXPECT_EQ(face(true), "icon/chat/oldsalt.png");
    EXPECT_EQ(line(true), " ");  // written by the first tick
    settle();
    EXPECT_EQ(bubble(true)->getPosition(), Vec2(330, 130));
    EXPECT_FLOAT_EQ(bubble(true)->getScaleY(), 1.0f);
    EXPECT_EQ(line(true), msg("chat0111"));
    EXPECT_TRUE(isDrawn(label(true, "txt_chat")));
    EXPECT_FALSE(isDrawn(label(false, "txt_chat")));

    tapChat();
    EXPECT_EQ(w->getLineIndex(), 2);
    EXPECT_FALSE(bubble(true)->isVisible());
    EXPECT_FLOAT_EQ(bubble(true)->getPositionX(), Dialogue::kLeftOffX);
    EXPECT_FLOAT_EQ(bubble(true)->getScaleY(), Dialogue::kLeftOffScaleY);
    EXPECT_TRUE(bubble(false)->isVisible());
    EXPECT_TRUE(w->isRightShown());
    EXPECT_FALSE(w->isLeftShown());
    EXPECT_EQ(label(false, "txt_name")->getString(), "Mira");
    EXPECT_EQ(face(false), "icon/chat/mira.png");
    settle();
    EXPECT_EQ(bubble(false)->getPosition(), Vec2(950, 130));
    EXPECT_EQ(line(false), msg("chat0112"));
    EXPECT_FALSE(isDrawn(label(true, "txt_chat")));
    EXPECT_TRUE(isDrawn(label(false, "txt_chat")));
    // All four labels are black.
    for (bool left : {true, false}) {
        EXPECT_EQ(label(left, "txt_chat")->getColor(), engine::Color3B::BLACK);
        EXPECT_EQ(label(left, "txt_name")->getColor(), engine::Color3B::BLACK);
    }
}

TEST_F(DialogueTest, TwoLinesOnOneSideReplaceTheTextInPlace) {
    addLevel(9201, "chat0111_2_1|chat0112_1_1|chat0511_3_0");
    ASSERT_TRUE(openChat(9201, 1));
    settle();
    tapChat();
    EXPECT_EQ(chat()->getLineIndex(), 2);
    // No second fly-in: the bubble stands where it stood.
    EXPECT_EQ(bubble(true)->getPosition(), Vec2(330, 130));
    EXPECT_EQ(bubble(true)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(label(true, "txt_name")->getString(), "Mira");
    settle();
    EXPECT_EQ(line(true), msg("chat0112"));
    tapChat();  // the third line changes side: the right bubble flies in from off the right
    EXPECT_FALSE(bubble(true)->isVisible());
    EXPECT_EQ(label(false, "txt_name")->getString(), "Warlord");
    EXPECT_GT(bubble(false)->getPositionX(), 950.0f);
    EXPECT_EQ(bubble(false)->getNumberOfRunningActions(), 1u);
    settle();
    EXPECT_EQ(bubble(false)->getPosition(), Vec2(950, 130));
}

TEST_F(DialogueTest, AnEarlyTapCompletesTheLineButDoesNotSkipIt) {
    ASSERT_TRUE(openChat(1, 1));
    tapChat();  // two frames: before the first tick
    EXPECT_EQ(chat()->getLineIndex(), 1);
    EXPECT_FALSE(chat()->isLineDone());
    advance(0.1);
    EXPECT_EQ(line(true), msg("chat0111"));
    EXPECT_TRUE(chat()->isLineDone());
    EXPECT_EQ(chat()->getLineIndex(), 1);
    tapChat();
    EXPECT_EQ(chat()->getLineIndex(), 2);
    // The same for the second line: a tap at once keeps it.
    tapChat();
    EXPECT_EQ(chat()->getLineIndex(), 2);
    EXPECT_TRUE(manager->isOpen(WindowId::Dialogue));
    EXPECT_EQ(opener.calls, 0);
}

TEST_F(DialogueTest, TheTapAfterTheLastLineClosesAndCallsTheOpenerOnce) {
    ASSERT_TRUE(openChat(1, 1));
    settle();
    tapChat();
    settle();
    EXPECT_EQ(opener.calls, 0);
    tapChat();
    EXPECT_FALSE(manager->isOpen(WindowId::Dialogue));
    EXPECT_EQ(opener.calls, 1);
    EXPECT_FALSE(chat()->isRunning());
    EXPECT_EQ(chat()->getLineIndex(), 0);
    EXPECT_FALSE(chat()->isHoldingTarget());
    EXPECT_FALSE(tickScheduled(chat()));
    advance(1.0);
    EXPECT_EQ(opener.calls, 1);
    EXPECT_EQ(only({"OPEN", "CLOSE"}), (std::vector<std::string>{"OPEN 14", "CLOSE 14"}));
    // The next opening starts from its first line.
    ASSERT_TRUE(openChat(1, 1));
    EXPECT_EQ(chat()->getLineIndex(), 1);
    EXPECT_EQ(label(true, "txt_name")->getString(), "Old Salt");
}

TEST_F(DialogueTest, PhaseOneReadsChat1AndEveryOtherPhaseChat2) {
    struct Case {
        int phase;
        const char* firstKey;
        bool left;
        const char* speaker;
    };
    for (const Case& c : {Case{1, "chat1011", false, "Warlord"}, Case{2, "chat1021", false, "Warlord"},
                          Case{0, "chat1021", false, "Warlord"}, Case{7, "chat1021", false, "Warlord"}}) {
        SCOPED_TRACE("phase " + std::to_string(c.phase));
        ASSERT_TRUE(openChat(10, c.phase));
        settle();
        EXPECT_EQ(line(c.left), msg(c.firstKey));
        EXPECT_EQ(label(c.left, "txt_name")->getString(), c.speaker);
        manager->close(WindowId::Dialogue);
    }
    EXPECT_EQ(opener.calls, 4);
}

TEST_F(DialogueTest, AnEmptyDialogueOpensBlankAndTheFirstTapClosesIt) {
    addLevel(9202, "", "");
    addLevel(9203, "chat0111_99_1");  // a speaker without a row is dropped
    for (int level : {2, 9202, 9203, 987654}) {
        SCOPED_TRACE(level);
        opener.calls = 0;
        ASSERT_TRUE(openChat(level, 1));
        EXPECT_TRUE(manager->isOpen(WindowId::Dialogue));
        EXPECT_EQ(opener.calls, 0);
        EXPECT_FALSE(bubble(true)->isVisible());
        EXPECT_FALSE(bubble(false)->isVisible());
        advance(0.3);
        tapChat();
        EXPECT_FALSE(manager->isOpen(WindowId::Dialogue));
        EXPECT_EQ(opener.calls, 1);
        EXPECT_FALSE(tickScheduled(chat()));
    }
}

TEST_F(DialogueTest, MissingTextsShowEmptyAndRawNamesShowRaw) {
    // A speaker whose name is neither UTF-8 nor GB2312 is shown as it stands, never as nothing.
    addRow(config()->chatRoleTable, {{"id", "77"}, {"name", "Cap\xff"}, {"iconpath", ""}});
    addLevel(9204, "nosuchkey_77_1");
    ASSERT_TRUE(openChat(9204, 1));
    settle();
    EXPECT_EQ(line(true), "");
    EXPECT_EQ(label(true, "txt_name")->getString(), "Cap\xff");
    EXPECT_EQ(face(true), "gui/chat/face_bg.png");  // no portrait: the frame stays
}

TEST_F(DialogueTest, ClosedFromElsewhereItStopsItsTickCallsBackOnceAndStartsOverNextTime) {
    ASSERT_TRUE(openChat(1, 1));
    settle();
    tapChat();  // the second line is being written
    Dialogue* w = chat();
    manager->close(WindowId::Dialogue);
    EXPECT_EQ(opener.calls, 1);
    EXPECT_FALSE(w->isRunning());
    EXPECT_EQ(w->getLineIndex(), 0);
    EXPECT_EQ(w->getLineCount(), 0);
    EXPECT_FALSE(tickScheduled(w));
    advance(1.0);  // no tick reads the emptied list
    EXPECT_EQ(opener.calls, 1);
    ASSERT_TRUE(openChat(1, 1));
    EXPECT_EQ(w->getLineIndex(), 1);
    EXPECT_TRUE(w->isLeftShown());

    // The quit's closeAll takes it down the same way.
    manager->closeAll();
    EXPECT_EQ(opener.calls, 2);
    EXPECT_FALSE(tickScheduled(w));
    advance(1.0);
    EXPECT_EQ(opener.calls, 2);
}

TEST_F(DialogueTest, AnOpenerThatOpensAWindowAsTheQuitClosesEverythingLeavesNothingOpen) {
    // The battle's closing dialogue goes on with the banner; at the quit nothing may stay up.
    opener.then = [this] { manager->open<WindowId::Description>(ItemType::NewMonster, 1001); };
    ASSERT_TRUE(openChat(10, 2));
    settle();
    manager->closeAll();
    EXPECT_EQ(opener.calls, 1);
    EXPECT_FALSE(manager->isOpen(WindowId::Description));
    EXPECT_FALSE(manager->isOpen(WindowId::Dialogue));
    EXPECT_EQ(manager->getWindowOpenNum(), 0);
    EXPECT_EQ(manager->getWindowLayer()->getChildrenCount(), 0u);
    advance(0.5);
}

TEST_F(DialogueTest, AtItsEndTheOpenerMayOpenTheNextWindowAtOnce) {
    opener.then = [this] { EXPECT_TRUE(manager->open<WindowId::Description>(ItemType::NewMonster, 1001)); };
    ASSERT_TRUE(openChat(1, 1));
    settle();
    tapChat();
    settle();
    tapChat();
    EXPECT_EQ(opener.calls, 1);
    EXPECT_TRUE(manager->isOpen(WindowId::Description));
    EXPECT_FALSE(manager->isOpen(WindowId::Dialogue));
    EXPECT_EQ(only({"OPEN", "CLOSE"}), (std::vector<std::string>{"OPEN 14", "CLOSE 14", "OPEN 22"}));
}

TEST_F(DialogueTest, TheBattleOpensItThroughTheWindowPort) {
    int closes = 0;
    ASSERT_TRUE(UiPort::get().openDialogue(10, 2, [&closes] { ++closes; }));
    EXPECT_TRUE(manager->isOpen(WindowId::Dialogue));
    settle();
    EXPECT_EQ(line(false), msg("chat1021"));
    tapChat();
    settle();
    EXPECT_EQ(line(true), msg("chat1022"));
    EXPECT_EQ(closes, 0);
    tapChat();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(manager->isOpen(WindowId::Dialogue));
    advance(0.5);
    EXPECT_EQ(closes, 1);

    // Closed from elsewhere, the battle still hears of it once.
    ASSERT_TRUE(UiPort::get().openDialogue(1, 1, [&closes] { ++closes; }));
    manager->close(WindowId::Dialogue);
    EXPECT_EQ(closes, 2);
}
