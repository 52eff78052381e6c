// What one frame of the engine costs: 2,000 nodes, each running an action.
#include <benchmark/benchmark.h>

#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace {

// Times a runner step over a scene of sprites that each repeat an action forever, either a plain
// move or a sequence with an empty callback in the middle. run() makes the runner, has
// buildScene() fill the shared director, takes one untimed step and times the rest.
constexpr int kNodes = 2000;

engine::Scene* buildScene(bool sequences) {
    engine::Director* d = engine::Director::getInstance();
    // Clears what an earlier benchmark left in the shared director before the new scene is run.
    d->reset();
    engine::Scene* scene = engine::Scene::create();
    d->runWithScene(scene);
    for (int i = 0; i < kNodes; ++i) {
        engine::Sprite* s = engine::Sprite::create();
        s->setPosition(static_cast<float>(i % 1280), static_cast<float>(i % 720));
        scene->addChild(s, i % 7);
        engine::ActionInterval* move = engine::MoveBy::create(1.0f, engine::Vec2(10, 0));
        if (sequences) {
            // The second move undoes the first, so a node ends each round where it began, while
            // the plain variant drifts 10 units per round. The nullptr ends the argument list.
            move = engine::Sequence::create(move, engine::CallFunc::create([] {}),
                                            engine::MoveBy::create(1.0f, engine::Vec2(-10, 0)), nullptr);
        }
        s->runAction(engine::RepeatForever::create(move));
    }
    return scene;
}

void run(benchmark::State& state, bool sequences) {
    engine::headless::Runner runner;
    buildScene(sequences);
    runner.step();  // the scene enters
    for (auto _ : state) runner.step();
    // Reported as time per node per frame.
    state.counters["per_node_frame"] = benchmark::Counter(
        kNodes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine::Director::getInstance()->reset();
}

void BM_FrameMoveBy(benchmark::State& state) {
    run(state, false);
}
void BM_FrameSequence(benchmark::State& state) {
    run(state, true);
}

}  // namespace

BENCHMARK(BM_FrameMoveBy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameSequence)->Unit(benchmark::kMicrosecond);
