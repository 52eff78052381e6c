// What the armature step costs: many armatures in the scene, each looping a
// movement, some with bone tracks, all delivering their loop events.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/armature.h"
#include "engine/anim/armature_data_manager.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/scene/scene.h"

namespace {

namespace anim = engine::anim;

// Registers an eight-bone skeleton with one looping movement, fills a scene with armatures playing
// it, and times whole runner steps. run() serves both benchmarks: the data is registered first
// because armatures are then created by its name, so the name picked from the tracks flag must
// match in both functions.
void addSkeleton(bool tracks) {
    auto d = std::make_shared<anim::SkeletonData>();
    d->name = tracks ? "tracked" : "plain";
    d->width = 100;
    d->height = 150;
    for (int b = 0; b < 8; ++b) {
        anim::BoneData bone;
        bone.name = "bone" + std::to_string(b);
        // Bone 0 is the root (-1) and bones 1 to 7 hang directly from it.
        bone.parent = b == 0 ? -1 : 0;
        d->bones.push_back(bone);
    }
    anim::MovementData run;
    run.name = "run";
    run.frames = 18;
    run.loop = true;
    run.events.push_back({6, "step", "bone1"});
    if (tracks) {
        // The root gets no track. The other seven move between two keys, the second on frame 17,
        // the last of 18 counted from 0.
        for (int b = 1; b < 8; ++b) {
            anim::BoneTrack t;
            t.bone = b;
            anim::BoneKey k0, k1;
            k1.frame = 17;
            k1.rotation = 30;
            k1.y = 10;
            t.keys = {k0, k1};
            run.tracks.push_back(t);
        }
    }
    d->movements.push_back(run);
    anim::ArmatureDataManager::getInstance()->addArmatureData(d);
}

void run(benchmark::State& state, bool tracks) {
    const int count = static_cast<int>(state.range(0));
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::headless::Runner runner;
    addSkeleton(tracks);
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    long events = 0;
    for (int i = 0; i < count; ++i) {
        anim::Armature* a = anim::Armature::create(tracks ? "tracked" : "plain");
        a->setPosition(static_cast<float>(i % 1280), static_cast<float>(i % 720));
        scene->addChild(a);
        // The callback holds a reference to a local count, so it must not run once this function
        // has returned.
        a->getAnimation()->setMovementEventCallFunc(
            [&events](anim::Armature*, anim::MovementEventType, const std::string&) { ++events; });
        // Speeds cycle through 1.0 to 1.4 (i = 7 gives 1.2), which spreads the loop ends over
        // different frames.
        a->getAnimation()->setSpeedScale(1.0f + static_cast<float>(i % 5) * 0.1f);
        a->getAnimation()->play("run");
    }
    // The first step is left untimed, so its start-up work stays out of the figure.
    runner.step();
    for (auto _ : state) runner.step();
    // The inverted rate is seconds per armature per frame: 1000 steps of 100 armatures in 0.5 s
    // give 5 microseconds.
    state.counters["per_armature_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(events);
    director->reset();
    anim::ArmatureDataManager::destroyInstance();
}

void BM_ArmatureStep(benchmark::State& state) {
    run(state, false);
}
void BM_ArmatureStepWithTracks(benchmark::State& state) {
    run(state, true);
}

}  // namespace

BENCHMARK(BM_ArmatureStep)->Arg(100)->Arg(500);
BENCHMARK(BM_ArmatureStepWithTracks)->Arg(100)->Arg(500);
