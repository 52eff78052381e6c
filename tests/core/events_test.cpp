#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events_dispatcher.h"

namespace {

struct Point {
    float x;
    float y;
};
enum class UfoActionCode { Take = 0, Give = 2 };

EventsDispatcher* events() {
    EventsDispatcher* d = EventsDispatcher::GetSingleton();
    d->Init();
    return d;
}

// Records what it receives into a shared log.
struct Listener {
    std::vector<std::string>* log;
    std::string name;

    void onNone() { log->push_back(name); }
    void onBool(bool b) { log->push_back(name + ":" + (b ? "true" : "false")); }
    void onInt(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void onFloat(float v) { log->push_back(name + ":" + std::to_string(v)); }
    void onTwoFloats(float x, float y) {
        log->push_back(name + ":" + std::to_string(x) + "," + std::to_string(y));
    }
    void onIntPoint(int v, Point p) {
        log->push_back(name + ":" + std::to_string(v) + "@" + std::to_string(p.x) + "," +
                       std::to_string(p.y));
    }
    void onPointInt(Point p, int code) {
        log->push_back(name + ":" + std::to_string(p.x) + "#" + std::to_string(code));
    }
    void onFive(int a, int b, int c, int d, int e) {
        log->push_back(name + ":" + std::to_string(a + b * 10 + c * 100 + d * 1000 + e * 10000));
    }
    void onLoading(int type, int total, int done, const char* text) {
        log->push_back(name + ":" + std::to_string(type) + "/" + std::to_string(total) + "/" +
                       std::to_string(done) + "/" + text);
    }
    void onSeven(int a, int b, int c, int d, int e, int f, int g) {
        log->push_back(name + ":" + std::to_string(a + b + c + d + e + f + g));
    }
    int onReturns(int v) {
        log->push_back(name + ":ret" + std::to_string(v));
        return v;
    }
};

template <class F>
bool regist(unsigned id, Listener* l, F fn) {
    CallbackItem* item = CallBackItemMaker(l, fn);
    if (!events()->RegisterEventProc(id, item)) {
        ReleaseCallBackItem(item);
        return false;
    }
    return true;
}

}  // namespace

TEST(EventQueue, PushWithoutHandlerQueuesNothing) {
    EventsDispatcher* d = events();
    int freeParams = ObjectPool<ParamItem>::GetSingleton()->freeCount();
    int freeEvents = ObjectPool<EventItem>::GetSingleton()->freeCount();
    EXPECT_FALSE(d->PushEvent(GameEvent::HeroDead));
    EXPECT_FALSE(d->PushEvent(GameEvent::HeroHealthPercent, 50));
    EXPECT_EQ(d->queuedCount(), 0);
    EXPECT_EQ(ObjectPool<ParamItem>::GetSingleton()->freeCount(), freeParams);
    EXPECT_EQ(ObjectPool<EventItem>::GetSingleton()->freeCount(), freeEvents);
}

TEST(EventQueue, TypedParametersArriveUnpacked) {
    std::vector<std::string> log;
    Listener l{&log, "L"};
    ASSERT_TRUE(regist(100, &l, &Listener::onNone));
    ASSERT_TRUE(regist(101, &l, &Listener::onBool));
    ASSERT_TRUE(regist(102, &l, &Listener::onInt));
    ASSERT_TRUE(regist(103, &l, &Listener::onFloat));
    ASSERT_TRUE(regist(104, &l, &Listener::onTwoFloats));
    ASSERT_TRUE(regist(105, &l, &Listener::onIntPoint));
    ASSERT_TRUE(regist(106, &l, &Listener::onPointInt));
    ASSERT_TRUE(regist(107, &l, &Listener::onFive));
    ASSERT_TRUE(regist(108, &l, &Listener::onLoading));
    ASSERT_TRUE(regist(109, &l, &Listener::onReturns));

    EventsDispatcher* d = events();
    EXPECT_TRUE(d->PushEvent(100));
    EXPECT_TRUE(d->PushEvent(101, true));
    EXPECT_TRUE(d->PushEvent(102, -7));
    EXPECT_TRUE(d->PushEvent(103, 2.5f));
    EXPECT_TRUE(d->PushEvent(104, 1.5f, -3.0f));
    EXPECT_TRUE(d->PushEvent(105, 40, Point{12.0f, 34.0f}));
    EXPECT_TRUE(d->PushEvent(106, Point{5.0f, 6.0f}, UfoActionCode::Give));
    EXPECT_TRUE(d->PushEvent(107, 1, 2, 3, 4, 5));
    EXPECT_TRUE(d->PushEvent(108, 1, 10, 3, "loading..."));
    EXPECT_TRUE(d->PushEvent(109, 4));
    EXPECT_EQ(d->queuedCount(), 10);
    EXPECT_TRUE(log.empty());  // nothing before the next step

    d->ProcessAllEvents(16);
    std::vector<std::string> want = {"L",
                                     "L:true",
                                     "L:-7",
                                     "L:" + std::to_string(2.5f),
                                     "L:" + std::to_string(1.5f) + "," + std::to_string(-3.0f),
                                     "L:40@" + std::to_string(12.0f) + "," + std::to_string(34.0f),
                                     "L:" + std::to_string(5.0f) + "#2",
                                     "L:54321",
                                     "L:1/10/3/loading...",
                                     "L:ret4"};
    EXPECT_EQ(log, want);
    EXPECT_EQ(d->queuedCount(), 0);
    d->UnregisterEventProc(&l);
}

TEST(EventQueue, NumbersOfOtherTypesKeepTheirMeaning) {
    std::vector<std::string> log;
    Listener l{&log, "L"};
    ASSERT_TRUE(regist(103, &l, &Listener::onFloat));
    ASSERT_TRUE(regist(102, &l, &Listener::onInt));
    EventsDispatcher* d = events();
    d->PushEvent(103, 0.75);       // a double arrives as a float
    d->PushEvent(102, 9u);         // an unsigned as its value
    d->PushEvent(102, (short)-3);  // a short as an int
    d->ProcessAllEvents(16);
    EXPECT_EQ(log, (std::vector<std::string>{"L:" + std::to_string(0.75f), "L:9", "L:-3"}));
}

TEST(EventQueue, MissingParametersReadAsNil) {
    std::vector<std::string> log;
    Listener l{&log, "L"};
    ASSERT_TRUE(regist(110, &l, &Listener::onLoading));
    ASSERT_TRUE(regist(110, &l, &Listener::onIntPoint));
    ASSERT_TRUE(regist(110, &l, &Listener::onBool));
    EventsDispatcher* d = events();
    d->PushEvent(110);
    d->ProcessAllEvents(16);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "L:0/0/0/", "L:0@" + std::to_string(0.0f) + "," + std::to_string(0.0f), "L:false"}));
    const ParamItem& nil = *ParamItem::GetNil();
    EXPECT_EQ((int)nil, 0);
    EXPECT_EQ((float)nil, 0.0f);
    EXPECT_FALSE((bool)nil);
    EXPECT_STREQ((const char*)nil, "");
}

TEST(EventQueue, SevenParametersAtMostAndLongTextsCut) {
    std::vector<std::string> log;
    Listener l{&log, "L"};
    ASSERT_TRUE(regist(111, &l, &Listener::onSeven));
    EventsDispatcher* d = events();
    int freeParams = ObjectPool<ParamItem>::GetSingleton()->freeCount();
    ASSERT_TRUE(d->PushEvent(111, 1, 2, 3, 4, 5, 6, 7, 100, 1000));
    EXPECT_EQ(d->lastQueued()->count, 7);
    d->ProcessAllEvents(16);
    EXPECT_EQ(log, (std::vector<std::string>{"L:28"}));
    EXPECT_EQ(ObjectPool<ParamItem>::GetSingleton()->freeCount(), freeParams);

    ParamItem* p = ParamItemConstructor::GetSingleton()->Construct(std::string(100, 'x'));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string((const char*)*p), std::string(63, 'x'));
    ParamItemConstructor::GetSingleton()->ReleaseItem(p);

    struct Big {
        char bytes[65];
    };
    EXPECT_EQ(ParamItemConstructor::GetSingleton()->Construct(Big{}), nullptr);
}

TEST(EventQueue, DebugInfoTagsTheLastQueuedEvent) {
    std::vector<std::string> log;
    Listener l{&log, "L"};
    ASSERT_TRUE(regist(112, &l, &Listener::onNone));
    EventsDispatcher* d = events();
    d->SetDebugInfo("empty.cpp", 1);  // empty queue: nothing to tag
    ASSERT_TRUE(d->PushEvent(112));
    d->SetDebugInfo("first.cpp", 10);
    ASSERT_TRUE(d->PushEvent(112));
    std::string longName(200, 'f');
    d->SetDebugInfo(longName.c_str(), 20);
    EXPECT_FALSE(d->PushEvent(113));
    d->SetDebugInfo("dropped.cpp", 30);  // would tag the last queued one, as senders know
    const EventItem* last = d->lastQueued();
    EXPECT_STREQ(last->file, "dropped.cpp");
    EXPECT_EQ(last->line, 30);
    d->SetDebugInfo(longName.c_str(), 20);
    EXPECT_EQ(std::string(last->file), std::string(127, 'f'));
    d->ProcessAllEvents(16);
}

TEST(EventQueue, DeliveredInPushOrderAndPushesFromHandlersJoinTheStep) {
    std::vector<std::string> log;
    struct Chain {
        std::vector<std::string>* log;
        void onA(int v) {
            log->push_back("A" + std::to_string(v));
            if (v == 1) EventsDispatcher::GetSingleton()->PushEvent(201, 9);
        }
        void onB(int v) { log->push_back("B" + std::to_string(v)); }
    } chain{&log};
    EventsDispatcher* d = events();
    ASSERT_TRUE(d->RegisterEventProc(200, CallBackItemMaker(&chain, &Chain::onA)));
    ASSERT_TRUE(d->RegisterEventProc(201, CallBackItemMaker(&chain, &Chain::onB)));
    d->PushEvent(200, 1);
    d->PushEvent(201, 2);
    d->PushEvent(200, 3);
    d->ProcessAllEvents(16);
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "B2", "A3", "B9"}));
    EXPECT_EQ(d->queuedCount(), 0);
}

TEST(EventQueue, RecordsGoBackToTheirPoolsAfterAStep) {
    std::vector<std::string> log;
    Listener l{&log, "L"};
    ASSERT_TRUE(regist(120, &l, &Listener::onLoading));
    EventsDispatcher* d = events();
    ObjectPool<ParamItem>* params = ObjectPool<ParamItem>::GetSingleton();
    ObjectPool<EventItem>* items = ObjectPool<EventItem>::GetSingleton();
    int freeParams = params->freeCount();
    int freeEvents = items->freeCount();
    for (int i = 0; i < 300; ++i) d->PushEvent(120, i, 2, 3, "x");
    EXPECT_LT(items->freeCount(), freeEvents);
    d->ProcessAllEvents(16);
    EXPECT_EQ(log.size(), 300u);
    // The pools grew to hold 300 events at once and keep that size; all is free again.
    EXPECT_EQ(items->freeCount(), 3 * 128);
    EXPECT_EQ(params->freeCount(), 10 * 128);
    (void)freeParams;
    // A second round reuses the records without growing further.
    for (int i = 0; i < 300; ++i) d->PushEvent(120, i, 2, 3, "x");
    d->ProcessAllEvents(16);
    EXPECT_EQ(items->freeCount(), 3 * 128);
    EXPECT_EQ(params->freeCount(), 10 * 128);
}

TEST(EventHandlers, UnregisterRemovesEveryHandlerOfTheObject) {
    std::vector<std::string> log;
    Listener a{&log, "A"};
    Listener other{&log, "O"};
    EventsDispatcher* d = events();
    ASSERT_TRUE(regist(6, &a, &Listener::onBool));
    ASSERT_TRUE(regist(7, &a, &Listener::onBool));
    ASSERT_TRUE(regist(6, &other, &Listener::onBool));
    ASSERT_TRUE(regist(7, &a, &Listener::onBool));  // twice in a row for one id

    EXPECT_TRUE(d->UnregisterEventProc(&a));
    EXPECT_FALSE(d->UnregisterEventProc(&a));  // nothing left: false
    EXPECT_TRUE(d->hasHandlers(6));
    EXPECT_FALSE(d->hasHandlers(7));  // a was the only handler of 7
    EXPECT_FALSE(d->PushEvent(7, true));
    EXPECT_TRUE(d->PushEvent(6, true));
    d->ProcessAllEvents(16);
    EXPECT_EQ(log, (std::vector<std::string>{"O:true"}));
}

TEST(EventHandlers, UnregisterOneIdKeepsTheObjectsOtherHandlers) {
    std::vector<std::string> log;
    Listener a{&log, "A"};
    Listener other{&log, "O"};
    EventsDispatcher* d = events();
    ASSERT_TRUE(regist(6, &a, &Listener::onBool));
    ASSERT_TRUE(regist(7, &a, &Listener::onBool));
    ASSERT_TRUE(regist(7, &other, &Listener::onBool));

    EXPECT_TRUE(d->UnregisterEventProc(&a, 7));
    EXPECT_FALSE(d->UnregisterEventProc(&a, 7));  // nothing of a left under 7
    EXPECT_FALSE(d->UnregisterEventProc(&a, 8));  // never registered
    EXPECT_TRUE(d->PushEvent(6, true));
    EXPECT_TRUE(d->PushEvent(7, false));
    d->ProcessAllEvents(16);
    EXPECT_EQ(log, (std::vector<std::string>{"A:true", "O:false"}));
    EXPECT_TRUE(d->UnregisterEventProc(&a));
    EXPECT_TRUE(d->UnregisterEventProc(&other));
    EXPECT_FALSE(d->hasHandlers(7));
}

TEST(EventHandlers, SameObjectAndFunctionTwiceIsCalledTwice) {
    std::vector<std::string> log;
    Listener a{&log, "A"};
    ASSERT_TRUE(regist(8, &a, &Listener::onInt));
    ASSERT_TRUE(regist(8, &a, &Listener::onInt));
    events()->PushEvent(8, 6);
    events()->ProcessAllEvents(16);
    EXPECT_EQ(log, (std::vector<std::string>{"A:6", "A:6"}));
}

namespace {

// A handler that does something to the dispatcher when called.
struct Actor {
    std::vector<std::string>* log;
    std::string name;
    std::function<void()> action;
    void on() {
        log->push_back(name);
        if (action) action();
    }
};

void registerActor(unsigned id, Actor* a) {
    ASSERT_TRUE(EventsDispatcher::GetSingleton()->RegisterEventProc(id, CallBackItemMaker(a, &Actor::on)));
}

}  // namespace

TEST(EventHandlers, ChangesDuringDelivery) {
    struct Case {
        const char* what;
        // Builds handlers A, B, C for event 300 and returns what to expect.
        std::function<std::vector<std::string>(Actor&, Actor&, Actor&, Actor&)> setUp;
    };
    const Case cases[] = {
        {"B removes A (already called): C still called",
         [](Actor& a, Actor& b, Actor&, Actor&) {
             b.action = [&a] { EventsDispatcher::GetSingleton()->UnregisterEventProc(&a); };
             return std::vector<std::string>{"A", "B", "C"};
         }},
        {"A removes C before its turn: C not called",
         [](Actor& a, Actor&, Actor& c, Actor&) {
             a.action = [&c] { EventsDispatcher::GetSingleton()->UnregisterEventProc(&c); };
             return std::vector<std::string>{"A", "B"};
         }},
        {"B removes itself: C still called",
         [](Actor&, Actor& b, Actor&, Actor&) {
             b.action = [&b] { EventsDispatcher::GetSingleton()->UnregisterEventProc(&b); };
             return std::vector<std::string>{"A", "B", "C"};
         }},
        {"A registers N for the same event: N called in this delivery",
         [](Actor& a, Actor&, Actor&, Actor& n) {
             a.action = [&a, &n] {
                 a.action = nullptr;
                 registerActor(300, &n);
             };
             return std::vector<std::string>{"A", "B", "C", "N"};
         }},
        {"A removes everyone: the event reaches nobody else",
         [](Actor& a, Actor& b, Actor& c, Actor&) {
             a.action = [&a, &b, &c] {
                 for (Actor* x : {&a, &b, &c}) EventsDispatcher::GetSingleton()->UnregisterEventProc(x);
             };
             return std::vector<std::string>{"A"};
         }},
        {"A removes everyone and registers N again: the old walk ends, N waits for the next event",
         [](Actor& a, Actor& b, Actor& c, Actor& n) {
             a.action = [&a, &b, &c, &n] {
                 for (Actor* x : {&a, &b, &c}) EventsDispatcher::GetSingleton()->UnregisterEventProc(x);
                 registerActor(300, &n);
             };
             return std::vector<std::string>{"A"};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        Actor a{&log, "A", nullptr}, b{&log, "B", nullptr}, cc{&log, "C", nullptr}, n{&log, "N", nullptr};
        registerActor(300, &a);
        registerActor(300, &b);
        registerActor(300, &cc);
        std::vector<std::string> want = c.setUp(a, b, cc, n);
        EventsDispatcher* d = events();
        ASSERT_TRUE(d->PushEvent(300));
        d->ProcessAllEvents(16);
        EXPECT_EQ(log, want);
        for (Actor* x : {&a, &b, &cc, &n}) d->UnregisterEventProc(x);
        EXPECT_FALSE(d->hasHandlers(300));
    }
}

TEST(EventHandlers, RemovalDuringDeliveryKeepsTheOthersInOrderForLaterEvents) {
    std::vector<std::string> log;
    Actor a{&log, "A", nullptr}, b{&log, "B", nullptr}, c{&log, "C", nullptr};
    registerActor(301, &a);
    registerActor(301, &b);
    registerActor(301, &c);
    b.action = [&] {
        EventsDispatcher::GetSingleton()->UnregisterEventProc(&a);
        b.action = nullptr;
    };
    EventsDispatcher* d = events();
    d->PushEvent(301);
    d->PushEvent(301);  // queued before the removal, delivered after it
    d->ProcessAllEvents(16);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C", "B", "C"}));
}

TEST(EventHandlers, EventWhoseHandlersLeftBeforeDeliveryReachesNobodyElse) {
    std::vector<std::string> log;
    Actor a{&log, "A", nullptr}, other{&log, "X", nullptr};
    registerActor(302, &a);
    EventsDispatcher* d = events();
    ASSERT_TRUE(d->PushEvent(302));
    d->UnregisterEventProc(&a);
    registerActor(303, &other);  // may reuse the handle record of 302
    d->ProcessAllEvents(16);
    EXPECT_TRUE(log.empty());
}

TEST(EventHandlers, NullItemIsRefused) {
    EXPECT_FALSE(events()->RegisterEventProc(400, nullptr));
    EXPECT_FALSE(events()->hasHandlers(400));
}

TEST(EventHandlers, DisabledItemIsSkipped) {
    std::vector<std::string> log;
    Listener a{&log, "A"};
    CallbackItem* item = CallBackItemMaker(&a, &Listener::onNone);
    ASSERT_TRUE(events()->RegisterEventProc(401, item));
    item->disabled = true;
    events()->PushEvent(401);
    events()->ProcessAllEvents(16);
    EXPECT_TRUE(log.empty());
}

TEST(ObjectPool, GrowsByChunksAndReusesLastReturnedFirst) {
    ObjectPool<long> pool;
    ASSERT_TRUE(pool.Init(128, true, true));
    ASSERT_TRUE(pool.Init(4, false, false));  // second Init keeps the first settings
    EXPECT_EQ(pool.chunkSize(), 128);
    std::vector<long*> taken;
    for (int i = 0; i < 128; ++i) taken.push_back(pool.GetObject());
    EXPECT_EQ(pool.chunkCount(), 1);
    EXPECT_EQ(pool.freeCount(), 0);
    for (int i = 1; i < 128; ++i)
        EXPECT_EQ(taken[i], taken[i - 1] + 2 + 1) << "index order";  // header + object
    taken.push_back(pool.GetObject());                               // the 129th builds a second chunk
    EXPECT_EQ(pool.chunkCount(), 2);
    EXPECT_EQ(pool.freeCount(), 127);
    for (long*& p : taken) {
        pool.ReleaseObject(p);
        EXPECT_EQ(p, nullptr);
    }
    EXPECT_EQ(pool.chunkCount(), 2);
    EXPECT_EQ(pool.freeCount(), 256);

    long* x = pool.GetObject();
    *x = 77;
    long* keep = x;
    pool.ReleaseObject(x);
    long* y = pool.GetObject();
    EXPECT_EQ(y, keep);
    EXPECT_EQ(*y, 77);  // a reused record keeps its content
    pool.ReleaseObject(y);
}

TEST(ObjectPool, WithoutGrowthRunsOutAndIgnoresForeignPointers) {
    ObjectPool<int> pool;
    EXPECT_EQ(pool.GetObject(), nullptr);  // not initialised
    ASSERT_TRUE(pool.Init(2, false, false));
    int* a = pool.GetObject();
    int* b = pool.GetObject();
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(pool.GetObject(), nullptr);
    int* none = nullptr;
    pool.ReleaseObject(none);
    pool.ReleaseObject(a);
    pool.ReleaseObject(b);
    EXPECT_EQ(pool.freeCount(), 2);
}

TEST(ObjectPool, ChunksOfOneAreGivenBackWhenPlentyIsFree) {
    ObjectPool<int> pool;
    ASSERT_TRUE(pool.Init(1, true, false));
    std::vector<int*> taken;
    for (int i = 0; i < 5; ++i) taken.push_back(pool.GetObject());
    EXPECT_EQ(pool.chunkCount(), 5);
    for (int*& p : taken) pool.ReleaseObject(p);
    // A chunk of one is destroyed when the pool's free count passes twice the chunk size.
    EXPECT_EQ(pool.freeCount(), 2);
    EXPECT_EQ(pool.chunkCount(), 2);
}

TEST(ObjectPool, NodeStoreExhaustedGivesNull) {
    AddressSlot store(3);
    EXPECT_NE(store.GetObject(), nullptr);
    EXPECT_NE(store.GetObject(), nullptr);
    AddressSlot::Node* last = store.GetObject();
    EXPECT_NE(last, nullptr);
    EXPECT_EQ(store.GetObject(), nullptr);
    AddressSlot::Node foreign;
    store.ReleaseObject(&foreign);
    EXPECT_EQ(store.freeCount(), 0);
    store.ReleaseObject(last);
    EXPECT_EQ(store.freeCount(), 1);
    EXPECT_EQ(store.GetObject(), last);
}

TEST(SimpleList, IteratesBothWaysAndErases) {
    SimpleList<int> list(32);
    for (int i = 1; i <= 40; ++i) ASSERT_TRUE(list.push_back(i));
    int expect = 1;
    for (auto it = list.begin(); it != list.end(); ++it) EXPECT_EQ(*it, expect++);
    expect = 40;
    for (auto it = list.rbegin(); it != list.rend(); ++it) EXPECT_EQ(*it, expect--);
    auto it = list.begin();
    while (it != list.end()) {
        if (*it % 2 == 0) {
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    EXPECT_EQ(list.size(), 20);
    EXPECT_EQ(list.erase(list.end()), SimpleList<int>::iterator());  // a sentinel is not erased
    EXPECT_EQ(list.size(), 20);
}
