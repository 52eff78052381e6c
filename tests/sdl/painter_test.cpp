// The off-screen painter: placeholders, clipping, order, texts and real
// pictures, and headless screenshots of a running scene.

#include "engine/sdl/painter.h"

#include <SDL_ttf.h>

#include <fstream>

#include "engine/headless/runner.h"
#include "engine/platform/files.h"
#include "engine/scene/sprite.h"
#include "engine/sdl/window.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "sdl_test_support.h"

using namespace engine;
using namespace sdl_test;
using render::DrawItem;
using render::DrawKind;

namespace {

DrawItem box(float x, float y, float w, float h, const Color4B& c) {
    DrawItem d;
    d.kind = DrawKind::Box;
    d.local = Rect(0, 0, w, h);
    d.toDesign.tx = x;
    d.toDesign.ty = y;
    d.color = c;
    return d;
}

render::DrawList list(std::vector<DrawItem> items, float w = 100, float h = 100) {
    render::DrawList l;
    l.designSize = Size(w, h);
    l.items = std::move(items);
    return l;
}

TEST(Painter, DesignSpaceIsYUpAndLaterItemsCoverEarlierOnes) {
    Picture p(
        sdl::renderToSurface(list({box(0, 0, 50, 50, Color4B::RED), box(25, 25, 50, 50, Color4B::BLUE)})));
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.w(), 100);
    EXPECT_EQ(p.at(10, 90), 0xff0000ff);  // bottom-left: red
    EXPECT_EQ(p.at(40, 60), 0x0000ffff);  // the overlap: blue on top
    EXPECT_EQ(p.at(90, 10), 0x000000ff);  // top-right: background
}

TEST(Painter, ClipsAndOpacityAndRotation) {
    DrawItem clipped = box(0, 0, 100, 100, Color4B::GREEN);
    clipped.clipped = true;
    clipped.clip = Rect(0, 0, 30, 30);
    DrawItem faint = box(60, 60, 40, 40, Color4B(255, 255, 255, 128));
    DrawItem turned = box(0, 0, 20, 20, Color4B::YELLOW);
    // 45 degrees about its own centre, placed at (50, 50) of the picture... but
    // mirrored tests are enough: a rotated quad still covers its centre.
    float c = 0.70710678f;
    turned.local = Rect(-10, -10, 20, 20);
    turned.toDesign = AffineTransform{c, -c, c, c, 50, 20};
    Picture p(sdl::renderToSurface(list({clipped, faint, turned})));
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.at(10, 90), 0x00ff00ff);  // inside the clip
    EXPECT_EQ(p.at(50, 50), 0x000000ff);  // outside it
    uint32_t grey = p.at(80, 20);
    EXPECT_NEAR(static_cast<int>(grey >> 24), 128, 2);
    EXPECT_EQ(p.at(50, 80), 0xffff00ff);          // the rotated quad's centre
    EXPECT_EQ(p.at(50 + 11, 80), 0xffff00ff);     // a diamond reaches 14 pixels out
    EXPECT_EQ(p.at(50 + 9, 80 - 9), 0x000000ff);  // but not into its box's corner
}

TEST(Painter, MissingArtIsABoxColouredFromItsPathWithItsName) {
    DrawItem img = box(10, 10, 80, 40, Color4B::WHITE);
    img.kind = DrawKind::Image;
    img.art = "gui/nowhere/missing.png";
    img.label = "btn_start";
    Picture p(sdl::renderToSurface(list({img})));
    ASSERT_TRUE(p.ok());
    Color4B expect = render::placeholderColor(img.art);
    uint32_t edge = p.at(14, 85);  // inside the box, away from the label
    EXPECT_NEAR(static_cast<int>(edge >> 24), expect.r, 2);
    EXPECT_NEAR(static_cast<int>((edge >> 16) & 255), expect.g, 2);
    EXPECT_EQ(p.at(5, 5), 0x000000ff);
    if (sdl::FontBook::instance().available()) {
        // The name sits in the top-left corner, leaving the middle for titles.
        bool ink = false, middle = false;
        for (int y = 51; y < 64; ++y)
            for (int x = 11; x < 60; ++x) ink |= p.at(x, y) != edge;
        for (int x = 20; x < 80; ++x) middle |= p.at(x, 75) != edge;
        EXPECT_TRUE(ink);
        EXPECT_FALSE(middle);
    }
}

TEST(Painter, ArmaturesAreBoxesWithTheirNameMovementAndFrame) {
    DrawItem arm = box(20, 10, 120, 170, Color4B::WHITE);
    arm.kind = DrawKind::Armature;
    arm.art = "hero1";
    arm.label = "hero1";
    arm.text = "atk 3";
    arm.artMissing = true;  // no bone shows a real picture
    DrawItem faded = arm;  // half opacity lets the backdrop through
    faded.toDesign.tx = 160;
    faded.color.a = 128;
    DrawItem drawn = arm;  // its bones show real pictures: they alone draw it, never its box
    drawn.toDesign.ty = -400;
    drawn.artMissing = false;
    drawn.local = Rect(0, 0, 300, 500);
    Picture p(sdl::renderToSurface(list({box(0, 0, 300, 200, Color4B::BLUE), arm, faded, drawn}, 300, 200)));
    ASSERT_TRUE(p.ok());
    const char* keep = std::getenv("ZAVEL_KEEP_SHOTS");
    if (keep && *keep) sdl::savePng(p.s, std::string(keep) + "/armature.png");
    Color4B c = render::placeholderColor("hero1");
    EXPECT_EQ(p.at(30, 180), rgba(c));
    uint32_t mixed = p.at(170, 180);
    EXPECT_NEAR(static_cast<int>(mixed >> 8 & 255), (c.b + 255) / 2, 3);
    EXPECT_EQ(p.at(150, 150), rgba(Color4B::BLUE));  // between the boxes: the drawn figure left no box
    if (sdl::FontBook::instance().available()) {
        int ink = 0;
        for (int y = 80; y < 130; ++y)
            for (int x = 30; x < 130; ++x) ink += p.at(x, y) != rgba(c);
        EXPECT_GT(ink, 50);  // two lines of text in the middle
    }
}

TEST(Painter, TextsAreDrawnWithTheTrueTypeFont) {
    if (!sdl::FontBook::instance().available()) GTEST_SKIP() << "no DejaVu Sans on this machine";
    EXPECT_NE(sdl::FontBook::instance().path().find("DejaVuSans"), std::string::npos);
    DrawItem t = box(0, 0, 200, 50, Color4B::WHITE);
    t.kind = DrawKind::Text;
    t.text = "Zavel";
    t.fontSize = 30;
    t.hAlign = render::Align::Center;
    t.vAlign = render::Align::Center;
    Picture p(sdl::renderToSurface(list({t}, 200, 50)));
    ASSERT_TRUE(p.ok());
    int lit = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 200; ++x) lit += (p.at(x, y) >> 24) > 128;
    EXPECT_GT(lit, 100);
    // Centred: nothing at the far left or right.
    for (int y = 0; y < 50; ++y) {
        EXPECT_EQ(p.at(2, y), 0x000000ffu);
        EXPECT_EQ(p.at(197, y), 0x000000ffu);
    }
}

namespace {

// A w x h PNG whose left half is `left` and right half `right`.
bool twoColourPng(const std::string& path, int w, int h, const Color4B& left, const Color4B& right) {
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!src) return false;
    SDL_FillRect(src, nullptr, SDL_MapRGBA(src->format, left.r, left.g, left.b, left.a));
    SDL_Rect half{w / 2, 0, w - w / 2, h};
    SDL_FillRect(src, &half, SDL_MapRGBA(src->format, right.r, right.g, right.b, right.a));
    bool ok = sdl::savePng(src, path);
    SDL_FreeSurface(src);
    return ok;
}

}  // namespace

TEST(Painter, RealPicturesAreDrawnFromTheSearchRoots) {
    std::string dir = tempPath("art");
    ASSERT_TRUE(files::makeDirs(dir + "/gui"));
    ASSERT_TRUE(twoColourPng(dir + "/gui/pic.png", 4, 2, Color4B(0, 200, 0, 255), Color4B(200, 0, 0, 255)));
    files::setSearchPaths({dir});

    DrawItem img = box(0, 0, 40, 20, Color4B::WHITE);
    img.kind = DrawKind::Image;
    img.art = "gui/pic.png";
    DrawItem flipped = img;
    flipped.toDesign.ty = 50;
    flipped.flipX = true;
    DrawItem half = img;  // the right half only (a sprite-sheet rectangle)
    half.toDesign.ty = 25;
    half.source = Rect(2, 0, 2, 2);
    Picture p(sdl::renderToSurface(list({img, flipped, half})));
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.at(5, 95), 0x00c800ffu);
    EXPECT_EQ(p.at(35, 95), 0xc80000ffu);
    EXPECT_EQ(p.at(5, 45), 0xc80000ffu);  // mirrored
    EXPECT_EQ(p.at(5, 70), 0xc80000ffu);  // only the red half, stretched
    files::resetForTests();
    std::remove((dir + "/gui/pic.png").c_str());
}

// A bitmap-font text draws its glyphs from the font's page picture, tinted by its colour; a font
// that names no page (or a missing one) falls back to the TrueType face.
TEST(Painter, BitmapFontTextsDrawTheirGlyphsFromThePage) {
    std::string dir = tempPath("font");
    ASSERT_TRUE(files::makeDirs(dir + "/gui/font"));
    ASSERT_TRUE(twoColourPng(dir + "/gui/font/digits.png", 8, 4, Color4B::WHITE, Color4B(0, 0, 255, 255)));
    {
        std::ofstream f(dir + "/gui/font/digits.fnt");
        f << "info face=\"t\" size=4\ncommon lineHeight=10 base=8 scaleW=8 scaleH=4 pages=1\n"
             "page id=0 file=\"digits.png\"\nchars count=2\n"
             "char id=49 x=0 y=0 width=4 height=4 xoffset=0 yoffset=3 xadvance=10 page=0\n"
             "char id=50 x=4 y=0 width=4 height=4 xoffset=1 yoffset=3 xadvance=10 page=0\n";
        std::ofstream g(dir + "/gui/font/nopage.fnt");
        g << "common lineHeight=10\nchar id=49 xadvance=10\n";
    }
    files::setSearchPaths({dir});
    const ui::BitmapFont& font = ui::bitmapFont("gui/font/digits.fnt");
    EXPECT_EQ(font.page, "gui/font/digits.png");
    ASSERT_EQ(font.glyphs.count(50), 1u);
    EXPECT_EQ(font.glyphs.at(50).x, 4);
    EXPECT_EQ(font.glyphs.at(50).xoffset, 1);
    EXPECT_EQ(font.glyphs.at(50).advance, 10);

    DrawItem t = box(0, 0, 40, 10, Color4B(255, 0, 0, 255));  // a red tint
    t.kind = DrawKind::Text;
    t.text = "12";
    t.fontSize = 8;
    t.font = "gui/font/digits.fnt";
    DrawItem plain = t;
    plain.toDesign.ty = 50;
    plain.font = "gui/font/nopage.fnt";
    plain.color = Color4B::WHITE;
    plain.local = Rect(0, 0, 100, 40);
    plain.fontSize = 30;
    plain.text = "88";
    DrawItem words = plain;  // letters the digit font lacks: the face draws the whole text
    words.toDesign.ty = 0;
    words.toDesign.tx = 40;
    words.local = Rect(0, 0, 60, 40);
    words.font = "gui/font/digits.fnt";
    words.text = "Deals 12";
    words.fontSize = 12;
    Picture p(sdl::renderToSurface(list({t, plain, words})));
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.at(2, 95), 0xff0000ffu);  // "1": the white cell, tinted red (design y 3..7)
    EXPECT_EQ(p.at(13, 95), 0x000000ffu);  // "2": the blue cell under a red tint is black
    EXPECT_EQ(p.at(8, 95), 0x000000ffu);   // between the glyphs: nothing
    EXPECT_EQ(p.at(2, 99), 0x000000ffu);   // below the glyph's cell
    if (sdl::FontBook::instance().available()) {
        int lit = 0;
        for (int y = 10; y < 50; ++y)
            for (int x = 0; x < 100; ++x) lit += p.at(x, y) != 0x000000ffu;
        EXPECT_GT(lit, 50);  // the page-less font fell back to the TrueType face
        int letters = 0, pageBlue = 0;
        for (int y = 60; y < 100; ++y)
            for (int x = 40; x < 100; ++x) {
                letters += p.at(x, y) != 0x000000ffu;
                pageBlue += p.at(x, y) == 0x0000ffffu;
            }
        EXPECT_GT(letters, 50);    // "Deals 12" drawn, not just its two digits' cells
        EXPECT_EQ(pageBlue, 0);    // and none of it from the digit page
    }
    files::resetForTests();
    std::remove((dir + "/gui/font/digits.png").c_str());
    std::remove((dir + "/gui/font/digits.fnt").c_str());
    std::remove((dir + "/gui/font/nopage.fnt").c_str());
}

// A digit-atlas text draws one grid cell per character, from the box's left edge; a missing grid
// picture leaves it to the TrueType face.
TEST(Painter, AtlasTextsDrawTheirCellsFromTheGrid) {
    std::string dir = tempPath("atlas");
    ASSERT_TRUE(files::makeDirs(dir + "/gui/font"));
    ASSERT_TRUE(twoColourPng(dir + "/gui/font/grid.png", 8, 4, Color4B::WHITE, Color4B(0, 0, 255, 255)));
    files::setSearchPaths({dir});
    DrawItem t = box(10, 0, 40, 4, Color4B::WHITE);
    t.kind = DrawKind::Text;
    t.text = "212";
    t.fontSize = 4;
    t.atlas = "gui/font/grid.png";
    t.atlasCell = Size(4, 4);
    t.atlasStart = '1';
    DrawItem gone = t;
    gone.toDesign.ty = 50;
    gone.local = Rect(0, 0, 100, 40);
    gone.fontSize = 30;
    gone.atlas = "gui/font/none.png";
    Picture p(sdl::renderToSurface(list({t, gone})));
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.at(12, 98), 0x0000ffffu);  // "2": the second cell
    EXPECT_EQ(p.at(16, 98), 0xffffffffu);  // "1": the first
    EXPECT_EQ(p.at(20, 98), 0x0000ffffu);
    EXPECT_EQ(p.at(25, 98), 0x000000ffu);  // three cells, then nothing
    if (sdl::FontBook::instance().available()) {
        int lit = 0;
        for (int y = 10; y < 50; ++y)
            for (int x = 0; x < 100; ++x) lit += p.at(x, y) != 0x000000ffu;
        EXPECT_GT(lit, 50);
    }
    files::resetForTests();
    std::remove((dir + "/gui/font/grid.png").c_str());
}

TEST(HeadlessScreenshotTest, WritesTheFrameAtTheDesignSize) {
    std::string shot = tempPath("headless.png");
    const char* keep = std::getenv("ZAVEL_KEEP_SHOTS");
    if (keep && *keep) shot = std::string(keep) + "/headless.png";
    {
        sdl::HeadlessScreenshot camera(shot + "@3");
        ASSERT_TRUE(camera.ok());
        headless::Runner runner;
        TestApp app;
        ASSERT_TRUE(app.launch());
        runner.step();
        Scene* scene = Director::getInstance()->getRunningScene();
        ASSERT_NE(scene, nullptr);
        ui::Layout* panel = ui::Layout::create();
        panel->setContentSize(Size(300, 200));
        panel->setPosition(Vec2(700, 300));
        panel->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
        panel->setBackGroundColor(Color3B(200, 180, 40));
        panel->setClippingEnabled(true);
        scene->addChild(panel);
        ui::Text* title = ui::Text::create("Sure to quit?", "", 32);
        title->setPosition(Vec2(150, 180));
        title->setTextColor(Color4B(20, 20, 20, 255));
        panel->addChild(title);
        runner.steps(4);
        EXPECT_TRUE(camera.written());
        EXPECT_TRUE(camera.finish());
    }
    Picture p(shot);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.w(), 1280);
    EXPECT_EQ(p.h(), 720);
    EXPECT_FALSE(p.allOneColour());
    EXPECT_EQ(p.at(750, 720 - 310), 0xc8b428ffu);  // the panel
    EXPECT_EQ(p.at(1100, 100), 0x1e3c5affu);       // the backdrop
    if (!keep) std::remove(shot.c_str());
    Director::getInstance()->reset();
}

TEST(HeadlessScreenshotTest, ATextFileGetsTheDrawListDump) {
    std::string dump = tempPath("frame.txt");
    {
        sdl::HeadlessScreenshot camera(dump);
        headless::Runner runner;
        TestApp app;
        ASSERT_TRUE(app.launch());
        runner.steps(3);
        EXPECT_TRUE(camera.finish());
    }
    FILE* f = std::fopen(dump.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buf[4096] = {};
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    std::string text(buf, n);
    EXPECT_EQ(text.rfind("drawlist 1280x720 items=2\n", 0), 0u) << text;
    EXPECT_NE(text.find("art=gui/test/btn_ok.png"), std::string::npos) << text;
    std::remove(dump.c_str());
    Director::getInstance()->reset();
}

TEST(HeadlessScreenshotTest, ABadSpecOrNoFrameWritesNothing) {
    EXPECT_FALSE(sdl::HeadlessScreenshot("x.png@0").ok());
    std::string shot = tempPath("never.png");
    sdl::HeadlessScreenshot camera(shot);
    LogCapture logs;
    EXPECT_FALSE(camera.finish());
    EXPECT_EQ(logs.count("no frame was drawn"), 1);
    EXPECT_FALSE(Picture(shot).ok());
}

}  // namespace
