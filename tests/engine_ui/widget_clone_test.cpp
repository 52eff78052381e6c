// clone() copies a template's whole widget subtree, and nothing that belongs to
// one use of it.

#include "engine/action/actions_interval.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "ui_test_support.h"

using namespace engine;
using namespace engine::ui;
using ui_test::PhaseLog;

namespace {
class WidgetClone : public ui_test::SceneTest {};
}  // namespace

TEST_F(WidgetClone, TemplateWithChildrenClonesNamesTextsTexturesAndVisibility) {
    // The HUD's gun button template: a picture with an icon and a count.
    ImageView* tmpl = ImageView::create("gui/icon/iconbg_purple.png");
    tmpl->setName("icon_gun_bg");
    // The values set here are ones a new widget is unlikely to start with, so a property that
    // clone() forgets shows up as a mismatch.
    tmpl->setTag(5);
    tmpl->setPosition(Vec2(240, 55));
    tmpl->setScale(0.9f);
    tmpl->setOpacity(200);
    tmpl->setColor(Color3B(100, 100, 100));
    tmpl->setTouchEnabled(true);
    tmpl->setFlippedX(true);
    ImageView* icon = ImageView::create("gui/icon/bomb.png");
    icon->setName("icon_gun");
    tmpl->addChild(icon, 3);
    TextBMFont* num = TextBMFont::create("12", "gui/font/num.fnt");
    num->setName("bullet_num");
    // Hiding the parent of the bar checks that cloning also walks into invisible branches.
    num->setVisible(false);
    tmpl->addChild(num, 10);
    // Each character takes a cell of 20 by 28, so the three digits of "305" give the 60 by 28
    // checked on the copy.
    TextAtlas* digits = TextAtlas::create("305", "gui/font/digits.png", 20, 28, "0");
    digits->setName("num");
    tmpl->addChild(digits);
    LoadingBar* bar = LoadingBar::create("gui/bar/bar_red.png", 40);
    bar->setName("bar");
    bar->setDirection(LoadingBar::Direction::RIGHT);
    num->addChild(bar);  // under a hidden parent
    scene->addChild(tmpl);

    PhaseLog log;
    // One address is attached to both the template and its icon, to check that user data is
    // dropped at the root and further down the tree.
    int userData = 7;
    tmpl->addTouchEventListener(log.callback());
    tmpl->setUserData(&userData);
    icon->setUserData(&userData);
    // No frame is stepped between starting this move and cloning, so the template is still at
    // (240, 55) and the copy's position can be compared exactly.
    tmpl->runAction(MoveBy::create(10, Vec2(100, 0)));

    Widget* copy = tmpl->clone();
    ASSERT_NE(copy, nullptr);
    // clone() returns a plain Widget pointer; the cast proves that the copy is of the template's
    // own class.
    auto* c = dynamic_cast<ImageView*>(copy);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getName(), "icon_gun_bg");
    EXPECT_EQ(c->getTag(), 5);
    EXPECT_EQ(c->getPosition(), Vec2(240, 55));
    EXPECT_EQ(c->getScaleX(), 0.9f);
    EXPECT_EQ(c->getOpacity(), 200);
    EXPECT_EQ(c->getColor(), Color3B(100, 100, 100));
    EXPECT_EQ(c->getTextureFile(), "gui/icon/iconbg_purple.png");
    EXPECT_EQ(c->getContentSize(), tmpl->getContentSize());
    EXPECT_TRUE(c->isFlippedX());
    EXPECT_TRUE(c->isTouchEnabled());
    EXPECT_EQ(c->getUserData(), nullptr);
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);

    auto* cIcon = findWidget<ImageView>(c, "icon_gun");
    ASSERT_NE(cIcon, nullptr);
    // The child must be a new object, not the template's icon shared by two parents.
    EXPECT_NE(cIcon, icon);
    EXPECT_EQ(cIcon->getTextureFile(), "gui/icon/bomb.png");
    EXPECT_EQ(cIcon->getLocalZOrder(), 3);
    EXPECT_EQ(cIcon->getUserData(), nullptr);
    auto* cNum = findWidget<TextBMFont>(c, "bullet_num");
    ASSERT_NE(cNum, nullptr);
    EXPECT_EQ(cNum->getString(), "12");
    EXPECT_EQ(cNum->getFntFile(), "gui/font/num.fnt");
    EXPECT_FALSE(cNum->isVisible());
    auto* cDigits = findWidget<TextAtlas>(c, "num");
    ASSERT_NE(cDigits, nullptr);
    EXPECT_EQ(cDigits->getString(), "305");
    EXPECT_EQ(cDigits->getContentSize(), Size(60, 28));
    auto* cBar = findWidget<LoadingBar>(c, "bar");
    ASSERT_NE(cBar, nullptr);
    EXPECT_EQ(cBar->getPercent(), 40);
    EXPECT_EQ(cBar->getDirection(), LoadingBar::Direction::RIGHT);

    // The copy is independent of its template.
    cNum->setString("0");
    // Changing the copied text must leave the template's own string as it was.
    EXPECT_EQ(num->getString(), "12");

    // Its touches do not reach the template's callback.
    copy->setPosition(Vec2(800, 400));
    // The copy is moved well away from the template, so the taps at (800, 400) can only be meant
    // for the copy.
    scene->addChild(copy, 5);
    runner->step();
    // The copy has no listener yet but took over the enabled touch, so it still accepts the tap.
    // The empty log shows that the template's callback was not copied along.
    EXPECT_TRUE(tap(800, 400));
    EXPECT_TRUE(log.phases.empty());
    PhaseLog own;
    copy->addTouchEventListener(own.callback());
    EXPECT_TRUE(tap(800, 400));
    // A tap is a press and a release in one spot, so phases 0 and 2 arrive without a 1 for moving.
    EXPECT_EQ(own.phases, (std::vector<int>{0, 2}));
}

TEST_F(WidgetClone, EveryKindClonesItsOwnProperties) {
    // These widgets are cloned without ever joining the scene, so cloning must not depend on a
    // running parent.
    Layout* layout = Layout::create();
    layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    layout->setBackGroundColor(Color3B::BLACK);
    layout->setBackGroundColorOpacity(120);
    layout->setClippingEnabled(true);
    layout->setContentSize(Size(400, 300));
    auto* l = dynamic_cast<Layout*>(layout->clone());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(l->getBackGroundColorOpacity(), 120);
    EXPECT_TRUE(l->isClippingEnabled());
    EXPECT_EQ(l->getContentSize(), Size(400, 300));

    // The second picture is the pressed state, which the copy has to keep apart from the normal
    // one.
    Button* button = Button::create("gui/icon/iconbg_yellow.png", "gui/icon/iconbg_gray.png");
    button->setTitleText("OK");
    auto* b = dynamic_cast<Button*>(button->clone());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getTextureFile(), "gui/icon/iconbg_yellow.png");
    EXPECT_EQ(b->getPressedTextureFile(), "gui/icon/iconbg_gray.png");
    EXPECT_EQ(b->getTitleText(), "OK");

    Text* text = Text::create("Hello", "fonts/a.ttf", 30);
    text->setTextColor(Color4B(1, 2, 3, 255));
    auto* t = dynamic_cast<Text*>(text->clone());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getString(), "Hello");
    EXPECT_EQ(t->getFontSize(), 30);
    EXPECT_EQ(t->getTextColor(), Color4B(1, 2, 3, 255));
    // The copy must measure the same as the original, which depends on its text and font settings
    // arriving together.
    EXPECT_EQ(t->getContentSize(), text->getContentSize());

    TextField* field = TextField::create("code", "", 24);
    field->setMaxLength(28);
    // The typed text and the placeholder are separate values, and both have to survive.
    field->setString("ABC");
    auto* f = dynamic_cast<TextField*>(field->clone());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getString(), "ABC");
    EXPECT_EQ(f->getPlaceHolder(), "code");
    EXPECT_EQ(f->getMaxLength(), 28);

    // A custom size and the percent position survive.
    Widget* w = Widget::create();
    w->setContentSize(Size(10, 20));
    w->setPositionType(Widget::PositionType::PERCENT);
    // There is no parent yet, so only the share is stored. It turns into a real position once the
    // copy is added to the 400 by 300 layout below: 0.5 of 400 is 200 and 0.25 of 300 is 75.
    w->setPositionPercent(Vec2(0.5f, 0.25f));
    Widget* wc = w->clone();
    EXPECT_EQ(wc->getCustomSize(), Size(10, 20));
    EXPECT_EQ(wc->getPositionType(), Widget::PositionType::PERCENT);
    EXPECT_EQ(wc->getPositionPercent(), Vec2(0.5f, 0.25f));
    layout->addChild(wc);
    EXPECT_EQ(wc->getPosition(), Vec2(200, 75));
}

TEST_F(WidgetClone, ScrollViewClonesItsItemsIntoTheCopysInnerContainer) {
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(300, 200));
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    // The inner area is four times as wide as the view, so its size cannot be mistaken for the
    // view's own 300 by 200.
    view->setInnerContainerSize(Size(1200, 200));
    view->setBounceEnabled(true);
    for (int i = 0; i < 3; ++i) {
        ImageView* item = ImageView::create("gui/icon/bread.png");
        item->setName("item" + std::to_string(i));
        // The items stand at x 50, 150 and 250.
        item->setPosition(Vec2(100.0f * static_cast<float>(i) + 50, 100));
        view->addChild(item);
    }
    auto* copy = dynamic_cast<ScrollView*>(view->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getDirection(), ScrollView::Direction::HORIZONTAL);
    EXPECT_TRUE(copy->isBounceEnabled());
    EXPECT_EQ(copy->getInnerContainerSize(), Size(1200, 200));
    // Three counts the items alone. A clone that also added the inner container as an ordinary
    // child would not give this number.
    EXPECT_EQ(copy->getChildrenCount(), 3u);
    EXPECT_NE(copy->getChildByName<ImageView*>("item2"), nullptr);
    // The item has to hang in the container that belongs to the copy, not directly under the view
    // or in the template's container.
    EXPECT_EQ(copy->getChildByName("item2")->getParent(), copy->getInnerContainer());
}
