// The bullet turret and the thunder cloud.
#include "battle/thunder.h"

#include <set>
#include <string>

#include "battle/battle_layer.h"
#include "battle/battle_manager.h"
#include "core/cell_parser.h"
#include "core/common_config.h"
#include "core/data_table.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"
#include "engine/ui/scroll_view.h"
#include "services/sound_manager.h"

namespace battle {

namespace {

const char* const kCloudPicture = "icon/tool/pic_yun.png";
const char* const kGlowPictures[2] = {"icon/tool/yun_top1.png", "icon/tool/yun_top2.png"};
// A name, a picture and a position that belong together share one index; the bolt tables below,
// with kBoltStrikeY, work the same way.
const char* const kGlowNames[2] = {"_top1", "_top2"};
const engine::Vec2 kGlowPositions[2] = {engine::Vec2(45, 70), engine::Vec2(185, 108)};
const char* const kBoltPictures[3] = {"icon/tool/yun_thunder1.png", "icon/tool/yun_thunder2.png",
                                      "icon/tool/yun_thunder3.png"};
const char* const kBoltNames[3] = {"_thunder1", "_thunder2", "_thunder3"};
constexpr float kBoltX[3] = {50.0f, 120.0f, 200.0f};
// How far down each bolt reaches inside the clip view during a strike.
constexpr float kBoltStrikeY[3] = {25.0f, 35.0f, 45.0f};
// Above the clip view: a bolt there is not seen.
constexpr float kBoltRestY = 500.0f;
const char* const kClipName = "scroll";

constexpr float kCloudAppearSeconds = 0.3f;
constexpr float kBoltDropSeconds = 0.1f;
constexpr float kBoltBlinkSeconds = 0.4f;
constexpr int kBoltBlinks = 4;
// Longer than a strike lasts: the first bolt ends after 0.1 + 0.4 = 0.5 s, and the reset it
// triggers then stops and hides the glows.
constexpr float kGlowBlinkSeconds = 0.7f;
constexpr int kGlowBlinks = 7;
constexpr float kBreathSeconds = 1.0f;

// Names a tool row whose skill is missing once per run, however many of it are thrown.
void reportMissingSkill(TableRow* row) {
    // Lives as long as the program, so the warning is not repeated for a later throw of the same
    // tool. A null row counts as the empty id.
    static std::set<std::string> told;
    std::string id = row ? row->Get("id").str() : std::string();
    if (!told.insert(id).second) return;
    engine::logf(engine::LogLevel::Warning, "tool %s: its skillid \"%s\" names no row of skill.txt; it does not strike",
                 id.c_str(), row ? row->Get("skillid").c_str() : "");
}

void pauseNode(engine::Node* node, bool paused) {
    if (node == nullptr) return;
    if (paused) {
        node->pause();
    } else {
        node->resume();
    }
}

}  // namespace

Thunder* Thunder::create(TableRow* row) {
    return engine::createObject<Thunder>(row);
}

Thunder::Thunder() = default;

Thunder::~Thunder() {
    skillConfig = nullptr;
    engine::log("---------------------~Thunder");
}

bool Thunder::init(TableRow* row) {
    return Tool::init(row);
}

// Runs when onMoveToDest lands the tool. It looks up the skill and sets the two countdowns that
// onUpdate runs down.
void Thunder::dealSpecial() {
    // The throw may have left the tool at some angle of its spin.
    setRotation(0.0f);
    skillConfig = config ? CommonConfig::GetSingleton()->skillTable.FindRowById(config->Get("skillid").str())
                         : nullptr;
    if (skillConfig) {
        // The first wait counts from landing. A turret fires its first bullet when it runs out,
        // while a cloud already strikes once from onCloudOut.
        atkWait = CellParser::calcLevelData(skillConfig->Get("atk_cd").str(), level);
        lifetime = skillConfig->Get("hitrun").toInt();
    } else {
        // A turret without a skill stays where it landed, but onUpdate returns before it can fire.
        reportMissingSkill(config);
        if (getType() == TOOL_THUNDER) {
            // Without a skill the cloud has nothing to strike with: it drifts away at once.
            hp = 0;
            // No cloud sprite exists yet, so it is the tool's own picture that drifts up.
            deadExplode();
            return;
        }
    }
    if (getType() == TOOL_THUNDER) {
        // The cloud sprite takes the place of the thrown picture.
        if (picture) picture->setVisible(false);
        showCloud(0);
    }
}

void Thunder::onUpdate(float dt) {
    if (isDead() || skillConfig == nullptr) return;
    // Tested before the countdown, so the tool leaves on the update after the time ran out. With
    // 0.1 s left and a step of 0.2 s, this update ends at -0.1 and may still strike; the next one
    // ends the tool.
    if (lifetime < 0.0) {
        hp = 0;
        deadExplode();
        return;
    }
    lifetime -= dt;
    atkWait -= dt;
    if (atkWait >= 0.0) return;
    // The wait starts again in full and the overrun is dropped: at -0.05 with an "atk_cd" of 1 the
    // next wait is 1, not 0.95. One update therefore gives at most one strike.
    atkWait = CellParser::calcLevelData(skillConfig->Get("atk_cd").str(), level);
    int type = getType();
    if (type == TOOL_TURRET) {
        TableRow* bulletRow =
            CommonConfig::GetSingleton()->bulletTable.FindRowById(skillConfig->Get("bulletid").str());
        if (bulletRow) {
            engine::Vec2 from = getPosition();
            // The target is picked anew for each shot.
            engine::Vec2 to = Singleton<BattleManager>::GetSingleton()->getRandMonsterPos();
            Singleton<BattleLayer>::GetSingleton()->addBullet(from, to, 2, bulletRow, level, 1);
        }
    } else if (type == TOOL_THUNDER) {
        showCloud(1);
    }
}

// Works in stages: the first call only makes the cloud, whatever the kind. Later calls make the
// parts that are missing, put all of them back to rest, and go on to strike only for kind 1.
void Thunder::showCloud(int kind) {
    if (cloud == nullptr) {
        cloud = engine::Sprite::create(kCloudPicture);
        if (cloud == nullptr) return;
        addChild(cloud);
        cloud->setScale(1.0f);
        // The action runs on the cloud, so stopping the cloud's actions in specialExit also drops
        // this callback into the tool.
        cloud->runAction(engine::Sequence::create(engine::ScaleTo::create(kCloudAppearSeconds, 1.0f),
                                                  engine::CallFunc::create([this] { onCloudOut(); })));
        return;
    }

    // Copies of the member pointers, so that a loop can fill them; they must be written back
    // afterwards or the next call would make the parts again.
    engine::Sprite* glows[2] = {glow1, glow2};
    for (int k = 0; k < 2; ++k) {
        if (glows[k]) continue;
        glows[k] = engine::Sprite::create(kGlowPictures[k]);
        glows[k]->setName(kGlowNames[k]);
        glows[k]->setPosition(kGlowPositions[k]);
        cloud->addChild(glows[k]);
    }
    glow1 = glows[0];
    glow2 = glows[1];

    auto* clip = dynamic_cast<engine::ui::ScrollView*>(cloud->getChildByName(kClipName));
    if (clip == nullptr) {
        clip = engine::ui::ScrollView::create();
        clip->setName(kClipName);
        clip->setPosition(engine::Vec2(0, -445));
        clip->setContentSize(engine::Size(280, 480));
        clip->setDirection(engine::ui::ScrollView::Direction::NONE);
        clip->setTouchEnabled(false);
        // The negative order draws the clip view behind the cloud, so the bolts seem to come out
        // from under it.
        cloud->addChild(clip, -1);
    }

    engine::Sprite* bolts[3] = {bolt1, bolt2, bolt3};
    for (int k = 0; k < 3; ++k) {
        if (bolts[k]) continue;
        bolts[k] = engine::Sprite::create(kBoltPictures[k]);
        bolts[k]->setName(kBoltNames[k]);
        // Anchored at its lower edge, so a bolt's y is the height of its tip: 25 in kBoltStrikeY
        // leaves the tip 25 above the bottom of the clip view.
        bolts[k]->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        bolts[k]->setPosition(engine::Vec2(kBoltX[k], kBoltRestY));
        clip->addChild(bolts[k]);
    }
    bolt1 = bolts[0];
    bolt2 = bolts[1];
    bolt3 = bolts[2];

    // Reset: the bolts above the clip view, the glows out, whatever was still blinking stopped.
    for (engine::Sprite* bolt : bolts) {
        // This also drops callbacks still waiting in the first bolt's sequence: a new strike
        // within 0.1 s of the last one cancels that one's damage. Visibility is set again below
        // because a stopped blink can leave a bolt hidden.
        bolt->stopAllActions();
        bolt->setPositionY(kBoltRestY);
        bolt->setVisible(true);
    }
    for (engine::Sprite* glow : glows) {
        glow->stopAllActions();
        glow->setVisible(false);
    }
    if (kind != 1) return;

    // A strike.
    if (skillConfig) {
        int sound = skillConfig->Get("atk_sound").toInt();
        if (sound > 0) Singleton<SoundManager>::GetSingleton()->playEffectSoundById(sound, false);
    }
    // The first bolt times the whole strike: damage at 0.1 s, when it is down, and the reset at
    // 0.5 s, after its blinking. The other two are only for show.
    bolt1->runAction(engine::Sequence::create(
        engine::MoveTo::create(kBoltDropSeconds, engine::Vec2(bolt1->getPositionX(), kBoltStrikeY[0])),
        engine::CallFunc::create([this] { onThunderOut(); }), engine::Blink::create(kBoltBlinkSeconds, kBoltBlinks),
        engine::CallFunc::create([this] { onThunderOutEnd(); })));
    for (int k = 1; k < 3; ++k) {
        bolts[k]->runAction(engine::Sequence::create(
            engine::MoveTo::create(kBoltDropSeconds, engine::Vec2(bolts[k]->getPositionX(), kBoltStrikeY[k])),
            engine::Blink::create(kBoltBlinkSeconds, kBoltBlinks)));
    }
    for (engine::Sprite* glow : glows) {
        glow->setVisible(true);
        glow->runAction(engine::Blink::create(kGlowBlinkSeconds, kGlowBlinks));
    }
}

// Comes 0.3 s after landing, once the cloud is out. The first strike also makes the glows and
// bolts; then the cloud swells and shrinks until its actions are stopped.
void Thunder::onCloudOut() {
    showCloud(1);
    if (cloud == nullptr) return;
    cloud->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(kBreathSeconds, 0.97f), engine::ScaleTo::create(kBreathSeconds, 1.0f))));
}

void Thunder::onThunderOut() {
    // The area hangs below the cloud: with a "range" of 200 by 300 and the tool at (500, 600) it
    // covers x 400 to 600 and y 300 to 600.
    dealDamage();
}

void Thunder::onThunderOutEnd() {
    showCloud(0);
}

// Called from onPause, which pauses the tool itself. The cloud, glows and bolts run actions of
// their own, so each is paused in turn.
void Thunder::specialPause(bool paused) {
    if (cloud == nullptr) return;
    pauseNode(cloud, paused);
    // The glows and bolts are made together by the second showCloud call, so this one test covers
    // all five.
    if (glow1 == nullptr) return;
    pauseNode(glow1, paused);
    pauseNode(glow2, paused);
    pauseNode(bolt1, paused);
    pauseNode(bolt2, paused);
    pauseNode(bolt3, paused);
}

// Called from onExplosionEnd before the tool drops its children, the cloud among them. The
// pointers must be cleared because the tool may be thrown again, and showCloud makes new parts
// only where it finds null.
void Thunder::specialExit() {
    if (cloud == nullptr) return;
    cloud->stopAllActions();
    cloud->removeAllChildren();
    cloud = nullptr;
    // The glows and bolts went with the cloud's children.
    glow1 = glow2 = nullptr;
    bolt1 = bolt2 = bolt3 = nullptr;
}

}  // namespace battle
