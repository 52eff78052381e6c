/*
 * Gives animation tests a scene with one frame already run, a private directory for files, and
 * helpers that register skeletons, build armatures and collect events and log lines. The engine
 * parts it sets up are process-wide singletons, so set-up resets them before use and tear-down
 * clears them again for the next test. A test normally registers a skeleton first, then creates an
 * armature from it by name, then steps the runner and looks at what was collected.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/armature.h"
#include "engine/anim/armature_data_manager.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/platform/files.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_frame.h"
#include "support/temp_dir.h"

namespace anim = engine::anim;

// A running scene on the headless runner, a clean skeleton library, a temporary
// search root for files, and the log collected.
class AnimTest : public ::testing::Test {
protected:
    struct Event {
        anim::MovementEventType type;
        std::string movement;
        uint64_t frame;  // runner frame count when it arrived: the frames finished before its own
    };

    // The sink is installed first so that messages from the rest of the set-up are collected too.
    // An empty root stops the test, because write() would then resolve names against the working
    // directory.
    void SetUp() override {
        engine::setLogSink([this](engine::LogLevel, std::string_view t) { logs.emplace_back(t); });
        root = tmp.path();
        ASSERT_FALSE(root.empty());
        engine::files::resetForTests();
        engine::files::setSearchPaths({root});
        engine::Director::getInstance()->reset();
        runner = std::make_unique<engine::headless::Runner>();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // One frame has finished before a test body starts, so tests compare frame numbers with a
        // value read from runner->frames(), not with 0.
        runner->step();
    }

    // The sink captures this, so it has to be removed before the fixture goes. Clearing it last
    // keeps the messages of the other steps out of the default output.
    void TearDown() override {
        anim::ArmatureDataManager::destroyInstance();
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::files::resetForTests();
        engine::setLogSink({});
    }

    void write(const std::string& name, const std::string& text) {
        // The two strings are joined with no separator added, so for a name such as "anim/a.json"
        // the root must end in one.
        std::filesystem::path p(root + name);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    }

    // Registers a skeleton "t" at `fps` with the given (name, frames, loop) movements.
    void skeleton(float fps, const std::vector<anim::MovementData>& movements,
                  const std::string& name = "t") {
        // The skeleton has a single bone, "body", and its movements have only what the caller put
        // in them.
        auto d = std::make_shared<anim::SkeletonData>();
        d->name = name;
        d->width = 40;
        d->height = 60;
        d->fps = fps;
        anim::BoneData body;
        body.name = "body";
        d->bones.push_back(body);
        d->movements = movements;
        anim::ArmatureDataManager::getInstance()->addArmatureData(d);
    }

    static anim::MovementData movement(const std::string& name, int frames, bool loop = false) {
        anim::MovementData m;
        m.name = name;
        m.frames = frames;
        m.loop = loop;
        return m;
    }

    // An armature in the running scene whose movement events go to `events`.
    anim::Armature* armature(const std::string& name = "t") {
        // Gives null for a name that is not registered. Otherwise the scene keeps the armature, so
        // the caller must not release the returned pointer.
        anim::Armature* a = anim::Armature::create(name);
        if (!a) return nullptr;
        scene->addChild(a);
        a->getAnimation()->setMovementEventCallFunc(
            [this](anim::Armature*, anim::MovementEventType type, const std::string& id) {
                events.push_back({type, id, runner->frames()});
            });
        return a;
    }

    int count(anim::MovementEventType type) const {
        int n = 0;
        for (const auto& e : events) n += e.type == type ? 1 : 0;
        return n;
    }

    // Matches any part of any line collected since the start of the test or the last logs.clear().
    bool logged(const std::string& part) const {
        for (const auto& l : logs) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

    TempDir tmp{"zavel_anim"};
    std::string root;
    std::unique_ptr<engine::headless::Runner> runner;
    engine::Scene* scene = nullptr;
    std::vector<Event> events;
    std::vector<std::string> logs;
};
