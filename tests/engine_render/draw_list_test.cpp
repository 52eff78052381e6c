// The draw list: what is drawn, in which order, where, in which colour and clip.

#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/armature.h"
#include "engine/anim/armature_data_manager.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/platform/files.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/art_catalog.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/texture_source.h"

using namespace engine;
using engine::render::DrawItem;
using engine::render::DrawKind;

namespace {

class DrawListTest : public ::testing::Test {
protected:
    // Gives each test an empty running scene. The step after runWithScene lets the scene take the
    // stage before a test adds nodes to it.
    void SetUp() override {
        runner = std::make_unique<headless::Runner>();
        ui::installTextureStore();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        runner->step();
    }
    void TearDown() override { Director::getInstance()->reset(); }

    // Registers a 10 x 10 entry under the sprite's path before creating it, so the size is known
    // without a picture file. The zero anchor puts the lower left corner on the position, so
    // expected boxes can be read straight from x and y. The name becomes the item's label, which
    // names() collects.
    Sprite* sprite(const std::string& name, float x, float y, Node* parent, int z = 0) {
        ui::ArtCatalog::instance().setEntry("gui/" + name + ".png", 10, 10);
        Sprite* s = Sprite::create("gui/" + name + ".png");
        s->setName(name);
        s->setAnchorPoint(Vec2::ZERO);
        s->setPosition(x, y);
        parent->addChild(s, z);
        return s;
    }
    std::vector<std::string> names(const render::DrawList& list) {
        std::vector<std::string> out;
        for (const DrawItem& d : list.items) out.push_back(d.label);
        return out;
    }
    // An item keeps its box in the node's own space; the transform brings it to design space,
    // where the tests compare.
    Rect box(const DrawItem& d) { return d.toDesign.applyToRect(d.local); }

    std::unique_ptr<headless::Runner> runner;
    Scene* scene = nullptr;
};

TEST_F(DrawListTest, OrderFollowsGlobalZThenLocalZThenArrival) {
    Node* parent = Node::create();
    parent->setName("parent");
    scene->addChild(parent);
    sprite("a", 0, 0, parent, 1);
    sprite("b", 0, 0, parent, -1);  // below its parent's own picture, if it had one
    sprite("c", 0, 0, parent, 1);   // same z as a: arrival decides
    Sprite* top = sprite("top", 0, 0, scene, 0);
    sprite("d", 0, 0, parent, 0);
    top->setGlobalZOrder(5);  // drawn last although it came before d
    Sprite* under = sprite("under", 0, 0, parent, 3);
    under->setGlobalZOrder(-1);  // drawn first of all

    render::DrawList list = render::buildDrawList(scene, Size(1280, 720));
    // The global order sorts first, across all parents: -1, then the zeros, then 5. Among the
    // zeros the local order gives b at -1, d at 0, then a and c at 1 in the order they were added.
    EXPECT_EQ(names(list), (std::vector<std::string>{"under", "b", "d", "a", "c", "top"}));
}

// A window lifts its bar above its own picture with a global z-order; the window opened
// over it is a block of its own and still covers the bar. The list draws what touches see.
TEST_F(DrawListTest, AGlobalZScopeIsDrawnAsOneBlockInItsPlace) {
    Node* under = Node::create();
    Node* over = Node::create();
    // Inside a scope the bar's 10 counts only against its siblings. Without scopes it would be
    // drawn last of all, over the mask and the loose sprite.
    under->setGlobalZScope(true);
    over->setGlobalZScope(true);
    scene->addChild(under);
    scene->addChild(over);
    Sprite* bar = sprite("hero_bar", 0, 0, under);
    sprite("field", 0, 0, under);
    bar->setGlobalZOrder(10);
    sprite("mask", 0, 0, over);
    // Lies outside both windows, so its global 1 is compared with the blocks as wholes and puts it
    // after them.
    sprite("loose", 0, 0, scene)->setGlobalZOrder(1);

    render::DrawList list = render::buildDrawList(scene, Size(1280, 720));
    EXPECT_EQ(names(list), (std::vector<std::string>{"field", "hero_bar", "mask", "loose"}));
    EXPECT_EQ(list.items[1].globalZ, 10) << "the item keeps its node's own global z-order";

    std::vector<Node*> touched;
    collectDrawOrder(scene, touched, true);
    std::vector<const Node*> drawnNodes, touchedPictures;
    // The touch order also holds nodes without a picture, such as the scene and the two windows.
    // Only its sprites are kept, so that the two lists can be compared node by node.
    for (const DrawItem& d : list.items) drawnNodes.push_back(d.node);
    for (const Node* n : touched)
        if (dynamic_cast<const Sprite*>(n)) touchedPictures.push_back(n);
    EXPECT_EQ(drawnNodes, touchedPictures);
}

TEST_F(DrawListTest, HiddenSubtreesAreLeftOutAndTransformsCompose) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    scene->addChild(parent);
    sprite("shown", 5, 5, parent);
    Sprite* hidden = sprite("hidden", 0, 0, parent);
    hidden->setVisible(false);
    // Visible in its own right, but left out because its parent is hidden.
    sprite("child_of_hidden", 0, 0, hidden);

    render::DrawList list = render::buildDrawList(scene, Size(1280, 720));
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].label, "shown");
    // The parent's scale of 2 acts on the child's offset and size, then its position is added: 100
    // + 2 * 5 is 110, 50 + 2 * 5 is 60, and 10 becomes 20.
    EXPECT_EQ(box(list.items[0]), Rect(110, 60, 20, 20));
    EXPECT_EQ(list.items[0].kind, DrawKind::Image);
    EXPECT_EQ(list.items[0].art, "gui/shown.png");
}

TEST_F(DrawListTest, ColourAndOpacityAreTheDisplayedOnes) {
    LayerColor* layer = LayerColor::create(Color4B(10, 20, 30, 255), 100, 100);
    layer->setOpacity(128);
    // Passes the layer's opacity on to its children: the sprite's full 255 becomes 128. The
    // layer's colour is not passed on, so the sprite shows its own.
    layer->setCascadeOpacityEnabled(true);
    scene->addChild(layer);
    Sprite* s = sprite("tinted", 0, 0, layer);
    s->setColor(Color3B(255, 0, 128));
    render::DrawList list = render::buildDrawList(scene, Size(1280, 720));
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].kind, DrawKind::Box);
    EXPECT_EQ(list.items[0].color, Color4B(10, 20, 30, 128));
    EXPECT_EQ(list.items[1].color, Color4B(255, 0, 128, 128));
}

TEST_F(DrawListTest, ClippingLayoutsClipTheirChildrenAndNest) {
    ui::Layout* outer = ui::Layout::create();
    outer->setContentSize(Size(100, 100));
    outer->setPosition(Vec2(50, 50));
    outer->setClippingEnabled(true);
    scene->addChild(outer);
    ui::Layout* inner = ui::Layout::create();
    inner->setContentSize(Size(100, 100));
    inner->setPosition(Vec2(60, 60));
    inner->setClippingEnabled(true);
    // The background gives this layout an item of its own in the list. The outer layout has none
    // and gives no item, hence two items in all.
    inner->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    outer->addChild(inner);
    sprite("inside", 70, 70, inner);

    render::DrawList list = render::buildDrawList(scene, Size(1280, 720));
    ASSERT_EQ(list.items.size(), 2u);
    // The inner background is clipped by the outer layout only.
    EXPECT_TRUE(list.items[0].clipped);
    EXPECT_EQ(list.items[0].clip, Rect(50, 50, 100, 100));
    // The sprite by both: their overlap.
    EXPECT_EQ(list.items[1].clip, Rect(110, 110, 40, 40));
}

TEST_F(DrawListTest, WidgetsGiveTheirPicturesAndTexts) {
    ui::ArtCatalog::instance().setEntry("gui/btn_ok.png", 120, 40);
    ui::Button* btn = ui::Button::create("gui/btn_ok.png", "gui/btn_ok_down.png");
    btn->setName("btn_ok");
    btn->setTitleText("OK");
    btn->setPosition(Vec2(200, 100));
    scene->addChild(btn);
    ui::Text* text = ui::Text::create("Hello", "", 24);
    text->setTextColor(Color4B(255, 255, 0, 255));
    scene->addChild(text);
    ui::TextField* field = ui::TextField::create("type here", "", 20);
    scene->addChild(field);
    ui::ArtCatalog::instance().setEntry("gui/bar.png", 200, 20);
    ui::LoadingBar* bar = ui::LoadingBar::create("gui/bar.png", 25);
    bar->setAnchorPoint(Vec2::ZERO);
    scene->addChild(bar);

    render::DrawList list = render::buildDrawList(scene, Size(1280, 720));
    ASSERT_EQ(list.items.size(), 5u);
    EXPECT_EQ(list.items[0].art, "gui/btn_ok.png");
    EXPECT_EQ(list.items[0].label, "btn_ok");
    // The button is centred on its position: half of 120 x 40 taken from (200, 100) leaves the
    // corner at (140, 80).
    EXPECT_EQ(box(list.items[0]), Rect(140, 80, 120, 40));
    EXPECT_EQ(list.items[1].kind, DrawKind::Text);
    EXPECT_EQ(list.items[1].text, "OK");
    EXPECT_EQ(list.items[2].text, "Hello");
    EXPECT_EQ(list.items[2].color, Color4B(255, 255, 0, 255));
    EXPECT_EQ(list.items[3].text, "type here");  // the placeholder, dimmed
    EXPECT_LT(list.items[3].color.a, 255);
    // A bar at 25 percent draws a quarter of its 200 width. The source share is cut to match, so
    // the picture is cropped and not squeezed.
    EXPECT_EQ(box(list.items[4]), Rect(0, 0, 50, 20));
    EXPECT_FLOAT_EQ(list.items[4].sourceShareX1, 0.25f);
}

// A bitmap-font text is drawn a line at a time at the font's line height (32 without a font
// file), the lines stacked and centred in the label's box; a box too short for them all
// shares its height out among them.
TEST_F(DrawListTest, BitmapFontTextsDrawEachLineAtTheLineHeight) {
    struct Line {
        const char* text;
        Rect box;
    };
    struct Case {
        const char* text;
        Size box;  // zero: the label's own size
        float lineHeight;
        std::vector<Line> lines;
    };
    // Line boxes are measured from the label's lower left corner with y upwards, so the first line
    // has the highest y. One line of 32 in a height of 100 starts at (100 - 32) / 2 = 34. Three
    // lines take 96 of 150 and start at 27; the empty middle one keeps its place but gives no
    // item. Two lines don't fit into 40, so each gets 20.
    const std::vector<Case> cases = {
        {"A sea grunt\nclubs it",
         Size(),
         32,
         {{"A sea grunt", Rect(0, 32, 209, 32)}, {"clubs it", Rect(0, 0, 209, 32)}}},
        {"one", Size(200, 100), 32, {{"one", Rect(0, 34, 200, 32)}}},
        {"up\n\ndown", Size(100, 150), 32, {{"up", Rect(0, 91, 100, 32)}, {"down", Rect(0, 27, 100, 32)}}},
        {"two\nlines", Size(100, 40), 20, {{"two", Rect(0, 20, 100, 20)}, {"lines", Rect(0, 0, 100, 20)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // All cases share one scene, and a label left from the case before would add its lines to
        // the list.
        scene->removeAllChildren();
        ui::TextBMFont* label = ui::TextBMFont::create(c.text, "");
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(Vec2(100, 200));
        // The label would otherwise keep fitting itself to its text, so that has to be switched
        // off before the size is set.
        if (c.box.width > 0) {
            label->ignoreContentAdaptWithSize(false);
            label->setContentSize(c.box);
        }
        scene->addChild(label);

        render::DrawList list = render::buildDrawList(scene, Size(1280, 720));
        ASSERT_EQ(list.items.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const DrawItem& d = list.items[i];
            EXPECT_EQ(d.kind, DrawKind::Text);
            EXPECT_EQ(d.text, c.lines[i].text);
            // Every line points back to the same label, although each is an item of its own.
            EXPECT_EQ(d.node, label);
            // The font size is four fifths of the line height actually used: 25.6 for 32, and 16
            // for the squeezed 20.
            EXPECT_FLOAT_EQ(d.fontSize, c.lineHeight * 0.8f);
            EXPECT_EQ(d.hAlign, render::Align::Center);
            EXPECT_EQ(d.vAlign, render::Align::Center);
            Rect want = c.lines[i].box;
            // The table's boxes are relative to the label, so its position is added before
            // comparing.
            want.origin = want.origin + Vec2(100, 200);
            EXPECT_EQ(box(d), want) << c.lines[i].text;
        }
    }
}

TEST_F(DrawListTest, DumpNamesEveryItem) {
    sprite("hero", 10, 20, scene);
    Label* l = Label::createWithSystemFont("Score", "", 20);
    scene->addChild(l);
    std::string dump = render::dumpDrawList(render::buildDrawList(scene, Size(1280, 720)));
    EXPECT_NE(dump.find("drawlist 1280x720 items=2"), std::string::npos) << dump;
    // The whole row is matched, its padding included, so a change to the dump's layout shows up
    // here.
    EXPECT_NE(dump.find("image    pos=(10,20) size=(10x10) color=ffffffff art=gui/hero.png name=hero"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("text=\"Score\""), std::string::npos) << dump;
}

TEST_F(DrawListTest, PlaceholderColoursAreStableAndDifferByPath) {
    // The colour depends on the path alone, so a missing picture looks the same each time it is
    // drawn.
    EXPECT_EQ(render::placeholderColor("gui/a.png"), render::placeholderColor("gui/a.png"));
    EXPECT_NE(render::placeholderColor("gui/a.png"), render::placeholderColor("gui/b.png"));
    EXPECT_EQ(render::placeholderColor("x").a, 255);
}

TEST_F(DrawListTest, ArmaturesAreTheirBoxLabelledWithMovementAndFrame) {
    files::setSearchPaths({std::string(ZAVEL_SOURCE_DIR) + "/assert"});
    // Uses a shipped descriptor, so the search path must be set before it.
    ASSERT_TRUE(anim::ArmatureDataManager::getInstance()->addArmatureFileInfo("anim/hero1.json"));
    anim::Armature* hero = anim::Armature::create("hero1");
    ASSERT_NE(hero, nullptr);
    hero->setPosition(300, 100);
    scene->addChild(hero);
    hero->getAnimation()->play("atk");
    runner->steps(6);  // 0.1 s at 24 frames a second: frame 2
    render::DrawList list = render::buildDrawList(scene, Size(1280, 720));
    ASSERT_EQ(list.items.size(), 1u);  // the bones have no art: the box stands for them
    const DrawItem& d = list.items[0];
    EXPECT_EQ(d.kind, DrawKind::Armature);
    EXPECT_EQ(d.label, "hero1");
    // The label text is the movement's name and the frame index, here "atk 2". It is compared with
    // the live index, and the next check makes sure that the animation has moved at all.
    EXPECT_EQ(d.text, "atk " + std::to_string(hero->getAnimation()->getCurrentFrameIndex()));
    EXPECT_GT(hero->getAnimation()->getCurrentFrameIndex(), 0);
    // The box is 120 wide and centred on x 300, and it stands with its lower edge on the
    // armature's y of 100.
    EXPECT_EQ(box(d), Rect(240, 100, 120, 170));
    // The search paths are not part of the Director that TearDown resets, so they are put back
    // here.
    files::resetForTests();
}

TEST_F(DrawListTest, NoSceneGivesAnEmptyList) {
    EXPECT_TRUE(render::buildDrawList(nullptr, Size(10, 10)).items.empty());
    // The fixture's scene is running but holds nothing to draw, so this list is empty too.
    EXPECT_EQ(render::buildRunningSceneList().items.size(), 0u);
}

}  // namespace
