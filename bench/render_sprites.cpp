// Frame time of drawing 2,000 placeholder sprites: the draw list of the scene,
// and (in builds with the SDL backend) painting it with the software renderer
// into a 1280 x 720 off-screen surface.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/director/director.h"
#include "engine/headless/runner.h"
#include "engine/render/draw_list.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/art_catalog.h"
#include "engine/ui/texture_source.h"

#ifdef ZAVEL_HAVE_SDL
#include "engine/sdl/painter.h"
#endif

namespace {

using namespace engine;

constexpr int kSprites = 2000;

Scene* makeScene() {
    // One runner serves each call and is never deleted; the director is reset instead, so each
    // benchmark starts from a new scene.
    static headless::Runner* runner = new headless::Runner();
    Director::getInstance()->reset();
    ui::installTextureStore();
    Scene* scene = Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        // The names repeat every 40 sprites, so sprites 0 and 40 share one art entry, registered
        // again with the same 48 x 48 size.
        std::string art = "other/bench/unit_" + std::to_string(i % 40) + ".png";
        ui::ArtCatalog::instance().setEntry(art, 48, 48);
        Sprite* s = Sprite::create(art);
        s->setName("unit");
        // The multipliers scatter the sprites repeatably: sprite 100 lands at (3700 % 1280, 5300 %
        // 720) = (1140, 260).
        s->setPosition(static_cast<float>((i * 37) % 1280), static_cast<float>((i * 53) % 720));
        s->setRotation(static_cast<float>(i % 7 == 0 ? 30 : 0));
        // Neighbouring sprites get different z-orders, 0 to 4, so insertion order is not draw
        // order.
        scene->addChild(s, i % 5);
    }
    Director::getInstance()->runWithScene(scene);
    runner->step();
    return scene;
}

void BM_BuildDrawList(benchmark::State& state) {
    Scene* scene = makeScene();
    for (auto _ : state) {
        render::DrawList list = render::buildDrawList(scene, Size(1280, 720));
        benchmark::DoNotOptimize(list.items.data());
    }
    // Counts sprites rather than frames: 10 iterations report 20,000 items.
    state.SetItemsProcessed(state.iterations() * kSprites);
    Director::getInstance()->reset();
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMillisecond);

#ifdef ZAVEL_HAVE_SDL
void BM_SoftwareFrame(benchmark::State& state) {
    Scene* scene = makeScene();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    {
        // The inner scope destroys the painter before the renderer it was given.
        sdl::Painter painter(r);
        for (auto _ : state) {
            // Rebuilt on every pass, so the measured time covers building the list as well as
            // painting it.
            render::DrawList list = render::buildDrawList(scene, Size(1280, 720));
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
            painter.paint(list, SDL_Rect{0, 0, 1280, 720}, 1.0f);
            benchmark::DoNotOptimize(surface->pixels);
        }
    }
    // The software renderer draws into the surface, so it must go first.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    state.SetItemsProcessed(state.iterations() * kSprites);
    Director::getInstance()->reset();
}
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
