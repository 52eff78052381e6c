// Item icons and names, and the common UI helpers: button feedback through real
// touches, the panel pop-in, scroll-list placement and currency colours.

#include "core/cell_parser.h"
#include "core/common_config.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "progression/player_manager.h"
#include "ui/common/common_func.h"
#include "ui/common/pic_make.h"
#include "window_test_support.h"

using namespace wintest;
using engine::Color3B;

namespace {

// Replaces the shared configuration tables with a few rows, so that the expected icons and names
// can be read off right here.
class HelpersTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        CommonConfig* config = CommonConfig::GetSingleton();
        // Tables are tab-separated text: a title line, a line of column names, then the rows. The
        // second name is stored as the GB2312 bytes B5 B6, and the name test expects it back as
        // the UTF-8 bytes E5 88 80.
        config->weaponTable.Open(
            "guns\nid\ticon\tname\n"
            "1\tgui/icon/gun1.png\tPistol\n"
            "2\tgui/icon/gun2.png\t\xB5\xB6\n",  // a GB2312 name
            true);
        config->toolTable.Open("tools\nid\ticon\tname\n5\tgui/icon/tool5.png\tBomb\n", true);
        config->monsterTable.Open("monsters\nid\ticon\tname\n301\tgui/icon/ally301.png\tParrot\n", true);
        config->msgTable.Open("msg\nid\tname\tdes\n1\tcoin\tCoins\n2\tenergy\tEnergy\n3\treborn\tBread\n",
                              true);
    }
};

// A callback target for the pop-in helper, which takes an engine::Ref and a member function.
struct Clicked : engine::Ref {
    void done() { ++calls; }
    int calls = 0;
};

}  // namespace

// ---- item icons ---------------------------------------------------------------------------

TEST_F(HelpersTest, IconsByType) {
    // Both functions go through one table because they can differ: type 15 makes point.png but
    // sets other/box.png. Where there is no picture, makePic returns null and setIconPic leaves
    // the image as it was. That covers an id without a row (9, 99), types without an icon (6 and
    // 14) and types out of range (0, -3 and 16).
    struct Case {
        int type, id;
        const char* made;  // makePic; "" for none
        const char* set;   // setIconPic; "" keeps the old picture
    };
    for (const Case& c :
         {Case{1, 0, "gui/icon/glodcoin.png", "gui/icon/glodcoin.png"},
          Case{4, 0, "gui/icon/bread.png", "gui/icon/bread.png"},
          Case{5, 0, "gui/icon/bomb.png", "gui/icon/bomb.png"},
          Case{12, 0, "other/addHp.png", "other/addHp.png"},
          Case{8, 5, "gui/icon/tool5.png", "gui/icon/tool5.png"},
          Case{10, 1, "gui/icon/gun1.png", "gui/icon/gun1.png"},
          Case{11, 301, "gui/icon/ally301.png", "gui/icon/ally301.png"},
          Case{15, 0, "point.png", "other/box.png"}, Case{9, 99, "", ""}, Case{6, 1, "", ""},
          Case{14, 1, "", ""}, Case{0, 1, "", ""}, Case{-3, 1, "", ""}, Case{16, 1, "", ""}}) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " id " + std::to_string(c.id));
        TypeIdNum item{c.type, c.id, 7};
        engine::ui::ImageView* made = PicMake::makePic(item);
        if (*c.made) {
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->getTextureFile(), c.made);
            // The new image has no parent yet; placing it in the scene is left to the caller.
            EXPECT_EQ(made->getParent(), nullptr);
        } else {
            EXPECT_EQ(made, nullptr);
        }
        // Starts from a known picture, so an image left alone can be told from one that was
        // changed.
        engine::ui::ImageView* image = engine::ui::ImageView::create("gui/icon/before.png");
        PicMake::setIconPic(image, c.type, c.id);
        EXPECT_EQ(image->getTextureFile(), *c.set ? c.set : "gui/icon/before.png");
    }
}

TEST_F(HelpersTest, NamesByType) {
    engine::ui::TextBMFont* label = engine::ui::TextBMFont::create();
    struct Case {
        int type, id;
        const char* name;
    };
    // The types draw on different tables: 8 on the tools, 9 and 10 on the weapons, 11 on the
    // monsters, and 1, 3 and 4 on the messages. The type is not the message row: type 3 shows
    // Energy, which stands in row 2. A type in range without a name, or an id without a row,
    // empties the label.
    for (const Case& c : {Case{1, 0, "Coins"}, Case{3, 0, "Energy"}, Case{4, 0, "Bread"}, Case{8, 5, "Bomb"},
                          Case{9, 1, "Pistol"}, Case{10, 2, "\xE5\x88\x80"}, Case{11, 301, "Parrot"},
                          Case{9, 99, ""}, Case{2, 0, ""}, Case{13, 0, ""}}) {
        label->setString("old");
        PicMake::setIconName(label, c.type, c.id);
        EXPECT_EQ(label->getString(), c.name) << c.type << " " << c.id;
    }
    // Types out of range behave differently from nameless ones: the old text stays.
    for (int type : {0, -1, 16}) {
        label->setString("old");
        PicMake::setIconName(label, type, 1);
        EXPECT_EQ(label->getString(), "old");
    }
}

TEST_F(HelpersTest, IconsFitInsideWithoutDistortion) {
    engine::ui::Widget* widget = engine::ui::Widget::create();
    widget->setContentSize(engine::Size(100, 50));
    // The smaller of the two ratios is used for both axes: 80/100 = 0.8 against 80/50 = 1.6 gives
    // 0.8, so the wide widget fits by its width.
    PicMake::setIconSizeScale(widget, engine::Size(80, 80));
    EXPECT_FLOAT_EQ(widget->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(widget->getScaleY(), 0.8f);
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setContentSize(engine::Size(40, 160));
    // Here the height decides: 80/40 = 2 against 80/160 = 0.5 gives 0.5.
    PicMake::setIconSizeScale(sprite, engine::Size(80, 80));
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.5f);
    engine::Sprite* empty = engine::Sprite::create();  // no size: left alone
    PicMake::setIconSizeScale(empty, engine::Size(80, 80));
    EXPECT_FLOAT_EQ(empty->getScale(), 1.0f);
}

// ---- button feedback ------------------------------------------------------------------------

TEST_F(HelpersTest, ButtonTapsReportOnceAndCancelledPressesNothing) {
    struct Result {
        std::vector<bool> reported;
    };
    for (bool inScroll : {false, true}) {
        SCOPED_TRACE(inScroll ? "in a scroll list" : "plain");
        engine::ui::Button* button = engine::ui::Button::create("gui/icon/shop_btnbg.png");
        button->setPosition(Vec2(300, 300));
        scene->addChild(button);
        Result result;
        // Records what the helper returns for each touch event, since callers act on a true
        // result: a press must give false and a release on the button true.
        button->addTouchEventListener([&](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            result.reported.push_back(inScroll ? CommonFunc::onTouchBtnInScroll(sender, type, 1003)
                                               : CommonFunc::onTouchBtn(sender, type, 1003));
        });
        engine::audio::recorder()->clearCalls();
        runner->touchDown(Vec2(300, 300));
        EXPECT_EQ(button->getColor(), Color3B::GRAY);
        // In a list a press may turn out to be a drag, so that form holds its click back until the
        // release. Either way a full tap gives one click.
        EXPECT_EQ(clicks(), inScroll ? 0 : 1);  // the plain form clicks on press
        runner->touchUp(Vec2(300, 300));
        EXPECT_EQ(clicks(), 1);
        EXPECT_EQ(button->getColor(), Color3B::WHITE);
        EXPECT_EQ(result.reported, (std::vector<bool>{false, true}));

        result.reported.clear();
        engine::audio::recorder()->clearCalls();
        runner->touchDown(Vec2(300, 300));
        // Leaving the button turns the touch into press, move and cancel, which is why three false
        // results are expected. The plain form has already clicked by then, the list form stays
        // silent.
        runner->touchMove(Vec2(700, 700));
        runner->touchUp(Vec2(700, 700));  // dragged off: cancelled
        EXPECT_EQ(result.reported, (std::vector<bool>{false, false, false}));
        EXPECT_EQ(button->getColor(), Color3B::WHITE);
        EXPECT_EQ(clicks(), inScroll ? 0 : 1);
        // The next round puts its button at the same point, and this one's listener refers to
        // variables that end with this round, so it has to leave the scene now.
        button->removeFromParent();
    }
    // The layer form works without a sender: a finished touch counts, a cancelled one does not.
    EXPECT_TRUE(CommonFunc::onTouchLayer(nullptr, engine::ui::Widget::TouchEventType::ENDED));
    EXPECT_FALSE(CommonFunc::onTouchLayer(nullptr, engine::ui::Widget::TouchEventType::CANCELED));
}

// ---- animations ---------------------------------------------------------------------------

TEST_F(HelpersTest, EnterActionPopsInAndCallsOnlyAWholeCallback) {
    engine::Node* panel = engine::Node::create();
    scene->addChild(panel);
    Clicked target;
    CommonFunc::onEnterAction(panel, &target, &Clicked::done);
    EXPECT_FLOAT_EQ(panel->getScale(), 0.01f);
    // Follows the same timing as the window pop-in: not finished at 0.30 s, finished by 0.35 s.
    advance(0.3);
    EXPECT_EQ(target.calls, 0);
    advance(0.05);
    EXPECT_EQ(target.calls, 1);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);

    // A target without a method is no usable callback, and the call after it passes neither. The
    // panel still pops in, and the count stays at the one from the first run.
    CommonFunc::onEnterAction(panel, &target, nullptr);
    CommonFunc::onEnterAction(panel);  // restarts: the one before is stopped
    EXPECT_FLOAT_EQ(panel->getScale(), 0.01f);
    advance(0.5);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    EXPECT_EQ(target.calls, 1);
}

TEST_F(HelpersTest, TrembleEndsWhereItStartedAndWiggleGoesOn) {
    engine::Node* image = engine::Node::create();
    image->setPosition(Vec2(50, 60));
    scene->addChild(image);
    // The shake moves the node away from (50, 60), first to about (54, 64), and must bring it back
    // exactly; otherwise repeated shakes would make it drift.
    CommonFunc::shakeImageItem(image);
    advance(0.05);
    EXPECT_NEAR(image->getPositionX(), 54, 0.5);  // the first step: (4, 4)
    EXPECT_NEAR(image->getPositionY(), 64, 0.5);
    advance(0.45);
    EXPECT_NEAR(image->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(image->getPositionY(), 60, 1e-3);
    EXPECT_EQ(image->getNumberOfRunningActions(), 0u);

    // Unlike the shake this one repeats without end: after five seconds its action is still
    // running.
    CommonFunc::shakeMsgIcon(image, 1.0f);
    advance(5);
    EXPECT_EQ(image->getNumberOfRunningActions(), 1u);
}

TEST_F(HelpersTest, DroppedRewardLandsWithinTwentyPointsTimesThree) {
    engine::Node* image = engine::Node::create();
    image->setPosition(Vec2(500, 200));
    scene->addChild(image);
    CommonFunc::dropRewardAction(image);
    advance(1.0);
    EXPECT_EQ(image->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(image->getPositionY(), 200, 1e-3);
    // The sideways shift is a whole number from -20 to 20, times three, so it is divided by 3
    // before the checks. A shift of -7, for example, lands at x = 479. From 500 the node can end
    // between 440 and 560, at its old height.
    const float dx = (image->getPositionX() - 500) / 3;
    EXPECT_LE(std::abs(dx), 20.0f);
    EXPECT_NEAR(dx, std::round(dx), 1e-3);  // whole points
}

// ---- scroll lists -------------------------------------------------------------------------

TEST_F(HelpersTest, ScrollListsFillFromTheTopAndShortListsDoNotScroll) {
    // Items are placed by their centres: 100 * 3 + 50 = 350 across. Going down, the distance is
    // taken from the top, 500 - 50 = 450, because y grows upwards.
    EXPECT_FLOAT_EQ(CommonFunc::getScrollItemX(100, 0), 50);
    EXPECT_FLOAT_EQ(CommonFunc::getScrollItemX(100, 3), 350);
    EXPECT_FLOAT_EQ(CommonFunc::getScrollItemY(500, 100, 0), 450);

    engine::ui::ScrollView* view = engine::ui::ScrollView::create();
    view->setContentSize(engine::Size(300, 400));
    scene->addChild(view);
    // The inner height is the larger of the items' total and the view: 2 * 100 gives way to 400,
    // while 6 * 100 = 600 stands and makes the list scroll.
    EXPECT_FLOAT_EQ(CommonFunc::initScrollHeight(view, 100, 2), 400);  // fewer than fit
    EXPECT_FLOAT_EQ(CommonFunc::initScrollHeight(view, 100, 6), 600);
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, 600);
    for (int i = 0; i < 3; ++i) {
        engine::ui::Widget* item = engine::ui::Widget::create();
        item->addChild(engine::Node::create());
        // No index is passed, so the place follows from the items added before. With an inner
        // height of 600 the first centre is at 550 and the third at 600 - 200 - 50 = 350; x is
        // half the view's width of 300.
        CommonFunc::verScrollAddItem(view, item, 100);
    }
    EXPECT_EQ(view->getChildren().at(0)->getPosition(), Vec2(150, 550));
    EXPECT_EQ(view->getChildren().at(2)->getPosition(), Vec2(150, 350));
    // Emptied before the horizontal part, so that its first item starts at the left edge.
    CommonFunc::clearScrollList(view);
    EXPECT_EQ(view->getChildrenCount(), 0u);

    // The same rule across: 3 * 50 stays at the view's 300, 10 * 50 gives 500. The centres then
    // lie at 25 and 75, at half the view's height of 400.
    EXPECT_FLOAT_EQ(CommonFunc::initScrollWidth(view, 50, 3), 300);
    EXPECT_FLOAT_EQ(CommonFunc::initScrollWidth(view, 50, 10), 500);
    engine::ui::Widget* first = engine::ui::Widget::create();
    CommonFunc::horScrollAddItem(view, first, 50);
    engine::ui::Widget* second = engine::ui::Widget::create();
    CommonFunc::horScrollAddItem(view, second, 50);
    EXPECT_EQ(first->getPosition(), Vec2(25, 200));
    EXPECT_EQ(second->getPosition(), Vec2(75, 200));

    engine::Vector<engine::ui::ImageView*> icons;
    for (int i = 0; i < 2; ++i) {
        engine::ui::ImageView* icon = engine::ui::ImageView::create("gui/icon/bread.png");
        icon->addChild(engine::Node::create());
        view->addChild(icon);
        icons.pushBack(icon);
    }
    engine::ui::ImageView* kept = icons.at(0);
    // An extra reference keeps the icon alive after the list and the view have let go of it, so it
    // can still be inspected; the release below gives it back.
    kept->retain();
    CommonFunc::clearImageList(icons);
    EXPECT_TRUE(icons.empty());
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(kept->getChildrenCount(), 0u);
    kept->release();
    EXPECT_EQ(view->getChildrenCount(), 2u);  // the two plain items stay
}

// ---- currencies ---------------------------------------------------------------------------

TEST_F(HelpersTest, CurrencyIconsColoursAndShortage) {
    Color3B colour;
    std::string icon;
    CommonFunc::getIconColor(2, colour, icon);
    EXPECT_EQ(icon, "gui/icon/coin_gold.png");
    EXPECT_EQ(colour, (Color3B{126, 210, 255}));
    // A type that is not a currency gets a placeholder picture and white instead of leaving the
    // two outputs unset.
    CommonFunc::getIconColor(9, colour, icon);
    EXPECT_EQ(icon, "point.png");
    EXPECT_EQ(colour, Color3B::WHITE);

    engine::ui::ImageView* image = engine::ui::ImageView::create();
    engine::ui::Text* text = engine::ui::Text::create();
    engine::ui::TextBMFont* bm = engine::ui::TextBMFont::create();
    // The player has none of anything yet: with check the amount turns red-orange.
    ASSERT_FALSE(PlayerManager::GetSingleton()->checkProp(1, 500));
    // Without the check the amount keeps the currency's own colour, even though the player cannot
    // pay 500.
    CommonFunc::setMoneyIcon(image, text, 1, 500, false);
    EXPECT_EQ(image->getTextureFile(), "gui/icon/glodcoin.png");
    EXPECT_EQ(text->getString(), "500");
    EXPECT_EQ(text->getColor(), (Color3B{253, 229, 119}));
    CommonFunc::setMoneyIcon(image, bm, 1, 500, true);
    EXPECT_EQ(bm->getColor(), CommonFunc::kShortageColor);
    CommonFunc::setMoneyNumColor(text, 4, 3, true);
    EXPECT_EQ(text->getString(), "3");
    EXPECT_EQ(text->getColor(), CommonFunc::kShortageColor);
    // A price of zero can be paid with nothing in hand, so the currency's colour comes back after
    // the shortage colour.
    CommonFunc::setMoneyNumColor(text, 4, 0, true);  // affordable
    EXPECT_EQ(text->getColor(), (Color3B{254, 168, 215}));
}
