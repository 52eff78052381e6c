/*
 * Drives the event centre through its singleton: listeners are registered under an event name and
 * a target pointer, events are posted, and what the callbacks wrote is compared. A Window serves
 * as the target and appends a line to a shared log, so both the set of calls and their order can
 * be checked. The centre accepts nothing until init() has run, which is why the cases after the
 * first call it before registering.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_center.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"

namespace {

struct Window {
    std::vector<std::string>* log;
    std::string name;
    // The callback keeps this Window's address, so the Window must stay in place while events are
    // posted. With name "a", on("open") and a posted id of 22 the logged line is "a open 22".
    EventCenter::Callback on(const char* what) {
        return [this, what](engine::EventCustom* e) {
            log->push_back(name + " " + what + " " + std::to_string(EventCenter::windowIdOf(e)));
        };
    }
};

}  // namespace

TEST(EventCenter, NothingBeforeInit) {
    EventCenter* center = EventCenter::GetSingleton();
    std::vector<std::string> log;
    Window w{&log, "w"};
    center->addEventListener(EventCenter::kOpenWindow, &w, w.on("open"));
    EXPECT_EQ(center->targetCount(), 0u);
    center->postWindowEvent(EventCenter::kOpenWindow, 3);
    center->removeEventListener(&w, nullptr);
    EXPECT_TRUE(log.empty());
    // The engine's dispatcher is asked too, so a listener that got past the centre would still be
    // noticed.
    EXPECT_FALSE(
        engine::Director::getInstance()->getEventDispatcher()->hasEventListener(EventCenter::kOpenWindow));
}

TEST(EventCenter, OncePerTargetAndNameAndSynchronous) {
    EventCenter* center = EventCenter::GetSingleton();
    center->init();
    std::vector<std::string> log;
    Window a{&log, "a"}, b{&log, "b"};
    center->addEventListener(EventCenter::kOpenWindow, &a, a.on("open"));
    center->addEventListener(EventCenter::kOpenWindow, &a, a.on("again"));  // ignored, other callback too
    center->addEventListener(EventCenter::kCloseWindow, &a, a.on("close"));
    center->addEventListener(EventCenter::kOpenWindow, &b, b.on("open"));
    // Three registrations were accepted but a holds two of them, and the count is of targets.
    EXPECT_EQ(center->targetCount(), 2u);

    center->postWindowEvent(EventCenter::kOpenWindow, 22);
    EXPECT_EQ(log, (std::vector<std::string>{"a open 22", "b open 22"}));  // ran before post returned
    log.clear();
    // The window id travels as the pointer value itself: 14 cast to a pointer comes back from
    // windowIdOf as 14.
    center->postEvent(EventCenter::kCloseWindow, reinterpret_cast<void*>(static_cast<intptr_t>(14)));
    EXPECT_EQ(log, (std::vector<std::string>{"a close 14"}));
    log.clear();
    center->postWindowEvent("SOMETHING_ELSE", 1);
    EXPECT_TRUE(log.empty());

    // By name: only that listener goes, the record stays.
    center->removeEventListener(&a, EventCenter::kCloseWindow);
    center->postWindowEvent(EventCenter::kCloseWindow, 14);
    center->postWindowEvent(EventCenter::kOpenWindow, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"a open 5", "b open 5"}));
    EXPECT_EQ(center->targetCount(), 2u);
}

TEST(EventCenter, RemovalByTargetDropsEverythingAndAFreshRecordFollows) {
    EventCenter* center = EventCenter::GetSingleton();
    center->init();
    std::vector<std::string> log;
    Window a{&log, "a"};
    center->addEventListener(EventCenter::kOpenWindow, &a, a.on("open"));
    center->addEventListener(EventCenter::kCloseWindow, &a, a.on("close"));
    center->removeEventListener(&a, nullptr);
    EXPECT_EQ(center->targetCount(), 0u);
    center->postWindowEvent(EventCenter::kOpenWindow, 1);
    center->postWindowEvent(EventCenter::kCloseWindow, 1);
    EXPECT_TRUE(log.empty());
    center->removeEventListener(&a, nullptr);  // no record: nothing

    // The same pointer may register again after its removal, and only the new callback answers.
    center->addEventListener(EventCenter::kOpenWindow, &a, a.on("new"));
    EXPECT_EQ(center->targetCount(), 1u);
    center->postWindowEvent(EventCenter::kOpenWindow, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a new 2"}));
}

TEST(EventCenter, WindowIdCallbackAndRemovalFromInsideAListener) {
    EventCenter* center = EventCenter::GetSingleton();
    center->init();
    std::vector<int> got;
    // The target is only a key, so the address of a plain int will do.
    int self = 0;
    center->addEventListener(EventCenter::kCloseWindow, &self, EventCenter::WindowCallback([&](int id) {
                                 got.push_back(id);
                                 // The listener drops its own record while its event is being
                                 // delivered: 7 arrives, 8 finds nobody.
                                 EventCenter::GetSingleton()->removeEventListener(&self, nullptr);
                             }));
    center->postWindowEvent(EventCenter::kCloseWindow, 7);
    center->postWindowEvent(EventCenter::kCloseWindow, 8);
    EXPECT_EQ(got, (std::vector<int>{7}));
    EXPECT_EQ(center->targetCount(), 0u);
}
