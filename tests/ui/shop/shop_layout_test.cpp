// The shop's layout: every widget the shop and its cards look up, with the kind they are used
// as; every picture it names listed in the art manifest; the templates off the screen; the
// slot row clear of the close button; and a layout without its list refused with a message.

#include <json/json.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/platform/json.h"
#include "shop_fixture.h"
#include "ui/shop/shop_card.h"

using namespace shoptest;
using ui::window::ShopCard;

namespace {

// A path that cannot be opened gives an empty string, not an error, so a missing file shows up
// only when the caller uses the text.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Walks the whole JSON tree: it follows members of every name, so a picture is found at any depth
// and not just under "children". Strings and numbers are neither object nor array and end the
// recursion. The set folds repeated pictures into one.
void collectPictures(const Json::Value& node, std::set<std::string>& out) {
    if (node.isObject()) {
        // The isString test keeps an "image" of another type out of the set; if it is an object or
        // array, the next line still descends into it.
        if (node.isMember("image") && node["image"].isString()) out.insert(node["image"].asString());
        for (const std::string& key : node.getMemberNames()) collectPictures(node[key], out);
    } else if (node.isArray()) {
        for (const Json::Value& v : node) collectPictures(v, out);
    }
}

// One lookup to prove: where the node is and which class it must have. "widget" is the loosest
// kind and accepts anything derived from Widget; the other three ask for particular classes.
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
// Unlike the priced cards, an ally card has no "count" or "unlock_desc", and its "bg1" holds a
// description instead of a price button's parts.
const char* const kAllyCard[] = {"title",        "icon",         "icon_bg",          "btn_bg",      "img_new",
                                 "img_use",      "info_img",     "btn_equip",        "btn_equip/img_dec",
                                 "bg1",          "bg1/desc",     "bg2",              "bg2/cur_img", "bg2/num",
                                 "bg2/btn_name", "bg2/btn_numbg", "bg2/lock",        "level_bar",   "level_bar/bar",
                                 "level_bar/level_num", "level_bar/item"};
// The role card shares only "title" and "btn_equip" with the other lists, and the child of its
// button is "btn_dec", not "img_dec".
const char* const kRoleCard[] = {"role_bg", "title", "btn_equip", "btn_equip/btn_dec", "icon_rmb", "prop_num", "role"};

// Follows the path one direct child at a time. For "bg1/num" the first slash is at 3, so "bg1" is
// looked up and start becomes 4; the next search finds no slash, so "num" is looked up and the
// loop ends. The first name that is not found makes the result null.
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

// A label may be any of the three text classes, as the tests do not care which one the layout
// picks. Null gives false, since a dynamic_cast of null is null.
bool labelLike(engine::Node* n) {
    return dynamic_cast<engine::ui::TextBMFont*>(n) || dynamic_cast<engine::ui::Text*>(n) ||
           dynamic_cast<engine::ui::TextAtlas*>(n);
}

// Maps two opposite corners to the screen and builds the box between them. The min and abs calls
// keep the size positive when a negative scale swaps the corners. Two corners are enough only for
// widgets that are not rotated.
engine::Rect worldBox(const Widget* w) {
    const engine::Size s = w->getContentSize();
    const Vec2 a = w->convertToWorldSpace(Vec2(0, 0));
    const Vec2 b = w->convertToWorldSpace(Vec2(s.width, s.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

}  // namespace

// Gathers every path and kind into one list first and checks them in a single loop afterwards, so
// a new lookup in the shop needs only a new entry here.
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
    for (int i = 1; i <= 3; ++i) {
        const std::string n = "img_bg/num" + std::to_string(i);
        needs.push_back({n + "/icon", "image"});
        needs.push_back({n + "/num", "label"});
    }
    for (int i = 1; i <= 6; ++i) {
        const std::string b = "img_bg/btn" + std::to_string(i);
        needs.push_back({b, "image"});
        needs.push_back({b + "/btnimg", "image"});
        needs.push_back({b + "/light", "widget"});
        // Only the first four tab buttons must have an "img_new" mark; buttons 5 and 6 pass
        // without one.
        if (i <= 4) needs.push_back({b + "/img_new", "widget"});
    }
    // Turns a card's list of children into needs below its template, choosing the kind from the
    // last name of the path. "bg1/num" ends in "num" and is a label. "bg1" is a plain widget on
    // the ally card but an image on the others. A name not mentioned here counts as an image, so a
    // new child of another kind has to be added to the condition.
    auto card = [&](const char* templ, const char* const* children, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const std::string path = std::string("img_bg/") + templ + "/" + children[i];
            // The path starts with "img_bg/", so rfind always finds a slash.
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
    card("img_item_gun", kPricedCard, std::size(kPricedCard));
    card("img_item_tool", kPricedCard, std::size(kPricedCard));
    card("img_item_ally", kAllyCard, std::size(kAllyCard));
    card("img_item_role", kRoleCard, std::size(kRoleCard));

    // A missing node ends the test at once, because the checks below use these nodes without
    // testing for null. A node of the wrong kind is only noted, so one run reports all of those.
    for (const Need& need : needs) {
        engine::Node* n = walk(root, need.path);
        ASSERT_NE(n, nullptr) << need.path;
        const std::string& kind = need.kind;
        // Being a Widget is the starting answer, and the lines below replace it for the stricter
        // kinds.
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
    const engine::Rect screen(0, 0, 1280, 720);
    for (const char* path : {"img_bg/img_item_gun", "img_bg/img_item_tool", "img_bg/img_item_ally",
                             "img_bg/img_item_role", "icon_item_btn", "icon_itemgun_btn", "coin_alter", "info_alter"}) {
        // Even a partial overlap with the screen fails, not just a template lying fully on it.
        EXPECT_FALSE(screen.intersectsRect(worldBox(dynamic_cast<Widget*>(walk(root, path))))) << path;
    }
    // The pop-ups' layer covers the screen from its origin, unscaled.
    Widget* panel = s->getUiPanel();
    EXPECT_EQ(panel->convertToWorldSpace(Vec2(0, 0)), Vec2(0, 0));
    // No pop-up has been shown yet, so the layer has to be empty right after opening.
    EXPECT_EQ(panel->getChildrenCount(), 0u);
    EXPECT_FALSE(panel->isTouchEnabled());
}

TEST_F(ShopTest, TheSlotRowStaysOnTheScreenClearOfTheCloseButtonAndTheList) {
    openFinished();
    // Without this count an empty slot row would pass, as the loop below would check nothing.
    ASSERT_EQ(shop()->getSlotItems().size(), 3u);
    const engine::Rect screen(0, 0, 1280, 720);
    const engine::Rect close = worldBox(shop()->getCloseButton());
    const engine::Rect list = worldBox(shop()->getScroll());
    for (ImageView* slot : shop()->getSlotItems()) {
        const engine::Rect box = worldBox(slot);
        // The lower left and upper right corners are enough: if both lie on the screen, so does
        // the whole upright box.
        EXPECT_TRUE(screen.containsPoint(Vec2(box.getMinX(), box.getMinY())));
        EXPECT_TRUE(screen.containsPoint(Vec2(box.getMaxX(), box.getMaxY())));
        EXPECT_FALSE(box.intersectsRect(close));
        EXPECT_FALSE(box.intersectsRect(list));
    }
    // The cards fit across the list.
    EXPECT_LE(shop()->getItemTemplate()->getContentSize().width, shop()->getScroll()->getContentSize().width);
}

// A plain TEST without the fixture: no game is launched, and both files are read straight from the
// source tree.
TEST(ShopLayoutFile, EveryPictureItNamesIsInTheArtManifest) {
    const std::string assets = std::string(ZAVEL_SOURCE_DIR) + "/assert/";
    Json::Value layout, manifest;
    ASSERT_TRUE(engine::json::parse(readText(assets + "gui/Shop.json"), &layout));
    ASSERT_TRUE(engine::json::parse(readText(assets + "art_manifest.json"), &manifest));
    std::set<std::string> pictures;
    collectPictures(layout, pictures);
    // Guards against a walk that finds next to nothing, which would let the loop below pass
    // without proving much.
    EXPECT_GT(pictures.size(), 20u);
    for (const std::string& p : pictures) {
        // A picture counts as listed when it is a key of the manifest's "art" or when the file
        // itself can be opened in the assets folder.
        const bool listed = manifest["art"].isMember(p) || std::ifstream(assets + p).good();
        EXPECT_TRUE(listed) << p;
    }
}

namespace {

// The bare layout must be in the writable folder before the game starts, so it is written in
// beforeLaunch and not in the test body.
class ShopBrokenLayoutTest : public ShopTest {
protected:
    void beforeLaunch() override { writeBareLayout("Shop", "gui/background/shop_bg.png"); }
};

}  // namespace

TEST_F(ShopBrokenLayoutTest, ALayoutWithoutItsListIsRefusedWithAMessage) {
    EXPECT_FALSE(windows->open(WindowId::Shop));
    EXPECT_FALSE(windows->isOpen(WindowId::Shop));
    // The refusal must also leave no half-made window behind for findWindow to return.
    EXPECT_EQ(ui::WindowManager::GetSingleton()->findWindow<Shop>(), nullptr);
    EXPECT_TRUE(logged("gui/Shop.json: the shop has no \"scroll\""));
}

namespace {

// The box of a shown widget with something in it; an empty box for a hidden or empty one.
engine::Rect shownBox(const Widget* w) {
    // Null is allowed because not every kind of card has every part; a missing part simply becomes
    // an empty box.
    if (!w) return engine::Rect();
    // Climbs to the root, since a widget whose own flag says visible is still not shown when a
    // parent is hidden.
    for (const engine::Node* at = w; at; at = at->getParent())
        if (!at->isVisible()) return engine::Rect();
    if (auto* bm = dynamic_cast<const engine::ui::TextBMFont*>(w); bm && bm->getString().empty()) return engine::Rect();
    return worldBox(w);
}

// The comparisons are strict, so boxes that only touch do not overlap: 0..10 and 10..20 give false
// because 10 < 10 fails.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    // Hidden and missing parts arrive as empty boxes and must never count. The comparisons alone
    // would not ensure that: a box of zero width at 0 lies strictly within -5..5.
    if (a.size.width <= 0 || b.size.width <= 0) return false;
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// Edges count as inside here, so a text may reach exactly to the border of its card.
bool inside(const engine::Rect& in, const engine::Rect& box) {
    return in.getMinX() >= box.getMinX() && in.getMaxX() <= box.getMaxX() && in.getMinY() >= box.getMinY() &&
           in.getMaxY() <= box.getMaxY();
}

// Writes a box as (left..right, bottom..top) for the failure messages.
std::string boxText(const engine::Rect& r) {
    std::ostringstream s;
    s << "(" << r.getMinX() << ".." << r.getMaxX() << ", " << r.getMinY() << ".." << r.getMaxY() << ")";
    return s.str();
}

}  // namespace

// Every text of every card, locked and owned, stays on its card and clear of the icon box, the
// information button, the button panel and the other texts: the longest names, unlock texts and
// descriptions of the shipped tables included.
TEST_F(ShopTest, TheCardTextsStayOnTheirCardClearOfThePicturesAndButtons) {
    openFinished();
    // Checks the cards of the tab that is open now; look only tells the two rounds apart in the
    // messages.
    auto check = [&](int tab, const char* look) {
        for (ImageView* card : shop()->getCards()) {
            const std::string who = std::string(look) + " card " + std::to_string(ShopCard::rowId(ShopCard::cardRow(card)));
            const engine::Rect cardBox = worldBox(card);
            std::vector<std::pair<std::string, engine::Rect>> texts;
            // These paths cover all kinds of card together. A card lacks some of them, and those
            // drop out below as empty boxes.
            for (const char* path : {"title", "unlock_desc", "bg1/desc", "level_bar/level_num"}) {
                const std::string p(path);
                const size_t slash = p.find('/');
                const Widget* parent = slash == std::string::npos ? card : child(card, p.substr(0, slash).c_str());
                // For a path without a slash, npos + 1 wraps round to 0, so substr returns the
                // whole name and the card itself is the parent. "bg1/desc" has its slash at 3 and
                // gives parent "bg1" and name "desc".
                const Widget* w = parent ? child(parent, p.substr(slash + 1).c_str()) : nullptr;
                const engine::Rect box = shownBox(w);
                if (box.size.width > 0) texts.push_back({p, box});
            }
            // Each card must show at least one text; otherwise a card with nothing visible would
            // pass unchecked.
            ASSERT_FALSE(texts.empty()) << who;
            for (size_t i = 0; i < texts.size(); ++i) {
                const auto& [name, box] = texts[i];
                EXPECT_TRUE(inside(box, cardBox)) << who << " " << name << " " << boxText(box);
                for (const char* part : {"icon_bg", "info_img", "btn_bg", "btn_equip"})
                    EXPECT_FALSE(overlaps(box, shownBox(child(card, part))))
                        << who << " " << name << " " << boxText(box) << " covers " << part;
                // Starts after i, so each pair of texts is compared once and no text is compared
                // with itself.
                for (size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(overlaps(box, texts[j].second)) << who << " " << name << " covers " << texts[j].first;
            }
        }
        (void)tab;
    };
    for (int tab : {ShopTab::Guns, ShopTab::Tools, ShopTab::Allies, ShopTab::Boats}) {
        // The shop opens on the guns and openFinished has already built that list, so only the
        // other tabs need a tap.
        if (tab != ShopTab::Guns) tapTab(tab);
        check(tab, "as shipped");
    }
    // Everything owned, at its top level.
    CommonConfig* c = config();
    for (int i = 1; i < c->weaponTable.GetRowCount(); ++i) {
        TableRow* row = c->weaponTable.GetRow(i);
        // A gun the player already has is left as it is; only the others are added, at their
        // max_level.
        if (!weapons()->getWeaponData(ShopCard::rowId(row)))
            weapons()->addWeapon(ShopCard::rowId(row), row->Get("max_level").toInt(), false, false);
    }
    for (int i = 1; i < c->toolTable.GetRowCount(); ++i) {
        TableRow* row = c->toolTable.GetRow(i);
        if (!tools()->getToolData(ShopCard::rowId(row)))
            tools()->addToolData(ShopCard::rowId(row), row->Get("max_level").toInt(), 1, false, false);
    }
    for (int i = 1; i < c->monsterTable.GetRowCount(); ++i) {
        TableRow* row = c->monsterTable.GetRow(i);
        // The monster table holds more than allies, so rows with isAlly below 1 are passed over.
        if (row->Get("isAlly").toInt() >= 1 && !player()->getAllyData(ShopCard::rowId(row)))
            player()->addAlly(ShopCard::rowId(row), row->Get("max_level").toInt(), false, false);
    }
    for (int tab : {ShopTab::Guns, ShopTab::Tools, ShopTab::Allies, ShopTab::Boats}) {
        // The first round ended on the boats, so every tab is tapped here, the guns included. The
        // tap makes the cards again, now with everything owned.
        tapTab(tab);
        check(tab, "owned");
    }
}

// A filled ally slot raises its icon; it still stands inside its slot, as a tool's icon does.
TEST_F(ShopTest, AnAllySlotKeepsItsRaisedIconInsideTheSlot) {
    openFinished();
    tapTab(ShopTab::Tools);
    ASSERT_FALSE(shop()->getSlotItems().empty());
    ImageView* toolSlot = shop()->getSlotItems().front();
    // The tool's icon is the yardstick: it shows that an ordinary icon passes the same check the
    // raised one faces below.
    EXPECT_TRUE(inside(worldBox(child(toolSlot, "icon")), worldBox(toolSlot)));
    player()->addAlly(2001, 1, false, false);  // the gunner, who can be unequipped
    // The ally is put in use before the tab is tapped, so the slots are made with it already in
    // place.
    player()->useAlly(2001, true);
    tapTab(ShopTab::Allies);
    bool filled = false;
    for (ImageView* slot : shop()->getSlotItems()) {
        // A slot without user data is empty and has no raised icon to check.
        if (!slot->getUserData()) continue;
        filled = true;
        EXPECT_TRUE(inside(worldBox(child(slot, "icon")), worldBox(slot))) << boxText(worldBox(child(slot, "icon")));
    }
    // Fails when no slot was filled, in which case the loop would have checked nothing.
    EXPECT_TRUE(filled);
}

// The upgrade pop-up holds the longest upgrade line any gun, tool or ally of the shipped tables
// can show, beside the item's picture, and its price beside the currency icon.
TEST_F(ShopTest, TheUpgradePopUpHoldsTheLongestUpgradeLine) {
    openFinished();
    CommonConfig* c = config();
    std::string longest;
    // Compares lengths in bytes, not drawn width, and keeps the first of equally long lines.
    auto keep = [&](const std::string& text) {
        if (text.size() > longest.size()) longest = text;
    };
    for (int i = 1; i < c->weaponTable.GetRowCount(); ++i) {
        TableRow* row = c->weaponTable.GetRow(i);
        const int id = ShopCard::rowId(row);
        if (!weapons()->getWeaponData(id)) weapons()->addWeapon(id, 1, false, false);
        // The upgrade line depends on the level the gun has now, so the level is written straight
        // into the player's data and the line is read again for each one. The levels start at 2; a
        // gun whose max_level is 1 adds no line.
        for (int level = 2; level <= row->Get("max_level").toInt(); ++level) {
            weapons()->getWeaponData(id)->level = level;
            keep(weapons()->getWeaponUpgradeDes(id));
        }
    }
    for (int i = 1; i < c->toolTable.GetRowCount(); ++i) {
        TableRow* row = c->toolTable.GetRow(i);
        const int id = ShopCard::rowId(row);
        if (!tools()->getToolData(id)) tools()->addToolData(id, 1, 1, false, false);
        for (int level = 2; level <= row->Get("max_level").toInt(); ++level) {
            tools()->getToolData(id)->level = level;
            keep(tools()->getToolUpgradeDes(id));
        }
    }
    for (int i = 1; i < c->monsterTable.GetRowCount(); ++i) {
        TableRow* row = c->monsterTable.GetRow(i);
        const int id = ShopCard::rowId(row);
        // Rows that are no allies are skipped before addAlly, so no plain monster is given to the
        // player.
        if (row->Get("isAlly").toInt() < 1) continue;
        if (!player()->getAllyData(id)) player()->addAlly(id, 1, false, false);
        for (int level = 2; level <= row->Get("max_level").toInt(); ++level) {
            player()->getAllyData(id)->level = level;
            keep(player()->getAllyUpgradeDes(id));
        }
    }
    // Proves that the loops found a really long line; a short or empty one would fit any pop-up.
    ASSERT_GT(longest.size(), 30u);  // a gun whose bullet carries a buff gains four things at once

    shop()->showInfoAlert(Vec2(300, 300), "icon/weapon/gun1.png", "Rocket Launcher", longest, 1, 12000);
    // The boxes are measured only after showInfoAlert, when the pop-up has its texts and its
    // place.
    Widget* popup = shop()->getInfoAlter();
    const engine::Rect box = worldBox(popup);
    const engine::Rect icon = worldBox(child(popup, "icon"));
    for (const char* name : {"name", "atk"}) {
        const engine::Rect text = worldBox(child(popup, name));
        EXPECT_TRUE(inside(text, box)) << name << " " << boxText(text) << " " << longest;
        EXPECT_FALSE(overlaps(text, icon)) << name;
    }
    Widget* coin = child(popup, "coin_info");
    const engine::Rect price = worldBox(child(coin, "num"));
    EXPECT_TRUE(inside(price, box));
    // The price is a child of the currency icon but has to stand beside it, so the child's box
    // must not overlap its own parent's.
    EXPECT_FALSE(overlaps(price, worldBox(coin)));
    // Shown at (300, 300), the whole pop-up must still fit on the screen.
    EXPECT_TRUE(inside(box, engine::Rect(0, 0, 1280, 720)));
}
