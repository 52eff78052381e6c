// Layout files load into the tree they describe; broken ones give null and say where.

#include "engine/ui/layout_reader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/files.h"
#include "engine/ui/art_catalog.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "ui_test_support.h"

using namespace engine;
using namespace engine::ui;
using ui_test::LogCapture;

namespace {

// The fixture makes this the one search path, so "gui/Sample.json" is looked up below this folder.
const std::string kFixtures = std::string(ZAVEL_SOURCE_DIR) + "/tests/fixtures/engine_ui";

class LayoutReaderTest : public ui_test::SceneTest {
protected:
    void SetUp() override {
        // The paths and the catalog are set before the scene starts, and TearDown undoes things
        // the other way round: the scene goes first, then the search paths.
        engine::files::setSearchPaths({kFixtures});
        ArtCatalog::instance().clear();
        // These entries supply sizes for pictures that have no file here. The sample test expects
        // its "bg" image to come out at exactly this 550 by 400, drawn with a placeholder texture.
        ArtCatalog::instance().setEntry("gui/panel.png", 550, 400);
        ArtCatalog::instance().setEntry("gui/icon/iconbg_yellow.png", 150, 60);
        SceneTest::SetUp();
    }
    void TearDown() override {
        SceneTest::TearDown();
        engine::files::resetForTests();
    }
};

// A window root of the game's own class: it hears entering and leaving.
class WindowRoot : public Layout {
public:
    static WindowRoot* create() { return createObject<WindowRoot>(); }
    void onEnter() override {
        // The base class runs first on entering and last on leaving, so each counter changes while
        // the base Layout is still in its entered state.
        Layout::onEnter();
        ++entered;
    }
    void onExit() override {
        ++exited;
        Layout::onExit();
    }
    int entered = 0;
    int exited = 0;
};

}  // namespace

TEST_F(LayoutReaderTest, SampleLayoutLoadsIntoTheTreeItDescribes) {
    LogCapture log;
    Widget* root = LayoutReader::load("gui/Sample.json");
    ASSERT_NE(root, nullptr);
    // The streamed part runs only when the check fails, which means there is a line, so front() is
    // never called on an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();

    auto* layout = dynamic_cast<Layout*>(root);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getName(), "root");
    EXPECT_EQ(layout->getContentSize(), Size(1280, 720));
    EXPECT_TRUE(layout->isTouchEnabled());
    EXPECT_EQ(layout->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(layout->getBackGroundColorOpacity(), 120);
    EXPECT_EQ(layout->getAnchorPoint(), Vec2::ZERO);

    auto* bg = findWidget<ImageView>(root, "bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getContentSize(), Size(550, 400));  // from the art manifest
    EXPECT_TRUE(bg->isPlaceholderTexture());
    EXPECT_EQ(bg->getAnchorPoint(), Vec2(0.5f, 0.5f));
    auto* title = findWidget<Text>(bg, "txt_1");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Notice");
    EXPECT_EQ(title->getFontSize(), 30);
    EXPECT_EQ(title->getColor(), Color3B::BLACK);

    // Names repeat: each button's "name" is found under its own button.
    auto* ok = findWidget<Button>(bg, "btn_ok");
    // The spelling "btn_cancle" has to match the name in the layout file, because lookup goes by
    // the exact string.
    auto* cancel = findWidget<Button>(bg, "btn_cancle");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->getTag(), 1);
    EXPECT_EQ(cancel->getTag(), 0);
    EXPECT_TRUE(ok->isTouchEnabled());
    EXPECT_EQ(cancel->getLocalZOrder(), -1);
    EXPECT_EQ(findWidget<TextBMFont>(ok, "name")->getString(), "OK");
    EXPECT_EQ(findWidget<TextBMFont>(cancel, "name")->getString(), "Cancel");
    EXPECT_EQ(findWidget<TextBMFont>(root, "name")->getString(), "OK");  // first in child order

    auto* scroll = findWidget<ScrollView>(root, "scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getDirection(), ScrollView::Direction::HORIZONTAL);
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(1800, 200));
    EXPECT_TRUE(scroll->isBounceEnabled());
    EXPECT_TRUE(scroll->isClippingEnabled());
    // The scroll view answers child queries with its items: the count is 1 for "light" alone, and
    // the inner container that holds it is not counted. Both the direct lookup and the tree search
    // must reach the item.
    EXPECT_EQ(scroll->getChildrenCount(), 1u);
    EXPECT_NE(scroll->getChildByName("light"), nullptr);
    EXPECT_NE(findWidget(scroll, "light"), nullptr);

    Widget* hp = findWidget(root, "bg_hp_my");
    auto* bar = findWidget<LoadingBar>(hp, "bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 30);
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::RIGHT);
    auto* digits = findWidget<TextAtlas>(hp, "hp_num");
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getContentSize(), Size(36, 24));
    auto* icon = findWidget<ImageView>(hp, "icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_TRUE(icon->isFlippedX());
    EXPECT_EQ(icon->getContentSize(), Size(40, 40));
    EXPECT_EQ(icon->getPositionType(), Widget::PositionType::PERCENT);
    // A percent position is a share of the parent's size. The two checks fix that share at (1,
    // 0.5): after the resize to 500 by 60 it gives (500, 30), and (300, 20) here corresponds to a
    // parent of 300 by 40.
    EXPECT_EQ(icon->getPosition(), Vec2(300, 20));
    hp->setContentSize(Size(500, 60));  // the percent position follows
    EXPECT_EQ(icon->getPosition(), Vec2(500, 30));

    auto* input = findWidget<TextField>(root, "input");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->getMaxLength(), 28);
    EXPECT_EQ(input->getPlaceHolder(), "enter a code");
    EXPECT_TRUE(input->isTouchAreaEnabled());
    EXPECT_EQ(input->getTouchSize(), Size(400, 80));
}

TEST_F(LayoutReaderTest, RootFactoryBuildsTheWindowsOwnLayoutClass) {
    WindowRoot* made = nullptr;
    // The factory supplies the root object and the reader fills it in from the file. Keeping the
    // pointer in "made" lets the test prove that the very same object comes back, with its name
    // and children set.
    Widget* root = LayoutReader::load("gui/Sample.json", [&]() -> Layout* {
        made = WindowRoot::create();
        return made;
    });
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root, made);
    EXPECT_EQ(made->getName(), "root");
    EXPECT_NE(findWidget(made, "btn_ok"), nullptr);
    // The scene is already running, so adding the root enters it at once and removing it exits it,
    // without a frame step in between.
    scene->addChild(made);
    EXPECT_EQ(made->entered, 1);
    made->removeFromParent();
    EXPECT_EQ(made->exited, 1);

    // The factory is only for layouts.
    LogCapture log;
    // A root of another type cannot be built by a factory that returns a Layout, so the load gives
    // null and logs one line naming the file.
    EXPECT_EQ(LayoutReader::loadFromText(R"({"root": {"type": "ImageView"}})", "gui/Img.json",
                                         [] { return static_cast<Layout*>(WindowRoot::create()); }),
              nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("gui/Img.json"), std::string::npos);
}

TEST_F(LayoutReaderTest, MissingOrMalformedFilesGiveNullAndOneLineWithThePlace) {
    struct Case {
        const char* file;
        const char* text;  // null: read the file
        // Text that must occur somewhere in the log line: the file name, then the spot inside it.
        const char* place;
    };
    const Case cases[] = {
        {"gui/Missing.json", nullptr, "gui/Missing.json: (file)"},
        {"../secret.json", nullptr, "../secret.json: (file)"},
        {"gui/Broken.json", "{\"root\": {\"type\": \"Layout\",\n  \"children\": [}",
         "gui/Broken.json: line 2"},
        {"gui/BadNode.json",
         R"({"root": {"type": "Layout", "children": [{"type": "Text"}, {"type": "Text", "fontSize": "big"}]}})",
         "gui/BadNode.json: root.children[1].fontSize"},
        {"gui/NoType.json", R"({"root": {"type": "Layout", "children": [{"name": "x"}]}})",
         "gui/NoType.json: root.children[0]"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Widget* w = c.text ? LayoutReader::loadFromText(c.text, c.file) : LayoutReader::load(c.file);
        EXPECT_EQ(w, nullptr) << c.file;
        // One mistake must give one line, not a trail of follow-up errors. ASSERT also stops the
        // test here, because lines[0] is read next.
        ASSERT_EQ(log.lines.size(), 1u) << c.file;
        EXPECT_NE(log.lines[0].find(c.place), std::string::npos) << log.lines[0];
    }
}

TEST_F(LayoutReaderTest, UnknownKeysAreWarnedOnceAndSkipped) {
    LogCapture log;
    // Three unknown keys give two warnings: "colour" is reported at the root and not again at the
    // first child, while "shadow" is new at the second. The texts beside them must still load.
    Widget* root = LayoutReader::loadFromText(
        R"({"root": {"type": "Layout", "colour": [1, 2, 3], "children": [
              {"type": "Text", "name": "a", "colour": 4, "text": "x"},
              {"type": "Text", "name": "b", "shadow": true, "text": "y"}]}})",
        "gui/Keys.json");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.contains("gui/Keys.json: root: unknown key \"colour\""));
    EXPECT_TRUE(log.contains("gui/Keys.json: root.children[1]: unknown key \"shadow\""));
    EXPECT_EQ(findWidget<Text>(root, "b")->getString(), "y");
}

TEST_F(LayoutReaderTest, MissingArtFailsTheLoadOnlyWhenMissingArtIsAnError) {
    // The entry added in SetUp gives gui/panel.png a size but not a file, so turning the flag on
    // is enough to make the sample fail.
    ArtCatalog::instance().setMissingArtIsError(true);
    LogCapture log;
    EXPECT_EQ(LayoutReader::load("gui/Sample.json"), nullptr);
    // Two things are reported: which picture is missing, and which node of the layout asked for
    // it.
    EXPECT_TRUE(log.contains("art gui/panel.png: missing"));
    EXPECT_TRUE(log.contains("gui/Sample.json: root.children[0].image"));
    ArtCatalog::instance().setMissingArtIsError(false);
}

// Every layout the game ships loads cleanly: no error, no unknown key.
TEST(ShippedLayouts, AllLoadWithoutWarnings) {
    // This test does not use the scene fixture, so it makes its own runner and must reset the
    // search paths and the director itself at the end.
    engine::headless::Runner runner;
    std::string assets = std::string(ZAVEL_SOURCE_DIR) + "/assert";
    engine::files::setSearchPaths({assets});
    std::error_code ec;
    int count = 0;
    // With the error_code form, a folder that cannot be opened gives an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(assets + "/gui", ec)) {
        if (entry.path().extension() != ".json") continue;
        std::string name = "gui/" + entry.path().filename().string();
        // A new capture for each file ties the logged lines to that file alone.
        LogCapture log;
        EXPECT_NE(LayoutReader::load(name), nullptr) << name;
        // A layout can load and still log warnings, so every captured line counts as a failure of
        // its own.
        for (const auto& line : log.lines) ADD_FAILURE() << line;
        ++count;
    }
    RecordProperty("layouts", count);
    engine::files::resetForTests();
    engine::Director::getInstance()->reset();
}
