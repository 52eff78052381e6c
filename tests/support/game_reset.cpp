#include "support/game_reset.h"

#include <gtest/gtest.h>

#include "app/game_app.h"
#include "app/game_manager.h"
#include "app/main_scene.h"
#include "battle/battle_layer.h"
#include "battle/battle_manager.h"
#include "battle_port.h"
#include "core/game_random.h"
#include "core/singleton.h"
#include "engine/anim/armature_data_manager.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/director/director.h"
#include "engine/platform/clock.h"
#include "engine/platform/save_file.h"
#include "progression/save_file.h"
#include "ui/common/window_manager.h"
#include "ui_port.h"

namespace gamereset {

void resetGame() {
    if (ui::WindowManager* windows = ui::WindowManager::ExistingSingleton()) {
        windows->closeAll();
        windows->cleanup();
    }
    // The battle's units and effects, and its layer, leave the scene before it goes: the
    // battle keeps plain pointers into it.
    if (battle::BattleManager* battle = battle::BattleManager::ExistingSingleton()) battle->cleanup();
    if (BattleLayer* layer = BattleLayer::ExistingSingleton()) layer->removeFromParent();
    engine::Director::getInstance()->reset();
    // The skeleton library waits for a load it posted to a frame the reset dropped.
    engine::anim::ArmatureDataManager::destroyInstance();
    MainScene::releaseInstance();
    // A launch adapts the design size to the frame and makes a view when there is none.
    engine::Director::getInstance()->setOpenGLView(nullptr);
    designResolutionSize() = engine::Size(GameManager::kDesignWidth, GameManager::kDesignHeight);
    SingletonBase::ResetAll();
    engine::AutoreleasePool::instance().drain();
    UiPort::install(nullptr);
    BattlePort::install(nullptr);
    GameRandom::setSource({});
    // The saves of this process: none held back, none left on its way to the disk, none
    // remembered as written.
    holdSaves("");
    flushSaves();
    forgetSaveWrites();
    engine::files::setSaveFaultHook({});
    engine::setLogSink({});
    engine::Clock::useSystem();
}

namespace {

// Every case of a game test executable ends with the game torn down, after its fixture is
// gone (gtest deletes the fixture before it reports the end of the case).
class ResetAfterEachCase : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { resetGame(); }
};

const bool kListening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachCase);
    return true;
}();

}  // namespace

}  // namespace gamereset
