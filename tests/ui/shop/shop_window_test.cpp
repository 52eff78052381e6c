// The shop window: the guns tab on opening, the tab buttons, the list built one card per step,
// tab taps while it builds, event 8 at the end of every list, the filters and heights of the
// lists, the roles grid, the counters, the new badges and closing in the middle of a build.

#include <algorithm>

#include "engine/action/action_manager.h"
#include "engine/anim/armature.h"
#include "shop_fixture.h"

using namespace shoptest;
using ui::window::ShopCard;

namespace {

// Looks the window up again on each call, so it can be used after a close too: the closing test
// reads 0 cards from the closed shop. The result is not checked for null, so the shop must be
// known to the window manager.
int cardCount() {
    return static_cast<int>(ui::WindowManager::GetSingleton()->findWindow<Shop>()->getCards().size());
}

engine::ui::ScrollView* scrollOf() {
    return ui::WindowManager::GetSingleton()->findWindow<Shop>()->getScroll();
}

}  // namespace

TEST_F(ShopTest, OpensOnTheGunsTabWithTheOtherTabButtonsThreeToTheLeft) {
    Shop* s = openShop();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(windows->isOpen(WindowId::Shop));
    EXPECT_EQ(s->getCurTab(), ShopTab::Guns);
    // This stops the test on a mismatch because the loop below indexes the vector; the guns button
    // is one of the six, next to the five in the table.
    ASSERT_EQ(s->getTabBtns().size(), 6u);
    const struct {
        int tab;
        const char* labelOff;
    } tabs[] = {{ShopTab::Tools, "gui/txt/shop_item.png"}, {ShopTab::Allies, "gui/txt/shop_ally.png"},
                {ShopTab::Boats, "gui/txt/shop_boat.png"}, {ShopTab::Other, "gui/txt/shop_sheep.png"},
                {ShopTab::Roles, "gui/txt/shop_role.png"}};
    // The selected tab differs from the others in four ways: x position, background picture, label
    // picture and the light. The loop below expects the opposite state of the other five.
    ImageView* guns = s->getTabBtn(ShopTab::Guns);
    EXPECT_FLOAT_EQ(guns->getPositionX(), s->getTabPosX());
    EXPECT_EQ(picture(guns), "gui/button/shopbtn1.png");
    EXPECT_EQ(picture(guns, "btnimg"), "gui/txt/gun.png");
    EXPECT_TRUE(child(guns, "light")->isVisible());
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.tab);
        ImageView* b = s->getTabBtn(t.tab);
        ASSERT_NE(b, nullptr);
        EXPECT_FLOAT_EQ(b->getPositionX(), s->getTabPosX() - 3);
        EXPECT_EQ(picture(b), "gui/button/shopbtn2.png");
        EXPECT_EQ(picture(b, "btnimg"), t.labelOff);
        EXPECT_FALSE(child(b, "light")->isVisible());
    }
    // The tab buttons and the close button are the tutorial's targets 1 to 5 and 9.
    for (int index = 1; index <= 5; ++index) {
        // Tutorial targets count from 1 and the vector from 0, so target 5 is getTabBtns()[4]. The
        // sixth entry has no target, which the last check of this test confirms.
        EXPECT_EQ(guide()->getBtn(WindowId::Shop, index), s->getTabBtns()[index - 1]) << index;
        EXPECT_EQ(guide()->getBtnFlag(WindowId::Shop, index), 1);
    }
    EXPECT_EQ(guide()->getBtn(WindowId::Shop, 9), s->getCloseButton());
    EXPECT_EQ(guide()->getBtn(WindowId::Shop, 6), nullptr);  // the roles tab is no target
}

// Frame times are chosen around the 0.01 s interval: two frames of 0.004 s add up to 0.008 s and
// bring no card, the third reaches 0.012 s and brings the second one.
TEST_F(ShopTest, BuildsOneCardPerHundredthOfASecond) {
    openShop();
    ASSERT_TRUE(shop()->isWaitLoading());
    EXPECT_FALSE(scrollOf()->isInertiaScrollEnabled());
    EXPECT_EQ(cardCount(), 1);  // the first step runs at once
    runner.step(0.004f);
    EXPECT_EQ(cardCount(), 1);
    runner.step(0.004f);
    EXPECT_EQ(cardCount(), 1);
    runner.step(0.004f);  // 0.012 s since the first card
    EXPECT_EQ(cardCount(), 2);
    for (int n = 3; n <= 6; ++n) {
        // Slightly more than the interval, so that rounding cannot leave a frame just short of it,
        // and far less than two intervals, so that a frame adds one card and not two.
        runner.step(0.0101f);
        EXPECT_EQ(cardCount(), n);
    }
    EXPECT_TRUE(shop()->isWaitLoading());  // the step after the last card ends the list
    runner.step(0.0101f);
    EXPECT_FALSE(shop()->isWaitLoading());
    // Inertia is off while cards are still being added and comes back with the step that ends the
    // list, together with the end of isWaitLoading.
    EXPECT_TRUE(scrollOf()->isInertiaScrollEnabled());
    EXPECT_EQ(cardCount(), 6);
    EXPECT_EQ(shop()->getLoadIndex(), 6);
    EXPECT_EQ(shop()->getRowCount(), 6);
    // Nothing is scheduled once the list is complete.
    EXPECT_EQ(shop()->getLayout()->getNumberOfRunningActions(), 0u);
    // The cards stand in table order from the top, each a clone of the gun template with its row.
    std::vector<ImageView*> cards = shop()->getCards();
    for (size_t i = 0; i < cards.size(); ++i) {
        // Row 0 is not a data row, so card 0 belongs to row 1 and card 5 to row 6. The filter test
        // below shows the same count: six data rows give a GetRowCount of 7.
        TableRow* row = config()->weaponTable.GetRow(static_cast<int>(i) + 1);
        EXPECT_EQ(cards[i]->getUserData(), row);
        EXPECT_FLOAT_EQ(cards[i]->getPositionX(), scrollOf()->getContentSize().width / 2);
        // The 6 is the gap between two rows; the list height and the y positions must be worked
        // out with the same row height.
        const float rowHeight = shop()->getItemTemplate()->getContentSize().height + 6;
        EXPECT_FLOAT_EQ(cards[i]->getPositionY(),
                        CommonFunc::getScrollItemY(scrollOf()->getInnerContainerSize().height, rowHeight,
                                                   static_cast<int>(i)));
    }
}

// The touch is split into down and up so that the colour can be checked while the finger is still
// on the button; after the release a tint might already be gone.
TEST_F(ShopTest, TabTapsWhileTheListBuildsAreDroppedWithoutSoundOrTint) {
    openShop();
    runner.step();
    // Without this check the test would prove nothing: on a finished list the same touch is a
    // normal tab change, as the second half shows.
    ASSERT_TRUE(shop()->isWaitLoading());
    clearSounds();
    ImageView* tools = shop()->getTabBtn(ShopTab::Tools);
    runner.touchDown(middle(tools));
    EXPECT_EQ(tools->getColor(), engine::Color3B::WHITE);
    runner.touchUp(middle(tools));
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(shop()->getCurTab(), ShopTab::Guns);

    // The same button is tapped again once the list is complete, which shows that the building
    // list was the reason for the dropped tap, not the button or the touch point.
    finishBuild();
    clearSounds();
    tapTab(ShopTab::Tools);
    EXPECT_EQ(effects(), std::vector<std::string>{soundPath(ShopSound::Click)});
    EXPECT_EQ(shop()->getCurTab(), ShopTab::Tools);
    EXPECT_EQ(shop()->getLastTab(), ShopTab::Guns);
    EXPECT_EQ(picture(tools), "gui/button/shopbtn1.png");
    EXPECT_EQ(picture(tools, "btnimg"), "gui/txt/tool.png");
    // Each state has its own label picture: guns shows gun.png while selected and shop_gun.png
    // otherwise, so a tab change has to update the button left as well as the one entered.
    EXPECT_EQ(picture(shop()->getTabBtn(ShopTab::Guns), "btnimg"), "gui/txt/shop_gun.png");
    EXPECT_FLOAT_EQ(shop()->getTabBtn(ShopTab::Guns)->getPositionX(), shop()->getTabPosX() - 3);
}

TEST_F(ShopTest, TappingTheSelectedTabClicksButRebuildsNothing) {
    openFinished();
    // A copy of the card pointers, taken before the tap. Equal pointers in the same order
    // afterwards mean that the list was left alone, which a comparison of the card count could not
    // tell.
    std::vector<ImageView*> before = shop()->getCards();
    const int readyBefore = ready.count(WindowId::Shop);
    clearSounds();
    tapTab(ShopTab::Guns, false);
    // Gives a rebuild or a pushed event time to show up before the checks; without these frames a
    // late change would go unnoticed.
    runner.steps(5);
    EXPECT_EQ(effects(), std::vector<std::string>{soundPath(ShopSound::Click)});
    EXPECT_EQ(shop()->getCards(), before);
    EXPECT_FALSE(shop()->isWaitLoading());
    EXPECT_EQ(ready.count(WindowId::Shop), readyBefore);
}

TEST_F(ShopTest, EveryListPushesEventEightOnceTheEmptyOtherItemsTabIncluded) {
    openShop();
    // Opening builds the first card and three steps add three more, so four of the six guns stand
    // here and the event must still be missing.
    runner.steps(3);
    EXPECT_EQ(ready.count(WindowId::Shop), 0);  // still building
    finishBuild();
    EXPECT_EQ(ready.count(WindowId::Shop), 1);
    // More frames after the end must not repeat the event.
    runner.steps(10);
    EXPECT_EQ(ready.count(WindowId::Shop), 1);

    int expected = 1;
    // The order matters: guns is already open, and tapping the selected tab pushes nothing.
    // Starting with tools and ending with guns makes each of the six taps a real change.
    for (int tab : {ShopTab::Tools, ShopTab::Allies, ShopTab::Boats, ShopTab::Roles, ShopTab::Other, ShopTab::Guns}) {
        SCOPED_TRACE(tab);
        tapTab(tab);
        runner.steps(5);
        ++expected;
        EXPECT_EQ(ready.count(WindowId::Shop), expected);
        EXPECT_FALSE(shop()->isWaitLoading());
    }
    // One event from the opening and six from the taps make seven entries, and the whole record
    // must name the shop. The round brackets build a vector of that many equal values; braces
    // would make a list of two numbers.
    EXPECT_EQ(ready.windows, std::vector<int>(expected, WindowId::Shop));
}

TEST_F(ShopTest, TheOtherItemsTabListsNoCardsAndEndsAtOnce) {
    openFinished();
    tapTab(ShopTab::Other, false);
    EXPECT_FALSE(shop()->isWaitLoading());  // no step was needed
    EXPECT_EQ(cardCount(), 0);
    EXPECT_EQ(shop()->getRowCount(), 0);
    // With no rows the inner container keeps the height of the view instead of shrinking to 0.
    EXPECT_FLOAT_EQ(scrollOf()->getInnerContainerSize().height, scrollOf()->getContentSize().height);
    // It keeps the template of the tab before.
    EXPECT_EQ(shop()->getItemTemplate()->getName(), "img_item_gun");
}

TEST_F(ShopTest, ListsFollowTheirTabsFiltersAndHeights) {
    openFinished();
    const float viewHeight = scrollOf()->getContentSize().height;
    struct Case {
        int tab;
        const char* templateName;
        std::vector<int> ids;
    };
    // Shipped data: tool 7 has no "cost_type"; monsters 2000 to 2003 are allies (isAlly 1 to
    // 99), 3000 to 3003 boats (100 and more); the other monsters are listed nowhere.
    const Case cases[] = {
        {ShopTab::Tools, "img_item_tool", {1, 2, 3, 4, 5, 6}},
        {ShopTab::Allies, "img_item_ally", {2000, 2001, 2002, 2003}},
        {ShopTab::Boats, "img_item_ally", {3000, 3001, 3002, 3003}},
        {ShopTab::Guns, "img_item_gun", {1, 2, 3, 4, 5, 6}},
    };
    // Guns comes last because it is the open tab at the start; by then the tap is a real change
    // and the list is built anew. Allies and boats share one template, so the ids are what tells
    // these two lists apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        tapTab(c.tab);
        EXPECT_EQ(shop()->getItemTemplate()->getName(), c.templateName);
        std::vector<int> ids;
        // A card without a row gives -1, which fails the comparison with a readable list instead
        // of crashing on a null pointer.
        for (ImageView* card : shop()->getCards()) ids.push_back(card->getUserData() ? static_cast<TableRow*>(card->getUserData())->Get("id").toInt() : -1);
        EXPECT_EQ(ids, c.ids);
        const float rowHeight = shop()->getItemTemplate()->getContentSize().height + 6;
        // The inner height is the number of listed rows times the row height, but at least the
        // view height, so a short list still fills the view.
        EXPECT_FLOAT_EQ(scrollOf()->getInnerContainerSize().height,
                        std::max(rowHeight * static_cast<float>(c.ids.size()), viewHeight));
        EXPECT_EQ(shop()->getLoadIndex(), shop()->getRowCount());
    }
}

// Needs no window or fixture, since tabLists is static and looks at a single row. The six rows
// cover the edges of the filters: cost_type -1, 0, 1 and 2, and isAlly -4, 0, 1, 99, 100 and 150.
TEST(ShopTabs, FiltersOfTheToolAllyAndBoatTabs) {
    DataTable table;
    table.Open("rows\nid\tcost_type\tisAlly\n"
               "1\t0\t0\n2\t1\t1\n3\t-1\t99\n4\t2\t100\n5\t1\t150\n6\t0\t-4\n",
               true);
    ASSERT_EQ(table.GetRowCount(), 7);
    struct Case {
        int id;
        bool tool, ally, boat;
    };
    // Tools need a cost_type above 0, allies an isAlly from 1 to 99, boats 100 or more. Row 3
    // (cost_type -1, isAlly 99) is therefore an ally but no tool, row 4 (2 and 100) a tool and a
    // boat, and row 6 (0 and -4) none of the three.
    for (Case c : {Case{1, false, false, false}, Case{2, true, true, false}, Case{3, false, true, false},
                   Case{4, true, false, true}, Case{5, true, false, true}, Case{6, false, false, false}}) {
        TableRow* row = table.FindRowById(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Shop::tabLists(ShopTab::Tools, row), c.tool) << c.id;
        EXPECT_EQ(Shop::tabLists(ShopTab::Allies, row), c.ally) << c.id;
        EXPECT_EQ(Shop::tabLists(ShopTab::Boats, row), c.boat) << c.id;
        // Guns and roles take rows whatever these two columns hold, while the other items tab
        // refuses them.
        EXPECT_TRUE(Shop::tabLists(ShopTab::Guns, row));
        EXPECT_TRUE(Shop::tabLists(ShopTab::Roles, row));
        EXPECT_FALSE(Shop::tabLists(ShopTab::Other, row));
    }
    // A null row is refused even on the guns tab, which otherwise has no filter here.
    EXPECT_FALSE(Shop::tabLists(ShopTab::Guns, nullptr));
}

TEST_F(ShopTest, ClosingInTheMiddleOfABuildLeavesNothingPending) {
    openShop();
    runner.steps(2);
    // One card from the opening plus two steps; three guns are still to come, so the close really
    // falls into the middle of the build.
    ASSERT_EQ(cardCount(), 3);
    ASSERT_TRUE(shop()->isWaitLoading());
    tapWidget(shop()->getCloseButton());
    EXPECT_FALSE(windows->isOpen(WindowId::Shop));
    EXPECT_EQ(cardCount(), 0);
    EXPECT_EQ(shop()->getLoadIndex(), 0);
    // The build step runs as an action on the layout. If it outlived the close, it would go on
    // adding cards to a closed window.
    EXPECT_EQ(shop()->getLayout()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(shop()->getSlotItems().empty());
    // Far more frames than the rest of the list would need, so a step left behind would show as a
    // card or as event 8. An interrupted list does not report itself as finished.
    runner.steps(30);
    EXPECT_EQ(cardCount(), 0);
    EXPECT_EQ(ready.count(WindowId::Shop), 0);

    // The next opening starts again from an empty list on the guns tab.
    openShop();
    // One card, not four: nothing of the interrupted list is carried over, and the load index
    // starts again from 0.
    EXPECT_EQ(cardCount(), 1);
    EXPECT_EQ(shop()->getCurTab(), ShopTab::Guns);
    finishBuild();
    EXPECT_EQ(cardCount(), 6);
    EXPECT_EQ(ready.count(WindowId::Shop), 1);
}

TEST_F(ShopTest, ReopeningWhileOpenStartsCleanOnTheGunsTab) {
    openFinished();
    // Leaves the guns tab first, otherwise the check after the second opening would hold even if
    // the tab were not reset.
    tapTab(ShopTab::Tools);
    openShop();
    EXPECT_EQ(shop()->getCurTab(), ShopTab::Guns);
    finishBuild();
    EXPECT_EQ(cardCount(), 6);
    // The tool list also has six cards, so the count alone could not show that the guns were
    // listed again; the template name does.
    EXPECT_EQ(shop()->getItemTemplate()->getName(), "img_item_gun");
}

TEST_F(ShopTest, ThePopUpTemplatesAreParkedOffTheScreenAtEveryOpening) {
    openShop();
    // Moves both templates and adds a child to the panel, so that the checks below can pass only
    // if the second opening restores them.
    shop()->getCoinAlter()->setPosition(Vec2(10, 10));
    shop()->getInfoAlter()->setPosition(Vec2(20, 20));
    shop()->getUiPanel()->addChild(ImageView::create());
    // The shop is still open here; opening it again goes through a close first, and that is what
    // empties the panel.
    openShop();
    EXPECT_EQ(shop()->getCoinAlter()->getPosition(), Vec2(1000, 1500));
    EXPECT_EQ(shop()->getInfoAlter()->getPosition(), Vec2(1000, 1500));
    EXPECT_EQ(shop()->getUiPanel()->getChildrenCount(), 0u);  // closing emptied it
}

TEST_F(ShopTest, CountersShowBreadEnergyAndCoinsAndFollowEventTen) {
    openFinished();
    // The counters are the panel's children num1 to num3, each with a text "num" and a picture
    // "icon". The string built for the name lives until the end of the full expression, so its
    // c_str() stays valid during the lookup.
    auto counter = [](int i) { return label(child(shop()->getPanel(), ("num" + std::to_string(i)).c_str()), "num"); };
    auto icon = [](int i) { return picture(child(shop()->getPanel(), ("num" + std::to_string(i)).c_str()), "icon"); };
    EXPECT_EQ(counter(1), std::to_string(player()->getProp(ItemType::Bread)));
    EXPECT_EQ(counter(2), std::to_string(player()->getProp(ItemType::Energy)));
    EXPECT_EQ(counter(3), std::to_string(player()->getProp(ItemType::Coin)));
    EXPECT_EQ(icon(1), "gui/icon/bread.png");
    EXPECT_EQ(icon(2), "gui/icon/oilbottle.png");
    EXPECT_EQ(icon(3), "gui/icon/glodcoin.png");

    // The player manager pushes event 10 (true) as the props change; false changes nothing.
    player()->setProp(ItemType::Coin, 4321);
    player()->setProp(ItemType::Bread, 7);
    // Has to come before the next step: the events pushed by setProp are delivered there, and
    // after that the counters would show the new values anyway.
    shop()->setPropNum(false);
    EXPECT_NE(counter(3), "4321");
    runner.step();
    EXPECT_EQ(counter(3), "4321");
    EXPECT_EQ(counter(1), "7");
    // Coins the player cannot afford are never coloured in a counter.
    player()->setProp(ItemType::Coin, 0);
    shop()->setPropNum(true);
    // With 0 coins the counter keeps its normal colour. The inner round brackets are needed
    // because the macro would otherwise split its arguments at the commas inside the braces.
    EXPECT_EQ(child(child(shop()->getPanel(), "num3"), "num")->getColor(), (engine::Color3B{253, 229, 119}));
}

TEST_F(ShopTest, NewBadgesShowWhileATabHasNewItemsAndItsListClearsThem) {
    // The flags are set before the shop opens, since the badges are checked right after the first
    // list. Boats keep their data with the allies: id 3000 is a boat, so it lights the boats badge
    // and not the allies one.
    tools()->getToolData(1)->isNewUnlock = true;
    player()->getAllyData(3000)->isNewUnlock = true;
    openFinished();
    auto badge = [](int tab) { return child(shop()->getTabBtn(tab), "img_new")->isVisible(); };
    EXPECT_FALSE(badge(ShopTab::Guns));
    EXPECT_TRUE(badge(ShopTab::Tools));
    EXPECT_FALSE(badge(ShopTab::Allies));
    EXPECT_TRUE(badge(ShopTab::Boats));
    // The button of the other items tab has no badge at all, so the badge lambda must not be used
    // on it: it would call isVisible on null.
    EXPECT_EQ(child(shop()->getTabBtn(ShopTab::Other), "img_new"), nullptr);

    // Showing the tool list clears the new flags of the tools; the boats are untouched until their
    // own tab is opened further down.
    tapTab(ShopTab::Tools);
    EXPECT_FALSE(tools()->haveToolIsNew());
    // The first card was drawn before the flags were cleared and still shows its mark.
    ImageView* first = shop()->findCard(1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(child(first, "img_new")->isVisible());
    // The viewed tab's badge goes out with its flags; the other tabs keep theirs.
    EXPECT_FALSE(badge(ShopTab::Tools));
    EXPECT_TRUE(badge(ShopTab::Boats));
    tapTab(ShopTab::Boats);
    EXPECT_FALSE(badge(ShopTab::Tools));
    EXPECT_FALSE(badge(ShopTab::Boats));
    EXPECT_FALSE(player()->haveBoatIsNew());
}

// ---- the roles grid -----------------------------------------------------------------------

namespace {

// Replaces the role table with seven roles before the program starts, so that the grid gets two
// full rows and one incomplete row.
class ShopRolesTest : public ShopTest {
protected:
    void beforeLaunch() override {
        std::string text =
            "role table\n"
            "id\tname\tavatar\tbodysize\tunlock_cost\tunlock_cost_type\tui_bg\n";
        // The avatar column repeats 1, 2, 3, so roles 4 and 7 have avatar 1 again. The animation
        // test relies on this: roles 4 to 7 must stay without an animation although their avatar
        // column names an existing one.
        for (int id = 1; id <= 7; ++id)
            text += std::to_string(id) + "\tRole " + std::to_string(id) + "\t" + std::to_string((id - 1) % 3 + 1) +
                    "\t1\t" + std::to_string(id * 100) + "\t1\tgui/pic/role1_bg.png\n";
        writeData("role.txt", text);
    }
    // Counts the animation nodes among the direct children instead of asking for the tag, because
    // a lookup by tag returns one node and would hide a second one.
    static int animations(ImageView* card) {
        int n = 0;
        for (engine::Node* c : card->getChildren()) n += dynamic_cast<engine::anim::Armature*>(c) ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(ShopRolesTest, SevenRolesFillThreeGridRowsTheSeventhAloneAtTheLeft) {
    openFinished();
    tapTab(ShopTab::Roles);
    std::vector<ImageView*> cards = shop()->getCards();
    ASSERT_EQ(cards.size(), 7u);
    const engine::Size t = shop()->getItemTemplate()->getContentSize();
    EXPECT_EQ(shop()->getItemTemplate()->getName(), "img_item_role");
    const float rowHeight = t.height + 6;
    const float inner = scrollOf()->getInnerContainerSize().height;
    // Seven cards at three per row need three rows; the view height is again the lower limit.
    EXPECT_FLOAT_EQ(inner, std::max(3 * rowHeight, scrollOf()->getContentSize().height));
    const float mid = scrollOf()->getInnerContainerSize().width / 2;
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // The column runs from -1 to 1 around the middle. Card 4 gives 4 % 3 - 1 = 0 and stands in
        // the middle of row 1; card 6 gives -1 and stands at the left of row 2.
        EXPECT_FLOAT_EQ(cards[i]->getPositionX(), mid + (t.width + 6) * static_cast<float>(i % 3 - 1));
        EXPECT_FLOAT_EQ(cards[i]->getPositionY(), CommonFunc::getScrollItemY(inner, rowHeight, i / 3));
    }
    EXPECT_LT(cards[6]->getPositionX(), mid);
}

TEST_F(ShopRolesTest, RoleCardsGetOneIdleAnimationEachHoweverOftenTheListIsBuilt) {
    openFinished();
    tapTab(ShopTab::Roles);
    // The role animations load in the background; event 22 puts them on the cards. A card
    // gets the avatar of its own id: roles 4 to 7 have none.
    ASSERT_TRUE(runner.runUntil([] { return ui::WindowManager::GetSingleton()->findWindow<Shop>()->getCards().size() == 7 &&
                                            animations(ui::WindowManager::GetSingleton()->findWindow<Shop>()->getCards()[0]) == 1; },
                                300));
    // Uses the id in the card's own row, not its place in the list, so it also fits when called
    // for a rebuilt list.
    auto expected = [](ImageView* card) { return ShopCard::rowId(ShopCard::cardRow(card)) <= 3 ? 1 : 0; };
    for (ImageView* card : shop()->getCards()) {
        ASSERT_EQ(animations(card), expected(card));
        if (!expected(card)) continue;
        auto* armature = dynamic_cast<engine::anim::Armature*>(card->getChildByTag(Shop::kRoleAnimTag));
        ASSERT_NE(armature, nullptr);
        EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "idle1");
        EXPECT_FLOAT_EQ(armature->getAnimation()->getSpeedScale(), 0.4f);
        EXPECT_EQ(armature->getPosition(), child(card, "role")->getPosition());
    }
    // Built again: the animations are loaded now, so they come with the last card.
    tapTab(ShopTab::Guns);
    tapTab(ShopTab::Roles);
    for (ImageView* card : shop()->getCards()) EXPECT_EQ(animations(card), expected(card));
    // A late event 22 adds no second one.
    ASSERT_TRUE(EventsDispatcher::GetSingleton()->PushEvent(GameEvent::HeroAnimsLoaded));
    // The pushed event is handled during a step, so without it the check would run before the
    // handler had a chance to add a second animation.
    runner.step();
    for (ImageView* card : shop()->getCards()) EXPECT_EQ(animations(card), expected(card));
    // On another tab event 22 changes nothing.
    tapTab(ShopTab::Guns);
    ASSERT_TRUE(EventsDispatcher::GetSingleton()->PushEvent(GameEvent::HeroAnimsLoaded));
    runner.step();
    // Gun cards must stay without animations: the handler may act on the list only while the roles
    // tab is shown.
    for (ImageView* card : shop()->getCards()) EXPECT_EQ(animations(card), 0);
}

// ---- a table without data rows ------------------------------------------------------------

namespace {

// The role table keeps its title and column names but has no data rows, so the roles tab has
// nothing to list, although its filter accepts rows.
class ShopEmptyTableTest : public ShopTest {
protected:
    void beforeLaunch() override {
        writeData("role.txt", "role table\nid\tname\tavatar\tbodysize\tunlock_cost\tunlock_cost_type\tui_bg\n");
    }
};

}  // namespace

TEST_F(ShopEmptyTableTest, ATabWithoutRowsEndsAsAnEmptyListAndTheTabsGoOn) {
    openFinished();
    // The opening has already counted one event for the guns list, so the check below is made
    // relative to this number.
    const int before = ready.count(WindowId::Shop);
    tapTab(ShopTab::Roles, false);
    // Checked directly after the tap: an empty list ends within the tap, and its event 8 arrives
    // with the next step. If it stayed in the loading state, further tab taps would be dropped.
    EXPECT_FALSE(shop()->isWaitLoading());
    EXPECT_EQ(cardCount(), 0);
    runner.step();
    EXPECT_EQ(ready.count(WindowId::Shop), before + 1);
    tapTab(ShopTab::Tools);
    EXPECT_EQ(shop()->getCurTab(), ShopTab::Tools);
    EXPECT_EQ(cardCount(), 6);
}
