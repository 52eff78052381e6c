// What the UI layer costs: building a window from its layout text, cloning a
// list card, and a tap finding its widget among many.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widget.h"

namespace {

// A root with `cards` cards, each a picture with a title, a count and two buttons.
std::string shopLikeLayout(int cards) {
    std::string s = R"({"root": {"type": "Layout", "size": [1280, 720], "children": [)";
    for (int i = 0; i < cards; ++i) {
        if (i) s += ",";
        // Ten cards to a row, 120 apart across and 60 apart down: card 23 gets x = 20 + 3 * 120 =
        // 380 and y = 20 + 2 * 60 = 140.
        int x = 20 + (i % 10) * 120, y = 20 + (i / 10) * 60;
        s +=
            R"({"type": "ImageView", "name": "card", "image": "gui/icon/iconbg_blue.png", "size": [110, 50],)";
        // The added 55 and 25 are half the card's size of 110 by 50.
        s += R"("position": [)" + std::to_string(x + 55) + ", " + std::to_string(y + 25) +
             R"(], "touch": true,)";
        s += R"("children": [{"type": "TextBMFont", "name": "title", "text": "Gun"},)";
        s += R"({"type": "TextAtlas", "name": "count", "text": "120",)";
        s += R"("atlas": {"image": "gui/font/n.png", "itemWidth": 12, "itemHeight": 16}},)";
        s += R"({"type": "Button", "name": "bg1", "image": "gui/icon/iconbg_yellow.png"},)";
        s += R"({"type": "Button", "name": "bg2", "image": "gui/icon/iconbg_yellow.png"}]})";
    }
    return s + "]}}";
}

void BM_BuildLayout(benchmark::State& state) {
    engine::setLogLevel(engine::LogLevel::Off);
    std::string text = shopLikeLayout(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::ui::Widget* root = engine::ui::LayoutReader::loadFromText(text, "bench.json");
        benchmark::DoNotOptimize(root);
        // Drained inside the timed loop, so that autoreleased widgets do not pile up from pass to
        // pass; the cost of letting them go is part of the figure.
        engine::AutoreleasePool::instance().drain();
    }
    // Five widgets a card: the picture, the title, the count and the two buttons. The root is left
    // out, so 100 cards count as 500 items a pass.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 5);
}
BENCHMARK(BM_BuildLayout)->Arg(10)->Arg(100);

void BM_CloneCard(benchmark::State& state) {
    engine::setLogLevel(engine::LogLevel::Off);
    engine::ui::Widget* root = engine::ui::LayoutReader::loadFromText(shopLikeLayout(1), "bench.json");
    // The loop drains the autorelease pool, so the root needs a reference of its own; card is
    // found inside it and is used in every pass. The release() after the loop pairs with this.
    root->retain();
    engine::ui::Widget* card = engine::ui::findWidget(root, "card");
    for (auto _ : state) {
        benchmark::DoNotOptimize(card->clone());
        engine::AutoreleasePool::instance().drain();
    }
    root->release();
}
BENCHMARK(BM_CloneCard);

// A tap through the real dispatcher with 200 touchable cards on screen.
void BM_TapAmongCards(benchmark::State& state) {
    engine::setLogLevel(engine::LogLevel::Off);
    engine::headless::Runner runner;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    runner.step();
    engine::ui::Widget* root = engine::ui::LayoutReader::loadFromText(shopLikeLayout(200), "bench.json");
    scene->addChild(root);
    runner.step();
    for (auto _ : state) {
        // The point is the position of the first card: x = 20 + 55 and y = 20 + 25.
        benchmark::DoNotOptimize(runner.tap(engine::Vec2(75, 45)));
    }
    // The director is shared by the whole process, so it is reset here rather than keeping this
    // scene for whatever runs next.
    engine::Director::getInstance()->reset();
}
BENCHMARK(BM_TapAmongCards);

}  // namespace
