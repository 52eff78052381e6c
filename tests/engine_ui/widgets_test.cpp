// The widget kinds' own behaviour: bars, fields, scroll views, pictures, texts.

#include <cstdio>
#include <cstdlib>

#include "engine/action/actions_interval.h"
#include "engine/platform/files.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/texture.h"
#include "engine/ui/art_catalog.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/widget_look.h"
#include "ui_test_support.h"

using namespace engine;
using namespace engine::ui;
using ui_test::LogCapture;
using ui_test::PhaseLog;

namespace {
class Widgets : public ui_test::SceneTest {};
}  // namespace

TEST_F(Widgets, LoadingBarPercentReadsBackClampedAndFillsFromItsSide) {
    // The entry gives the picture a size by name and has to exist before the bar is created, since
    // the bar takes its content size from it.
    ArtCatalog::instance().setEntry("gui/bar/test_bar.png", 200, 20);
    LoadingBar* bar = LoadingBar::create("gui/bar/test_bar.png");
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    for (auto [in, out] :
         std::vector<std::pair<float, float>>{{37, 37}, {41.5f, 41.5f}, {-5, 0}, {130, 100}}) {
        bar->setPercent(in);
        EXPECT_EQ(bar->getPercent(), out) << in;
    }
    // NaN fails every comparison, so a plain clamp to 0 and 100 could let it through. It has to
    // read back as 0.
    bar->setPercent(std::nanf(""));
    EXPECT_EQ(bar->getPercent(), 0);
    bar->setPercent(25);
    // 25 percent of a width of 200 is 50. From the left the filled part starts at 0, from the
    // right at 200 - 50 = 150.
    EXPECT_EQ(bar->getFillRect(), Rect(0, 0, 50, 20));
    bar->setDirection(LoadingBar::Direction::RIGHT);
    EXPECT_EQ(bar->getFillRect(), Rect(150, 0, 50, 20));
}

TEST_F(Widgets, PicturesOfMissingArtKeepAKnownSizeUnlessThatIsAnError) {
    ArtCatalog& art = ArtCatalog::instance();
    art.setEntry("gui/icon/listed.png", 110, 70);
    ImageView* listed = ImageView::create("gui/icon/listed.png");
    EXPECT_EQ(listed->getContentSize(), Size(110, 70));
    // The catalog supplies only the size, so a listed picture without a file still counts as a
    // placeholder.
    EXPECT_TRUE(listed->isPlaceholderTexture());
    ImageView* unknown = ImageView::create("gui/icon/unlisted.png");
    EXPECT_EQ(unknown->getContentSize(), Size(art.defaultWidth(), art.defaultHeight()));
    // Sprites made by the engine see the same sizes.
    EXPECT_EQ(TextureCache::getInstance()->addImage("gui/icon/listed.png")->getContentSize(), Size(110, 70));

    // Switching content adaptation off keeps a custom size.
    listed->ignoreContentAdaptWithSize(false);
    listed->setContentSize(Size(80, 80));
    EXPECT_EQ(listed->getContentSize(), Size(80, 80));
    EXPECT_EQ(listed->getCustomSize(), Size(80, 80));
    // With adaptation off, loading another picture leaves the custom size alone.
    listed->loadTexture("gui/icon/unlisted.png");
    EXPECT_EQ(listed->getContentSize(), Size(80, 80));
    listed->ignoreContentAdaptWithSize(true);
    // Adaptation applies the size of the picture loaded now, the unlisted one, so the default size
    // comes back and not 110 x 70.
    EXPECT_EQ(listed->getContentSize(), Size(art.defaultWidth(), art.defaultHeight()));

    LogCapture log;
    // The switch sits on the shared catalog and would affect later tests, so it is turned off
    // again below.
    art.setMissingArtIsError(true);
    EXPECT_FALSE(unknown->loadTexture("gui/icon/other_missing.png"));
    EXPECT_EQ(unknown->getTextureFile(), "gui/icon/unlisted.png");  // the old picture stays
    EXPECT_EQ(TextureCache::getInstance()->addImage("gui/icon/third_missing.png"), nullptr);
    EXPECT_FALSE(unknown->loadTexture("frame_missing.png", TextureResType::PLIST));
    EXPECT_FALSE(unknown->loadTexture("../../etc/passwd"));
    // One line for each of the four refused loads: two missing files, a missing sprite frame and a
    // path that climbs out of the art folders.
    EXPECT_EQ(log.lines.size(), 4u);
    art.setMissingArtIsError(false);
    EXPECT_FALSE(unknown->loadTexture(""));
}

TEST_F(Widgets, ImageViewsTakeSpriteFrames) {
    Texture2D* sheet = TextureCache::getInstance()->addImage("gui/sheet.png");
    SpriteFrame* frame = SpriteFrame::createWithTexture(sheet, Rect(0, 0, 30, 40));
    // A PLIST name is looked up in this cache, so the frame has to be added before the view is
    // created. The view then takes the frame's 30 x 40, not the sheet's size.
    SpriteFrameCache::getInstance()->addSpriteFrame(frame, "star.png");
    ImageView* image = ImageView::create("star.png", TextureResType::PLIST);
    EXPECT_EQ(image->getTextureResType(), TextureResType::PLIST);
    EXPECT_EQ(image->getContentSize(), Size(30, 40));
}

TEST_F(Widgets, TextSizesFollowTheirText) {
    Text* t = Text::create("abcd", "", 20);
    // At font size 20 a Latin character is 10 wide and a line is 24 high, so four characters make
    // 40 x 24.
    EXPECT_EQ(t->getContentSize(), Size(40, 24));
    t->setString("ab\nabcdef");
    // The widest line sets the width, six characters or 60, and the two lines give 48.
    EXPECT_EQ(t->getContentSize(), Size(60, 48));
    t->setString("\xE4\xBD\xA0\xE5\xA5\xBD");  // two CJK characters
    // The length counts characters, not the six UTF-8 bytes. Each of these is a full 20 wide,
    // twice a Latin one.
    EXPECT_EQ(t->getStringLength(), 2u);
    EXPECT_EQ(t->getContentSize().width, 40);
    // A set text area replaces the measured size, so the next string no longer changes it.
    t->setTextAreaSize(Size(300, 50));
    t->setString("longer text");
    EXPECT_EQ(t->getContentSize(), Size(300, 50));

    TextAtlas* a = TextAtlas::create("x5", "gui/font/n.png", 16, 22, "0");
    // Each character takes one 16-wide cell, so two make 32. The "x" takes up a cell like a digit
    // does.
    EXPECT_EQ(a->getContentSize(), Size(32, 22));
    a->setString("1234");
    EXPECT_EQ(a->getContentSize(), Size(64, 22));
}

TEST_F(Widgets, TextFieldAttachesTypesWithinItsMaxLengthAndDetaches) {
    TextField* field = TextField::create("code", "", 24);
    field->setPosition(Vec2(640, 300));
    field->setTouchSize(Size(400, 80));
    field->setTouchAreaEnabled(true);
    scene->addChild(field);
    std::vector<TextField::EventType> events;
    field->addEventListener([&](Ref*, TextField::EventType e) { events.push_back(e); });
    std::vector<bool> keyboard;  // what the window backend hears
    // The hook is static, shared by all fields, and captures locals of this test by reference. It
    // has to be cleared before they go out of scope, which the last line does.
    TextField::setInputMethodHook([&](TextField* f, bool on) {
        EXPECT_EQ(f, field);
        keyboard.push_back(on);
    });
    // The limit counts characters and works without a call to setMaxLengthEnabled(true).
    field->setMaxLength(5);

    field->insertText("ignored");  // not attached yet
    EXPECT_EQ(field->getString(), "");
    // The tap is 160 to the right of the field's position and 30 above it, within half the touch
    // size of 200 by 40.
    EXPECT_TRUE(tap(800, 330));  // inside the touch area, far outside the text
    EXPECT_TRUE(field->isAttachedWithIME());
    EXPECT_EQ(TextField::attachedField(), field);
    field->insertText("AB");
    field->insertText("\xE4\xBD\xA0");  // one character of three bytes
    // "AB" and the CJK character use three of the five places, so only "CD" still fits and the
    // rest is dropped.
    field->insertText("CDEF");
    EXPECT_EQ(field->getString(),
              "AB\xE4\xBD\xA0"
              "CD");
    EXPECT_EQ(field->getStringLength(), 5u);
    field->deleteBackward();
    field->deleteBackward();
    // The first two calls remove "D" and "C". This one has to remove all three bytes of the CJK
    // character, or a broken UTF-8 sequence would stay behind.
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "AB");
    field->detachWithIME();
    EXPECT_FALSE(field->isAttachedWithIME());
    // Only the first and last events are checked, since typing and deleting may report events of
    // their own in between.
    EXPECT_EQ(events.front(), TextField::EventType::ATTACH_WITH_IME);
    EXPECT_EQ(events.back(), TextField::EventType::DETACH_WITH_IME);

    // Unlike insertText, setString works on a detached field, but it cuts to the same limit.
    field->setString("123456789");
    EXPECT_EQ(field->getString(), "12345");
    field->setMaxLengthEnabled(false);
    field->setString("123456789");
    EXPECT_EQ(field->getString(), "123456789");

    // Leaving the scene detaches it.
    field->attachWithIME();
    field->removeFromParent();
    EXPECT_EQ(TextField::attachedField(), nullptr);
    // The first pair comes from the tap and detachWithIME, the second from attachWithIME and the
    // removal from the scene. The keyboard is told to close even when nobody detaches the field by
    // hand.
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false, true, false}));
    TextField::setInputMethodHook(nullptr);
}

TEST_F(Widgets, ScrollViewInnerSizeAndPercentJumps) {
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(400, 300));
    view->setInnerContainerSize(Size(100, 100));  // never smaller than the view
    EXPECT_EQ(view->getInnerContainerSize(), Size(400, 300));
    view->setInnerContainerSize(Size(400, 1000));
    // A new inner size shows the top: 300 - 1000 = -700. Vertical percentages run from there, so
    // 100 is the bottom at 0 and 50 is -350.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -700));
    view->jumpToPercentVertical(100);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    view->jumpToPercentVertical(50);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -350));
    view->jumpToTop();
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -700));
    EXPECT_TRUE(view->isLayoutContainer());
}

TEST_F(Widgets, ScrollViewFlingsBouncesBackAndReportsScrolling) {
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(300, 300));
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    // The horizontal offset can run from 0 at the left end to 300 - 3000 = -2700 at the right.
    view->setInnerContainerSize(Size(3000, 300));
    scene->addChild(view);
    std::vector<ScrollView::EventType> events;
    view->addEventListener([&](Ref*, ScrollView::EventType e) { events.push_back(e); });

    // A quick swipe to the left keeps the list moving after the release.
    down(250, 150);
    move(200, 150);
    move(150, 150);
    up(100, 150);
    // The fling's first step runs in the frame of the release.
    float atRelease = view->getInnerContainerPosition().x;
    // The finger moved 150 to the left. The fling may already have added to that, so the check is
    // a bound and not an exact value.
    EXPECT_LE(atRelease, -150);
    EXPECT_TRUE(view->isFlinging());
    runner->advance(0.5);
    EXPECT_LT(view->getInnerContainerPosition().x, atRelease - 100);
    runner->advance(5);
    EXPECT_FALSE(view->isFlinging());
    EXPECT_NE(std::find(events.begin(), events.end(), ScrollView::EventType::SCROLLING_ENDED), events.end());

    // Without inertia it stops where it is let go.
    view->jumpToLeft();
    view->setInertiaScrollEnabled(false);
    down(250, 150);
    move(150, 150);
    up(100, 150);
    // The last move stopped at 150, a distance of 100, so the release position at 100 counts as
    // well and makes it 150.
    EXPECT_EQ(view->getInnerContainerPosition().x, -150);
    runner->advance(0.5);
    EXPECT_EQ(view->getInnerContainerPosition().x, -150);

    // With bounce a drag past the start goes half as far and springs back.
    view->jumpToLeft();
    view->setBounceEnabled(true);
    down(100, 150);
    move(200, 150);
    up(200, 150);
    EXPECT_GT(view->getInnerContainerPosition().x, 0);
    // Half of the 100 dragged is 50. The spring back may already have begun in the frame of the
    // release, so anything above 0 up to 50 is right.
    EXPECT_LE(view->getInnerContainerPosition().x, 50);
    runner->advance(1);
    EXPECT_EQ(view->getInnerContainerPosition().x, 0);

    // An automatic scroll reports scrolling and its end.
    events.clear();
    // The scroll takes 0.3 seconds and the runner advances 0.5, so it has ended at -2700 before
    // the checks.
    view->scrollToPercentHorizontal(100, 0.3f, true);
    runner->advance(0.5);
    EXPECT_EQ(view->getInnerContainerPosition().x, -2700);
    EXPECT_NE(std::find(events.begin(), events.end(), ScrollView::EventType::SCROLLING), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), ScrollView::EventType::AUTOSCROLL_ENDED), events.end());

    // So does an action that moves the inner container.
    events.clear();
    // The action moves the container without any scroll call on the view, so the view has to
    // notice the movement itself. From -2700 it ends at -2600.
    view->getInnerContainer()->runAction(MoveBy::create(0.1f, Vec2(100, 0)));
    runner->advance(0.3);
    EXPECT_EQ(view->getInnerContainerPosition().x, -2600);
    EXPECT_NE(std::find(events.begin(), events.end(), ScrollView::EventType::SCROLLING), events.end());
}

TEST_F(Widgets, PercentPositionFollowsTheParentAndWorldPositionIsTheAnchor) {
    Layout* parent = Layout::create();
    parent->setContentSize(Size(200, 100));
    parent->setPosition(Vec2(100, 50));
    scene->addChild(parent);
    Widget* child = Widget::create();
    child->setContentSize(Size(20, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(Vec2(50, 25));
    parent->addChild(child);
    // The percentages are worked out against the parent, 50 / 200 and 25 / 100, even while the
    // position type is not yet PERCENT.
    EXPECT_EQ(child->getPositionPercent(), Vec2(0.25f, 0.25f));
    child->setPositionType(Widget::PositionType::PERCENT);
    parent->setContentSize(Size(400, 200));
    // In PERCENT mode the kept 0.25 is applied to the new size: 400 * 0.25 = 100 and 200 * 0.25 =
    // 50.
    EXPECT_EQ(child->getPosition(), Vec2(100, 50));
    // The parent's (100, 50) is added to the child's position. With a centred anchor this is the
    // middle of the child; its lower-left corner would be (190, 90).
    EXPECT_EQ(child->getWorldPosition(), Vec2(200, 100));
    child->setPositionPercent(Vec2(1, 1));
    EXPECT_EQ(child->getPosition(), Vec2(400, 200));
    EXPECT_TRUE(parent->isLayoutContainer());
    EXPECT_FALSE(child->isLayoutContainer());
}

// No widget may be created in this test: the point is that making a sprite is enough to have the
// manifest read.
TEST_F(Widgets, SpritesMadeBeforeAnyWidgetAreSizedByTheManifest) {
    std::string dir = std::string(ZAVEL_BINARY_DIR) + "/sprite_manifest_test";
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
    FILE* f = std::fopen((dir + "/art_manifest.json").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The "art" entries give sizes by name, and "default" serves every picture not listed there.
    std::fputs(R"({"default": [10, 12], "art": {"icon/other/xuehua.png": [30, 20]}})", f);
    std::fclose(f);
    // The manifest is found through the search paths, so they have to be set before the first
    // sprite is made. They are shared state and are reset at the end.
    engine::files::setSearchPaths({dir});
    Sprite* snow = Sprite::create("icon/other/xuehua.png");
    ASSERT_NE(snow, nullptr);
    EXPECT_EQ(snow->getContentSize(), Size(30, 20));
    EXPECT_EQ(Sprite::create("icon/other/unlisted.png")->getContentSize(), Size(10, 12));
    engine::files::resetForTests();
}

TEST_F(Widgets, LooksTellARendererWhatToDraw) {
    ArtCatalog::instance().setEntry("gui/bar/look_bar.png", 200, 20);
    LoadingBar* bar = LoadingBar::create("gui/bar/look_bar.png", 25);
    bar->setDirection(LoadingBar::Direction::RIGHT);
    // One look is filled again and again, so every describeWidget call has to set the fields of
    // its kind afresh instead of relying on an empty struct.
    WidgetLook look;
    ASSERT_TRUE(describeWidget(bar, &look));
    EXPECT_EQ(look.kind, WidgetLook::Kind::Bar);
    EXPECT_NE(look.texture, nullptr);
    EXPECT_TRUE(look.placeholder);
    EXPECT_EQ(look.drawRect, Rect(150, 0, 50, 20));
    // The bar is drawn at the picture's own size, so the part cut from the texture equals the part
    // drawn.
    EXPECT_EQ(look.textureRect, Rect(150, 0, 50, 20));

    Layout* dim = Layout::create();
    dim->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    dim->setBackGroundColorOpacity(80);
    ASSERT_TRUE(describeWidget(dim, &look));
    EXPECT_EQ(look.kind, WidgetLook::Kind::Box);
    EXPECT_TRUE(look.background);
    EXPECT_EQ(look.backgroundOpacity, 80);

    TextField* field = TextField::create("enter a code", "", 20);
    ASSERT_TRUE(describeWidget(field, &look));
    // The first argument of create is the placeholder and not the string, so the look carries that
    // text with the flag set.
    EXPECT_TRUE(look.showingPlaceholder);
    EXPECT_EQ(look.text, "enter a code");

    TextAtlas* digits = TextAtlas::create("42", "gui/font/n.png", 10, 14, "0");
    ASSERT_TRUE(describeWidget(digits, &look));
    EXPECT_EQ(look.kind, WidgetLook::Kind::AtlasText);
    EXPECT_EQ(look.itemWidth, 10);
    EXPECT_NE(look.texture, nullptr);

    Node* plain = Node::create();
    // A plain node is no widget, so the call returns false and the look must not be used.
    EXPECT_FALSE(describeWidget(plain, &look));
}
