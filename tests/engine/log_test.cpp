/*
 * Checks that log lines are formatted, filtered by level and handed to a replaceable sink, and
 * that level names are parsed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"

TEST(Log, FormatsArgumentsAndHonoursLevel) {
    std::vector<std::string> lines;
    // Each view is copied into a string, since the checks read the text after the call that
    // produced it has returned.
    engine::setLogSink([&](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
    engine::setLogLevel(engine::LogLevel::Info);
    engine::log("---%s---", "MainScene::onEnter");
    engine::logf(engine::LogLevel::Debug, "hidden %d", 1);
    // Outside text goes in as an argument and comes out as it stands.
    engine::log("%s", "100%s %n");
    engine::setLogSink({});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "---MainScene::onEnter---");
    EXPECT_EQ(lines[1], "100%s %n");
}

TEST(Log, ParsesLevelNames) {
    engine::LogLevel l{};
    EXPECT_TRUE(engine::parseLogLevel("warning", &l));
    EXPECT_EQ(l, engine::LogLevel::Warning);
    EXPECT_FALSE(engine::parseLogLevel("loud", &l));
}
