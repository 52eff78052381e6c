/*
 * Drives widgets by feeding touches to a headless runner and recording the phases they receive.
 * SetUp starts a scene and steps one frame before the test body runs; TearDown resets the director
 * and the texture store, both shared between tests.
 */
#pragma once

// A running scene on the headless runner, for widget tests that go through the
// real touch dispatcher.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/scene/scene.h"
#include "engine/ui/texture_source.h"
#include "engine/ui/widget.h"
#include "support/log_capture.h"

namespace ui_test {

using ::LogCapture;
using engine::Vec2;
using engine::ui::Widget;

// Touch phases seen by a widget, as ints 0..3.
struct PhaseLog {
    std::vector<int> phases;
    Widget::TouchCallback callback() {
        // The callback keeps a pointer to this log, so the log must stay in place and outlive
        // every widget that may still call it.
        return [this](engine::Ref*, Widget::TouchEventType t) { phases.push_back(static_cast<int>(t)); };
    }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner = std::make_unique<engine::headless::Runner>();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        runner->step();
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::ui::resetTextureStore();
    }

    bool down(float x, float y) { return runner->touchDown(Vec2(x, y)); }
    void move(float x, float y) { runner->touchMove(Vec2(x, y)); }
    void up(float x, float y) { runner->touchUp(Vec2(x, y)); }
    bool tap(float x, float y) { return runner->tap(Vec2(x, y)); }

    std::unique_ptr<engine::headless::Runner> runner;
    // A plain pointer: the fixture neither retains nor releases the scene.
    engine::Scene* scene = nullptr;
};

}  // namespace ui_test
