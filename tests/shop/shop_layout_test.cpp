// The shop's layout: every widget the shop and its cards look up, with the kind they are used
// as; every picture it names listed in the art manifest; the templates off the screen; the
// slot row clear of the close button; and a layout without its list refused with a message.

#include <json/json.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/platform/json.h"
#include "shop_fixture.h"

using namespace shoptest;

namespace {

// A file that cannot be opened gives an empty string, with no error of its own.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Walks the whole tree depth first and keeps each "image" value that is a string. It descends into
// every member whatever its name, so pictures of nested children are found without knowing the
// layout's structure. The set drops repeats, so a picture used by many widgets is checked once.
void collectPictures(const Json::Value& node, std::set<std::string>& out) {
    if (node.isObject()) {
        if (node.isMember("image") && node["image"].isString()) out.insert(node["image"].asString());
        for (const std::string& key : node.getMemberNames()) collectPictures(node[key], out);
    } else if (node.isArray()) {
        for (const Json::Value& v : node) collectPictures(v, out);
    }
}

// One widget the code looks up. "widget" is the loosest kind and accepts any Widget; the others
// ask for a particular class.
struct Need {
    std::string path;  // names from the root, "/" between parent and child
    std::string kind;  // "image", "label", "scroll", "widget"
};

// Children that cards of every kind look up, below each card template.
const char* const kPricedCard[] = {"title",       "icon",          "icon_bg",          "btn_bg",
                                   "img_new",     "img_use",       "count",            "unlock_desc",
                                   "info_img",    "btn_equip",     "btn_equip/img_dec", "bg1",
                                   "bg1/cur_img", "bg1/num",       "bg1/btn_name",     "bg1/btn_numbg",
                                   "bg2",         "bg2/cur_img",   "bg2/num",          "bg2/btn_name",
                                   "bg2/btn_numbg", "bg2/lock",    "level_bar",        "level_bar/bar",
                                   "level_bar/level_num", "level_bar/item"};
// The ally card differs from the priced one: its bg1 holds only a "desc" text, with no price
// parts, and there is no "count" or "unlock_desc".
const char* const kAllyCard[] = {"title",        "icon",         "icon_bg",          "btn_bg",      "img_new",
                                 "img_use",      "info_img",     "btn_equip",        "btn_equip/img_dec",
                                 "bg1",          "bg1/desc",     "bg2",              "bg2/cur_img", "bg2/num",
                                 "bg2/btn_name", "bg2/btn_numbg", "bg2/lock",        "level_bar",   "level_bar/bar",
                                 "level_bar/level_num", "level_bar/item"};
const char* const kRoleCard[] = {"role_bg", "title", "btn_equip", "btn_equip/btn_dec", "icon_rmb", "prop_num", "role"};

// Follows a path one child at a time and returns null as soon as a name is missing. For "bg1/num"
// the first slash is at 3, so the child "bg1" is taken and start becomes 4; the rest, "num", has
// no slash, so its node ends the walk.
engine::Node* walk(engine::Node* from, const std::string& path) {
    engine::Node* at = from;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        at = at->getChildByName(name);  // the layout's own nodes, not the shop's clones of them
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

// Any of the three text classes counts as a label, so the layout may change the font type of a
// text without failing the check. A null node gives false.
bool labelLike(engine::Node* n) {
    return dynamic_cast<engine::ui::TextBMFont*>(n) || dynamic_cast<engine::ui::Text*>(n) ||
           dynamic_cast<engine::ui::TextAtlas*>(n);
}

// The box on the screen, from two opposite corners in world space. Taking the smaller coordinate
// and the absolute difference keeps the size positive for a mirrored widget. Two corners describe
// the box only as long as the widget is not rotated.
engine::Rect worldBox(const Widget* w) {
    const engine::Size s = w->getContentSize();
    const Vec2 a = w->convertToWorldSpace(Vec2(0, 0));
    const Vec2 b = w->convertToWorldSpace(Vec2(s.width, s.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

}  // namespace

TEST_F(ShopTest, TheLayoutHasEveryWidgetTheShopAndItsCardsLookUp) {
    Shop* s = openShop();
    engine::Node* root = s->getLayout();
    std::vector<Need> needs = {
        {"img_bg", "image"},          {"img_bg/btn_close", "widget"},   {"img_bg/btn_close/light", "widget"},
        {"img_bg/scroll", "scroll"},  {"icon_item_btn", "image"},       {"icon_item_btn/icon", "image"},
        {"icon_item_btn/num", "label"}, {"icon_itemgun_btn", "image"},  {"icon_itemgun_btn/icon", "image"},
        {"icon_itemgun_btn/num", "label"}, {"icon_itemgun_btn/lock", "image"}, {"coin_alter", "image"},
        {"coin_alter/num", "label"},  {"info_alter", "widget"},         {"info_alter/name", "label"},
        {"info_alter/atk", "label"},  {"info_alter/icon", "image"},     {"info_alter/coin_info", "image"},
        {"info_alter/coin_info/num", "label"}, {"ui_panel", "widget"},
    };
    // The three slots in the top level of the window, each with a picture and a number.
    for (int i = 1; i <= 3; ++i) {
        const std::string n = "img_bg/num" + std::to_string(i);
        needs.push_back({n + "/icon", "image"});
        needs.push_back({n + "/num", "label"});
    }
    // All six buttons have a picture and a light, but only the first four carry the mark for new
    // items.
    for (int i = 1; i <= 6; ++i) {
        const std::string b = "img_bg/btn" + std::to_string(i);
        needs.push_back({b, "image"});
        needs.push_back({b + "/btnimg", "image"});
        needs.push_back({b + "/light", "widget"});
        if (i <= 4) needs.push_back({b + "/img_new", "widget"});
    }
    // Adds the children of one card template, working out the kind from the last name in the path.
    // "img_bg/img_item_gun/bg1/num" ends in "num" and is a label, while "bg1/cur_img" matches no
    // listed name and falls through to image. Only "bg1" depends on the template: a plain widget
    // on the ally card, an image on the others. A new child that is not an image needs its name
    // added here.
    auto card = [&](const char* templ, const char* const* children, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const std::string path = std::string("img_bg/") + templ + "/" + children[i];
            // The path always holds a slash because the prefix is added above, so rfind() finds
            // one.
            const std::string last = path.substr(path.rfind('/') + 1);
            const char* kind = (last == "title" || last == "num" || last == "count" || last == "unlock_desc" ||
                                last == "desc" || last == "level_num" || last == "prop_num")
                                   ? "label"
                                   : (last == "bg1" && std::string(templ) == "img_item_ally") || last == "level_bar" ||
                                             last == "bar" || last == "role"
                                         ? "widget"
                                         : "image";
            needs.push_back({path, kind});
        }
    };
    // Gun and tool cards share one list, so a child added to it is required in both templates.
    card("img_item_gun", kPricedCard, std::size(kPricedCard));
    card("img_item_tool", kPricedCard, std::size(kPricedCard));
    card("img_item_ally", kAllyCard, std::size(kAllyCard));
    card("img_item_role", kRoleCard, std::size(kRoleCard));

    for (const Need& need : needs) {
        engine::Node* n = walk(root, need.path);
        // A missing widget ends the case, since the casts below would say nothing useful about it;
        // a wrong kind is only noted, so one run reports all of them.
        ASSERT_NE(n, nullptr) << need.path;
        const std::string& kind = need.kind;
        // Being a Widget is the answer for the kind "widget"; each of the other kinds replaces it
        // with its own test.
        bool right = dynamic_cast<Widget*>(n) != nullptr;
        if (kind == "image") right = dynamic_cast<ImageView*>(n) != nullptr;
        if (kind == "label") right = labelLike(n);
        if (kind == "scroll") right = dynamic_cast<engine::ui::ScrollView*>(n) != nullptr;
        EXPECT_TRUE(right) << need.path << " is no " << kind;
    }
    // The buttons take touches as laid out; the card templates and the pop-ups sit off the screen.
    for (const char* path : {"img_bg/btn_close", "img_bg/btn1", "img_bg/btn6", "img_bg/img_item_gun/bg2",
                             "img_bg/img_item_gun/bg1", "img_bg/img_item_gun/btn_equip", "img_bg/img_item_gun/info_img",
                             "img_bg/img_item_role/btn_equip"}) {
        EXPECT_TRUE(dynamic_cast<Widget*>(walk(root, path))->isTouchEnabled()) << path;
    }
    // The same 1280 by 720 area is used as the screen in both layout cases, with its origin in the
    // corner.
    const engine::Rect screen(0, 0, 1280, 720);
    for (const char* path : {"img_bg/img_item_gun", "img_bg/img_item_tool", "img_bg/img_item_ally",
                             "img_bg/img_item_role", "icon_item_btn", "icon_itemgun_btn", "coin_alter", "info_alter"}) {
        // The whole box must be outside, not just its origin: a template that reaches over the
        // edge would be seen next to its clones.
        EXPECT_FALSE(screen.intersectsRect(worldBox(dynamic_cast<Widget*>(walk(root, path))))) << path;
    }
    // The pop-ups' layer covers the screen from its origin, unscaled.
    Widget* panel = s->getUiPanel();
    EXPECT_EQ(panel->convertToWorldSpace(Vec2(0, 0)), Vec2(0, 0));
    EXPECT_EQ(panel->getChildrenCount(), 0u);
    // A layer over the whole screen that took touches would keep them from the shop below it.
    EXPECT_FALSE(panel->isTouchEnabled());
}

TEST_F(ShopTest, TheSlotRowStaysOnTheScreenClearOfTheCloseButtonAndTheList) {
    openFinished();
    ASSERT_EQ(shop()->getSlotItems().size(), 3u);
    const engine::Rect screen(0, 0, 1280, 720);
    const engine::Rect close = worldBox(shop()->getCloseButton());
    const engine::Rect list = worldBox(shop()->getScroll());
    for (ImageView* slot : shop()->getSlotItems()) {
        const engine::Rect box = worldBox(slot);
        // Two opposite corners inside the screen are enough, as both shapes are upright
        // rectangles.
        EXPECT_TRUE(screen.containsPoint(Vec2(box.getMinX(), box.getMinY())));
        EXPECT_TRUE(screen.containsPoint(Vec2(box.getMaxX(), box.getMaxY())));
        EXPECT_FALSE(box.intersectsRect(close));
        EXPECT_FALSE(box.intersectsRect(list));
    }
    // The cards fit across the list.
    EXPECT_LE(shop()->getItemTemplate()->getContentSize().width, shop()->getScroll()->getContentSize().width);
}

// Needs no running shop: it reads the shipped layout and manifest straight from the source tree.
TEST(ShopLayoutFile, EveryPictureItNamesIsInTheArtManifest) {
    const std::string assets = std::string(ZAVEL_SOURCE_DIR) + "/assert/";
    Json::Value layout, manifest;
    ASSERT_TRUE(engine::json::parse(readText(assets + "gui/Shop.json"), &layout));
    ASSERT_TRUE(engine::json::parse(readText(assets + "art_manifest.json"), &manifest));
    std::set<std::string> pictures;
    collectPictures(layout, pictures);
    // Guards the loop below, which would pass without checking anything if the layout gave no
    // pictures.
    EXPECT_GT(pictures.size(), 20u);
    for (const std::string& p : pictures) {
        // A picture passes when the manifest has an entry for it or when the file itself can be
        // opened in the assets folder.
        const bool listed = manifest["art"].isMember(p) || std::ifstream(assets + p).good();
        EXPECT_TRUE(listed) << p;
    }
}

namespace {

class ShopBrokenLayoutTest : public ShopTest {
protected:
    // Puts a layout without the shop's widgets in place of the shipped one, through the hook the
    // base fixture offers for it.
    void beforeLaunch() override { writeBareLayout("Shop", "gui/background/shop_bg.png"); }
};

}  // namespace

TEST_F(ShopBrokenLayoutTest, ALayoutWithoutItsListIsRefusedWithAMessage) {
    EXPECT_FALSE(windows->open(WindowId::Shop));
    EXPECT_FALSE(windows->isOpen(WindowId::Shop));
    // A refused shop must not leave its instance pointer set, or later code would take it for an
    // open one.
    EXPECT_EQ(Shop::instance, nullptr);
    EXPECT_TRUE(logged("gui/Shop.json: the shop has no \"scroll\""));
}
