// Pushing and delivering numbered events with 1, 3 and 7 parameters.
#include <benchmark/benchmark.h>

#include "core/events_dispatcher.h"

namespace {

// Measures the dispatcher's push and delivery through handlers that add their arguments to a
// shared total. The delivery benchmarks call sink() first, which registers the handlers outside
// the timed loop, then push a batch and process it in each iteration. Event numbers 1, 3 and 7
// equal their handlers' parameter counts, so each push must pass arguments to match.
struct Sink {
    long total = 0;
    void one(int a) { total += a; }
    void three(int a, float b, int c) { total += a + (long)b + c; }
    void seven(int a, int b, int c, int d, int e, int f, int g) { total += a + b + c + d + e + f + g; }
};

Sink& sink() {
    // The static initialiser registers the handlers once, however often the benchmarks run. The
    // object is never deleted, so the pointer given to the dispatcher stays valid.
    static Sink* s = [] {
        Sink* made = new Sink();
        EventsDispatcher* d = EventsDispatcher::GetSingleton();
        d->Init();
        d->RegisterEventProc(1, CallBackItemMaker(made, &Sink::one));
        d->RegisterEventProc(3, CallBackItemMaker(made, &Sink::three));
        d->RegisterEventProc(7, CallBackItemMaker(made, &Sink::seven));
        return made;
    }();
    return *s;
}

constexpr int kBatch = 64;  // events per step, about what a busy battle tick pushes

void BM_PushDeliver1(benchmark::State& state) {
    sink();
    EventsDispatcher* d = EventsDispatcher::GetSingleton();
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) d->PushEvent(1, i);
        d->ProcessAllEvents(16);
    }
    benchmark::DoNotOptimize(sink().total);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PushDeliver1);

void BM_PushDeliver3(benchmark::State& state) {
    sink();
    EventsDispatcher* d = EventsDispatcher::GetSingleton();
    for (auto _ : state) {
        // The handler truncates 1.5 to 1, so each event adds i + 3.
        for (int i = 0; i < kBatch; ++i) d->PushEvent(3, i, 1.5f, 2);
        d->ProcessAllEvents(16);
    }
    benchmark::DoNotOptimize(sink().total);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PushDeliver3);

void BM_PushDeliver7(benchmark::State& state) {
    sink();
    EventsDispatcher* d = EventsDispatcher::GetSingleton();
    for (auto _ : state) {
        // The constants add 21 to each i, so 64 delivered events add 2016 + 1344 = 3360.
        for (int i = 0; i < kBatch; ++i) d->PushEvent(7, i, 1, 2, 3, 4, 5, 6);
        d->ProcessAllEvents(16);
    }
    benchmark::DoNotOptimize(sink().total);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PushDeliver7);

void BM_PushWithoutHandler(benchmark::State& state) {
    EventsDispatcher* d = EventsDispatcher::GetSingleton();
    // This benchmark does not call sink(), so it initialises the dispatcher itself and can run
    // alone.
    d->Init();
    for (auto _ : state) benchmark::DoNotOptimize(d->PushEvent(999, 1, 2, 3));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PushWithoutHandler);

}  // namespace
