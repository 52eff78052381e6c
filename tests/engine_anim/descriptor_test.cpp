/*
 * Feeds JSON text to the skeleton descriptor parser and checks the data it builds, the defaults it
 * fills in and the messages it gives on refusal. The parser returns a null result on failure and
 * writes the reason, starting with the file name, to the error string passed in. No files are
 * read: the name argument serves only to label messages. Unknown keys are not failures and go to
 * the log, so the test for them swaps in its own sink.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/base/log.h"

using engine::anim::parseSkeletonDescriptor;

namespace {

// ReadsEveryField depends on details of this text: the events stand out of frame order, the first
// gun key leaves out x and display, the second leaves out y, and gun lists no displays.
const char* kGood = R"({
  // comments are allowed
  "format": "zavel-armature", "version": 1, "name": "hero1",
  "size": [120, 180], "anchor": [0.5, 0.1], "fps": 30,
  "bones": [
    {"name": "body", "displays": ["a.png", "b.png"], "display": 1},
    {"name": "gun", "parent": "body", "x": 30, "y": 90, "z": 2}
  ],
  "movements": [
    {"name": "idle1", "frames": 24, "loop": true},
    {"name": "atk1", "frames": 18, "blend": 2,
     "events": [{"frame": 9, "name": "late"}, {"frame": 3, "name": "fire", "bone": "gun"}],
     "tracks": {"gun": [{"frame": 0, "rotation": 10}, {"frame": 6, "x": 26, "display": -1}]}}
  ]
})";

// The argument is pasted inside the movements array, so it may hold several objects separated by
// commas. The only bone is "body", which makes any other bone name in an event or a track unknown.
std::string withMovement(const std::string& movement) {
    return std::string(R"({"format": "zavel-armature", "version": 1, "name": "m", "size": [10, 10],
      "bones": [{"name": "body"}], "movements": [)") +
           movement + "]}";
}

}  // namespace

TEST(SkeletonDescriptor, ReadsEveryField) {
    std::string error;
    auto d = parseSkeletonDescriptor(kGood, "hero1.json", &error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->name, "hero1");
    EXPECT_FLOAT_EQ(d->width, 120);
    EXPECT_FLOAT_EQ(d->height, 180);
    EXPECT_FLOAT_EQ(d->anchorY, 0.1f);
    EXPECT_FLOAT_EQ(d->fps, 30);
    ASSERT_EQ(d->bones.size(), 2u);
    EXPECT_EQ(d->bones[0].display, 1);
    // The descriptor names the parent as "body", and the parser stores its index, 0.
    EXPECT_EQ(d->bones[1].parent, 0);
    EXPECT_EQ(d->bones[1].display, -1);  // no displays: none shown
    EXPECT_EQ(d->bones[1].z, 2);
    const auto* atk = d->findMovement("atk1");
    ASSERT_TRUE(atk);
    EXPECT_EQ(atk->frames, 18);
    EXPECT_FALSE(atk->loop);
    EXPECT_EQ(atk->blend, 2);
    ASSERT_EQ(atk->events.size(), 2u);
    EXPECT_EQ(atk->events[0].name, "fire");  // sorted by frame
    EXPECT_EQ(atk->events[0].bone, "gun");
    ASSERT_EQ(atk->tracks.size(), 1u);
    const auto& keys = atk->tracks[0].keys;
    ASSERT_EQ(keys.size(), 2u);
    // Fields a key leaves out take the bone's rest pose.
    EXPECT_FLOAT_EQ(keys[0].x, 30);
    EXPECT_FLOAT_EQ(keys[0].rotation, 10);
    EXPECT_FLOAT_EQ(keys[1].x, 26);
    EXPECT_FLOAT_EQ(keys[1].y, 90);
    // Two negative values must stay apart: -2 marks a key that says nothing about the display,
    // while -1 is an explicit order to show none.
    EXPECT_EQ(keys[0].display, -2);
    EXPECT_EQ(keys[1].display, -1);
    EXPECT_TRUE(d->findMovement("idle1")->loop);
    // Names are matched whole, so "idle" does not find "idle1".
    EXPECT_EQ(d->findMovement("idle"), nullptr);
}

TEST(SkeletonDescriptor, DefaultsAndEmptyMovements) {
    auto d = parseSkeletonDescriptor(
        R"({"format":"zavel-armature","version":1,"name":"x","size":[0,0],"movements":[]})", "x.json");
    // A size of 0 by 0 and an empty movements list are accepted, and a missing bones key gives an
    // empty list. Compare the cases below, where a negative size or a missing movements key is
    // refused.
    ASSERT_TRUE(d);
    EXPECT_FLOAT_EQ(d->fps, 24);
    EXPECT_FLOAT_EQ(d->anchorX, 0.5f);
    EXPECT_FLOAT_EQ(d->anchorY, 0.0f);
    EXPECT_TRUE(d->bones.empty());
}

TEST(SkeletonDescriptor, RejectsBrokenFilesNamingThePlace) {
    // The place is the text expected between the file name and the next colon of the message: a
    // path to the value, or a phrase when the text as a whole is at fault.
    struct Case {
        std::string text;
        std::string place;
    };
    // Some limits the cases rest on: a movement of 2 frames has frames 0 and 1, so an event at 2
    // is outside it; key frames must rise, so 2 after 2 fails; a parent has to be listed before
    // its child; one display allows only index 0 as a picture, so 1 fails. In the raw string
    // "tab\there" the backslash reaches the JSON parser, which turns it into a real tab, and the
    // name is refused. 1e40 is valid JSON but beyond the range of a float, about 3.4e38.
    const std::vector<Case> cases = {
        {"", "not valid JSON"},
        {"{\"format\": ", "not valid JSON"},
        {"[1, 2]", "top level"},
        {R"({"format":"other","version":1,"name":"x","size":[1,1],"movements":[]})", "format"},
        {R"({"format":"zavel-armature","version":2,"name":"x","size":[1,1],"movements":[]})", "version"},
        {R"({"format":"zavel-armature","version":1,"name":"","size":[1,1],"movements":[]})", "name"},
        {R"({"format":"zavel-armature","version":1,"name":"x","size":[1],"movements":[]})", "size"},
        {R"({"format":"zavel-armature","version":1,"name":"x","size":[1,-1],"movements":[]})", "size[1]"},
        {R"({"format":"zavel-armature","version":1,"name":"x","size":[1,1],"fps":0,"movements":[]})", "fps"},
        {R"({"format":"zavel-armature","version":1,"name":"x","size":[1,1],"fps":1000,"movements":[]})",
         "fps"},
        {R"({"format":"zavel-armature","version":1,"name":"x","size":[1,1]})", "movements"},
        {R"({"format":"zavel-armature","version":1,"name":"x","size":[1,1],"movements":[],"movements":[]})",
         "not valid JSON"},  // duplicate keys
        {withMovement(R"({"name": "a", "frames": 0})"), "movements[0].frames"},
        {withMovement(R"({"name": "a", "frames": 1.5})"), "movements[0].frames"},
        {withMovement(R"({"name": "a", "frames": 100001})"), "movements[0].frames"},
        {withMovement(R"({"name": "a", "frames": 2}, {"name": "a", "frames": 2})"), "movements[1].name"},
        {withMovement(R"({"name": "a", "frames": 2, "loop": 1})"), "movements[0].loop"},
        {withMovement(R"({"name": "a", "frames": 2, "events": [{"frame": 2, "name": "e"}]})"),
         "movements[0].events[0].frame"},
        {withMovement(R"({"name": "a", "frames": 2, "events": [{"frame": 1, "name": "e", "bone": "no"}]})"),
         "movements[0].events[0].bone"},
        {withMovement(R"({"name": "a", "frames": 4, "tracks": {"no": [{"frame": 0}]}})"),
         "movements[0].tracks.no"},
        {withMovement(R"({"name": "a", "frames": 4, "tracks": {"body": [{"frame": 2}, {"frame": 2}]}})"),
         "movements[0].tracks.body[1].frame"},
        {withMovement(R"({"name": "a", "frames": 4, "tracks": {"body": []}})"), "movements[0].tracks.body"},
        {withMovement(R"({"name": "tab\there", "frames": 4})"), "movements[0].name"},
        {R"({"format":"zavel-armature","version":1,"name":"x","size":[1,1],"movements":[],
            "bones":[{"name":"a","parent":"b"},{"name":"b"}]})",
         "bones[0].parent"},
        {R"({"format":"zavel-armature","version":1,"name":"x","size":[1,1],"movements":[],
            "bones":[{"name":"a"},{"name":"a"}]})",
         "bones[1].name"},
        {R"({"format":"zavel-armature","version":1,"name":"x","size":[1,1],"movements":[],
            "bones":[{"name":"a","displays":["p.png"],"display":1}]})",
         "bones[0].display"},
        {R"({"format":"zavel-armature","version":1,"name":"x","size":[1e40,1],"movements":[]})", "size[0]"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto d = parseSkeletonDescriptor(c.text, "bad.json", &error);
        EXPECT_FALSE(d) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The closing colon makes the place exact: "size:" does not accept a message about
        // "size[1]:".
        EXPECT_EQ(error.rfind("bad.json: " + c.place + ":", 0), 0u)
            << "got: " << error << "\nfor: " << c.text;
    }
}

TEST(SkeletonDescriptor, WarnsOnceAboutUnknownKeysAndReadsOn) {
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it must be removed before that vector goes. It is
    // removed right after the parse because a failing ASSERT returns from the test early.
    engine::setLogSink([&](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
    const std::string text = withMovement(R"({"name": "a", "frames": 2, "colour": "red"},
                                             {"name": "b", "frames": 2, "colour": "blue"})");
    auto d = parseSkeletonDescriptor(text, "k.json");
    engine::setLogSink({});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->movements.size(), 2u);
    // Both movements carry the unknown key, yet there is one line: the warning is given once per
    // key name and not once per occurrence.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"colour\""), std::string::npos);
    EXPECT_NE(lines[0].find("k.json"), std::string::npos);
}

TEST(SkeletonDescriptor, DeepNestingIsRefusedNotOverflowed) {
    // These are 100000 opened and never closed arrays. A parser that recursed once per level
    // without a limit could run out of stack and take the whole test program down, so a plain
    // error that names the file is expected.
    std::string deep(100000, '[');
    std::string error;
    EXPECT_FALSE(parseSkeletonDescriptor(deep, "deep.json", &error));
    EXPECT_NE(error.find("deep.json"), std::string::npos);
}
