/*
 * Draws a shop card from its table row onto a tree of named child widgets. renderPriced takes the
 * row from the card's user data, looks the children up afresh, draws the header, picks the locked
 * or the owned look by whether the kind finds a record, and ends with the level bar. The same
 * widgets serve both looks, so what one look hides, tints or rebinds the other has to set back.
 * Prices leave their currency and amount on the plate's widgets, which lets recolourPrices work
 * later without the row or the record.
 */
#include "ui/shop/shop_card.h"

#include <sstream>

#include "core/base_function.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "engine/action/actions_interval.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "progression/prog_common.h"
#include "ui/common/common_func.h"
#include "ui/shop/shop.h"
#include "widgets/rolling_bar.h"

namespace ui::window {

namespace {

using engine::ui::findWidget;

// The breathing of an owned icon: a wait of r tenths of a second before each half.
constexpr float kPulseScale = 0.95f;
constexpr float kPulseSeconds = 1.0f;

}  // namespace

// ---- texts and rows ---------------------------------------------------------------------

std::string ShopCard::rowName(TableRow* row) {
    if (!row) return std::string();
    StringConv conv(row->Get("name").str());
    return conv.ToUtf8();
}

// A null row reads as id 0, so a caller cannot tell it from a row whose id is 0.
int ShopCard::rowId(TableRow* row) {
    return row ? row->Get("id").toInt() : 0;
}

// The stream drops trailing zeros, so 3.0f gives "3" and 2.5f gives "2.5"; std::to_string would
// give "3.000000".
std::string ShopCard::levelText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The cast is unchecked: a card's user data must be a TableRow pointer or null.
TableRow* ShopCard::cardRow(const Widget* card) {
    return card ? static_cast<TableRow*>(card->getUserData()) : nullptr;
}

// ---- the children -----------------------------------------------------------------------

ShopCard::Plate ShopCard::findPlate(Widget* plate) {
    // For a null plate every member stays null, and the setters then skip the whole plate.
    Plate p;
    p.plate = plate;
    if (!plate) return p;
    p.curImg = findWidget<ImageView>(plate, "cur_img");
    p.num = findWidget(plate, "num");
    p.btnName = findWidget<ImageView>(plate, "btn_name");
    p.btnNumbg = findWidget<ImageView>(plate, "btn_numbg");
    p.lock = findWidget<ImageView>(plate, "lock");
    return p;
}

// The result holds plain pointers into the card's tree, so it is meant for the drawing at hand;
// renderPriced and recolourPrices each look the children up again.
ShopCard::Anatomy ShopCard::findAnatomy(ImageView* card) {
    Anatomy a;
    a.card = card;
    if (!card) return a;
    a.title = findWidget(card, "title");
    a.icon = findWidget<ImageView>(card, "icon");
    a.iconBg = findWidget(card, "icon_bg");
    a.btnBg = findWidget(card, "btn_bg");
    a.imgNew = findWidget(card, "img_new");
    a.imgUse = findWidget(card, "img_use");
    a.count = findWidget(card, "count");
    a.unlockDesc = findWidget(card, "unlock_desc");
    a.infoImg = findWidget(card, "info_img");
    a.btnEquip = findWidget<ImageView>(card, "btn_equip");
    a.imgDec = findWidget<ImageView>(a.btnEquip, "img_dec");
    a.bg1 = findPlate(findWidget(card, "bg1"));
    a.bg2 = findPlate(findWidget(card, "bg2"));
    a.levelBar = findWidget(card, "level_bar");
    if (a.levelBar) {
        a.barMark = findWidget(a.levelBar, "bar");
        a.levelNum = findWidget(a.levelBar, "level_num");
        a.head = findWidget(a.levelBar, "item");
    }
    return a;
}

// ---- small setters ----------------------------------------------------------------------

void ShopCard::setShown(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

void ShopCard::setTouch(Widget* widget, bool touch) {
    if (widget) widget->setTouchEnabled(touch);
}

void ShopCard::loadPicture(Widget* image, const std::string& file) {
    // The cast gives null both for a missing widget and for one that is not an image, so plates
    // held as plain Widget pointers can be passed here.
    if (auto* view = dynamic_cast<ImageView*>(image)) view->loadTexture(file, engine::ui::TextureResType::LOCAL);
}

void ShopCard::setLabel(Widget* label, const std::string& text) {
    CommonFunc::setLabelText(label, text);
}

void ShopCard::setTint(engine::Node* node, const engine::Color3B& colour) {
    if (node) node->setColor(colour);
}

// The user data is untyped, so it must match the action: the table row for Info and Unlock, the
// record for Equip, Unequip, Buy and Upgrade.
void ShopCard::bindButton(Widget* button, ShopButton action, void* userData) {
    shop.bindButton(button, *this, action, userData);
}

// ---- the common looks -------------------------------------------------------------------

void ShopCard::tintCard(const Anatomy& a, const engine::Color3B& colour) {
    // The plates are not tinted here; their locked and owned looks differ by the pictures loaded
    // on them.
    setTint(a.iconBg, colour);
    setTint(a.btnBg, colour);
    setTint(a.icon, colour);
    setTint(a.card, colour);
    setTint(a.levelBar, colour);
}

void ShopCard::dressUnlockPlate(const Plate& p) {
    loadPicture(p.plate, "gui/button/labelbg3.png");
    loadPicture(p.btnNumbg, "gui/icon/shop_btn_numbg2.png");
    loadPicture(p.btnName, "gui/txt/buy_dir.png");
}

void ShopCard::padlockPlate(const Plate& p) {
    // A currency of 0 takes the plate out of recolourPrices.
    if (p.curImg) p.curImg->setUserInt(0);
    setShown(p.lock, true);
    setTouch(p.plate, false);
    loadPicture(p.plate, "gui/button/labelbg2.png");
    setShown(p.curImg, false);
    setShown(p.btnName, false);
    setShown(p.num, false);
    setShown(p.btnNumbg, false);
}

void ShopCard::showMax(const Plate& p) {
    // "num" stays visible for the "MAX" text, so the visibility test in recolourPrices would not
    // skip this plate. Without the reset, a price left from an earlier level would be drawn over
    // "MAX".
    if (p.curImg) p.curImg->setUserInt(0);
    setShown(p.num, true);
    setLabel(p.num, kMaxText);
    setTint(p.num, kMaxColor);
    setShown(p.curImg, false);
    setShown(p.btnNumbg, false);
    loadPicture(p.plate, "gui/button/labelbg2.png");
}

// The stored currency doubles as the flag for a checked price, so a checked price follows the
// player's money only if costType is above 0. A checked price of 500 in currency 2 leaves 2 on
// "cur_img" and 500 on "num"; an unchecked one leaves 0 on both.
void ShopCard::showPrice(const Plate& p, int costType, int amount, bool check) {
    setShown(p.curImg, true);
    setShown(p.num, true);
    CommonFunc::setMoneyIcon(p.curImg, p.num, costType, amount, check);
    // A price coloured by what the player holds is kept on the plate, so a change of the
    // currencies colours it again (recolourPrices).
    if (p.curImg) p.curImg->setUserInt(check ? costType : 0);
    if (p.num) p.num->setUserInt(check ? amount : 0);
}

void ShopCard::recolourPrices(ImageView* card) {
    if (!card) return;
    const Anatomy a = findAnatomy(card);
    for (const Plate* p : {&a.bg1, &a.bg2}) {
        // Passes over plates that show "MAX", a padlock or an unchecked price: their stored
        // currency is 0. A hidden number is passed over as well.
        if (!p->curImg || !p->num || p->curImg->getUserInt() <= 0 || !p->num->isVisible()) continue;
        CommonFunc::setMoneyIcon(p->curImg, p->num, p->curImg->getUserInt(), p->num->getUserInt(), true);
    }
}

void ShopCard::rebuildLevelBar(const Anatomy& a, float level, float maxLevel, bool animate) {
    if (!a.levelBar) return;
    setShown(a.barMark, false);
    if (a.levelNum) a.levelNum->setLocalZOrder(kLevelTextZ);
    // Every drawing adds a new bar, so without this removal the bars would pile up in "level_bar".
    a.levelBar->removeChildByTag(kLevelBarTag, true);
    RollingBar* bar = RollingBar::create();
    if (!bar) return;
    a.levelBar->addChild(bar, kLevelBarZ, kLevelBarTag);
    bar->loadTexture(kLevelBarPicture, engine::ui::TextureResType::LOCAL);
    setShown(a.head, false);
    if (a.head) a.head->setLocalZOrder(kLevelHeadZ);
    bar->setUserData(a.head);
    // The child "bar" is only a place marker: it is hidden above and lends its position to the
    // rolling bar.
    if (a.barMark) bar->setPosition(a.barMark->getPosition());

    setLabel(a.levelNum, levelText(level) + "/" + levelText(maxLevel));
    // A top level below 1 would divide by nothing: such a bar stays empty.
    float percent = 0;
    float previous = 0;
    if (maxLevel >= 1) {
        // Level 3 of 4 gives 75 with a previous share of 50, so an animated bar rolls from 50 to
        // 75. Level 0 of 4 gives 0 and -25, and the negative share is raised to 0.
        percent = level / maxLevel * 100;
        previous = (level - 1) / maxLevel * 100;
        if (previous < 0) previous = 0;
    }
    // This jump comes first, so that the last setPercent has the previous level's fill to start
    // from. Both casts cut the fraction: level 2 of 3 fills 66, not 67.
    bar->setPercent(static_cast<int>(previous), false);
    setShown(a.levelNum, false);
    if (percent > 0) {
        setShown(a.levelNum, true);
        setShown(a.head, true);
    }
    // Has to follow the block above, which shows the head for any fill over 0. The exact float
    // comparison holds for renderPriced, which passes whole numbers.
    if (level == maxLevel) setShown(a.head, false);
    bar->setPercent(static_cast<int>(percent), animate);
}

void ShopCard::startPulse(Widget* icon) {
    if (!icon) return;
    // Each drawing of an owned card comes through here, so without the stop the pulses would run
    // on top of each other. Any other action on the icon ends too.
    icon->stopAllActions();
    // Drawn once per start and then repeated unchanged: a roll of 3 waits 0.3 s before each half,
    // a cycle of 2.6 s. Differing waits keep neighbouring icons out of step.
    const float wait = static_cast<float>(BaseFunction::Random(1, 5)) / 10.0f;
    icon->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(wait), engine::ScaleTo::create(kPulseSeconds, kPulseScale),
         engine::DelayTime::create(wait), engine::ScaleTo::create(kPulseSeconds, 1.0f)})));
}

// ---- the looks of a card with price plates --------------------------------------------

void ShopCard::drawHeader(const Anatomy& a, TableRow* row) {
    // Hidden for both looks; drawPricedOwned shows it again for a new item, so the header must be
    // drawn first.
    setShown(a.imgNew, false);
    setTouch(a.infoImg, true);
    bindButton(a.infoImg, ShopButton::Info, row);
    setLabel(a.title, rowName(row));
    if (a.icon && row) a.icon->loadTexture(row->Get("icon").str(), engine::ui::TextureResType::LOCAL);
}

void ShopCard::drawPricedLocked(const Anatomy& a, TableRow* row, const char* atNumKey, const char* desColumn,
                                bool lockLeftPlate) {
    tintCard(a, kLockedTint);
    setShown(a.bg1.plate, false);
    setShown(a.imgUse, false);
    setShown(a.imgDec, false);
    setShown(a.count, false);
    setShown(a.bg1.curImg, false);
    setShown(a.bg1.num, false);
    if (lockLeftPlate) setTouch(a.bg1.plate, false);
    setShown(a.unlockDesc, true);
    // The equip button keeps its touchability and gets no handler.
    loadPicture(a.btnEquip, "gui/icon/btn_gray.png");
    dressUnlockPlate(a.bg2);

    CommonConfig* config = CommonConfig::GetSingleton();
    const int unlockNum = prog::cellInt(row, "unlock_num");
    std::string text;
    // An unlock_num of 5 puts "5" in place of the "_" in the message; at 0 or below the row names
    // its own message instead.
    if (unlockNum >= 1) {
        text = config->getMsgString(atNumKey);
        BaseFunction::StringReplace(text, "_", std::to_string(unlockNum));
    } else {
        text = config->getMsgString(prog::cellText(row, desColumn));
    }
    setLabel(a.unlockDesc, text);
    setTint(a.unlockDesc, kUnlockColor);

    // An unlock price keeps its currency's colour even when the player cannot pay it.
    showPrice(a.bg2, prog::cellInt(row, "unlock_cost_type"), prog::cellInt(row, "unlock_cost"), false);
    if (prog::cellInt(row, "can_unlock") >= 1) {
        setShown(a.bg2.lock, false);
        setTouch(a.bg2.plate, true);
        bindButton(a.bg2.plate, ShopButton::Unlock, row);
    } else {
        // Must come after showPrice, which makes the icon and the number visible; the padlock look
        // hides them again.
        padlockPlate(a.bg2);
    }
}

// Undoes the locked look, so it runs before the equip button and the plates are drawn: they
// replace some of the pictures set here, such as the plate backing when showMax follows.
void ShopCard::drawPricedOwned(const Anatomy& a, bool isNew) {
    setShown(a.imgNew, isNew);
    setShown(a.bg2.lock, false);
    startPulse(a.icon);
    tintCard(a, kOwnedTint);
    setShown(a.bg1.plate, true);
    setShown(a.unlockDesc, false);
    loadPicture(a.bg1.plate, "gui/button/labelbg.png");
    loadPicture(a.bg2.plate, "gui/button/labelbg.png");
    loadPicture(a.bg1.btnNumbg, "gui/icon/shop_btn_numbg.png");
    loadPicture(a.bg2.btnNumbg, "gui/icon/shop_btn_numbg.png");
    setShown(a.imgDec, true);
    loadPicture(a.btnEquip, "gui/icon/iconbg_yellow.png");
}

void ShopCard::drawEquipButton(const Anatomy& a, bool inUse, void* record) {
    setTouch(a.btnEquip, true);
    if (inUse) {
        loadPicture(a.imgDec, "gui/txt/shop_txt_equiped.png");
        loadPicture(a.btnEquip, "gui/icon/shop_btnbg.png");
        bindButton(a.btnEquip, ShopButton::Unequip, record);
    } else {
        // Loads no picture on the button itself: an item not in use keeps the yellow one from
        // drawPricedOwned.
        loadPicture(a.imgDec, "gui/txt/equipment.png");
        bindButton(a.btnEquip, ShopButton::Equip, record);
    }
    setShown(a.imgUse, inUse);
}

void ShopCard::drawUpgradePlate(const Anatomy& a, TableRow* row, int level, void* record, int costType,
                                bool touchBelowTop, bool untouchableAtTop) {
    // With a max_level of 5, levels up to 4 show the cost read at the current level, and 5 or more
    // shows "MAX".
    if (level < prog::cellInt(row, "max_level")) {
        // padlockPlate hides both of these and showMax hides the price backing; showPrice brings
        // back neither.
        setShown(a.bg2.btnNumbg, true);
        setShown(a.bg2.btnName, true);
        showPrice(a.bg2, costType, prog::levelValue(row, "upgrade_cost", level), true);
        bindButton(a.bg2.plate, ShopButton::Upgrade, record);
        if (touchBelowTop) setTouch(a.bg2.plate, true);
    } else {
        showMax(a.bg2);
        if (untouchableAtTop) setTouch(a.bg2.plate, false);
        // A plate that keeps its handler at the top level reports the top level through the
        // upgrade handler; one drawn locked before (an item of a single level, just unlocked)
        // would otherwise still ask to unlock it.
        if (!untouchableAtTop && Shop::getBoundAction(a.bg2.plate) != ShopButton::None)
            bindButton(a.bg2.plate, ShopButton::Upgrade, record);
    }
}

void ShopCard::renderPriced(ImageView* card, bool animate, const char* atNumKey, const char* desColumn,
                            bool lockLeftPlate) {
    TableRow* row = cardRow(card);
    if (!row) return;
    Anatomy a = findAnatomy(card);
    drawHeader(a, row);
    // Looked up on every drawing, so a card changes from locked to owned at the first drawing
    // after the unlock.
    void* record = findRecord(row);
    if (!record) {
        drawPricedLocked(a, row, atNumKey, desColumn, lockLeftPlate);
    } else {
        drawOwnedPlates(a, row, record);
    }
    // A null record has level 0, which leaves a locked card's bar empty with its level text
    // hidden.
    rebuildLevelBar(a, static_cast<float>(getRecordLevel(record)), static_cast<float>(prog::cellInt(row, "max_level")),
                    animate);
}

}  // namespace ui::window
