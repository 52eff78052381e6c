#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/plist_dict.h"
#include "engine/platform/save_file.h"
#include "progression/save_file.h"
#include "support/temp_dir.h"

namespace {

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Clock::set(1766738400.0);
        engine::setLogSink([this](engine::LogLevel, std::string_view t) { logs.emplace_back(t); });
        forgetSaveWrites();
        path = dir / "data_test_0.dat";
    }
    void TearDown() override {
        flushSaves();
        engine::files::setSaveFaultHook({});
        engine::setLogSink({});
        engine::Clock::useSystem();
    }
    engine::plist::Dict good() const { return {{"a", "[1,2]\n"}, {"b", "{\"x\":1}\n"}}; }
    // The sections of the file on disk, without the generations the game writes beside them.
    static engine::plist::Dict sectionsOf(const std::string& file) {
        engine::plist::Dict dict = engine::plist::readDict(file);
        dict.erase("generation");
        return dict;
    }
    int logsMentioning(const std::string& text) const {
        int n = 0;
        for (const auto& l : logs) n += l.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    TempDir dir{"zavel_prog"};
    std::string path;
    std::vector<std::string> logs;
    const std::vector<std::string> keys = {"a", "b"};
};

TEST_F(SaveFileTest, MissingFileIsMissing) {
    engine::plist::Dict out{{"stale", "x"}};
    EXPECT_EQ(loadSaveFile(path, keys, out), SaveLoadResult::Missing);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(TempDir::listStartingWith(dir.path(), "data_test_0.dat.corrupt").empty());
}

TEST_F(SaveFileTest, CleanFileLoadsWithItsOtherKeys) {
    ASSERT_TRUE(writeSaveFile(path, {{"a", "null\n"}, {"b", "{}\n"}, {"other", "not json, not checked"}}));
    engine::plist::Dict out;
    SaveLoadInfo info;
    EXPECT_EQ(loadSaveFile(path, keys, out, &info), SaveLoadResult::Loaded);
    EXPECT_FALSE(info.fromBackup);
    EXPECT_EQ(out.at("a"), "null\n");
    EXPECT_EQ(out.at("b"), "{}\n");
    EXPECT_EQ(out.at("other"), "not json, not checked");
}

// Only the sections the file is read for must be texts: another key of any kind is left
// alone, as other keys always were.
TEST_F(SaveFileTest, AKeyNotReadMayHoldAnything) {
    std::string xml = engine::plist::toXml({{"a", "[1]\n"}, {"b", "{}\n"}, {"other", "REPLACED"}});
    std::string text = "<string>REPLACED</string>";
    TempDir::write(path, xml.replace(xml.find(text), text.size(), "<integer>7</integer>"));
    engine::plist::Dict out;
    EXPECT_EQ(loadSaveFile(path, keys, out), SaveLoadResult::Loaded);
    EXPECT_EQ(out.at("a"), "[1]\n");
    EXPECT_EQ(out.count("other"), 0u);
}

// Damage of every kind: the file is kept aside (never overwritten), the clean .bak is
// loaded, and one log line tells what happened.
struct Damage {
    const char* name;
    std::string bytes;
};
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class SaveFileDamage : public SaveFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(SaveFileDamage, KeptAsideAndBackupLoaded) {
    ASSERT_TRUE(writeSaveFile(path, good()));            // becomes the backup
    flushSaves();                                        // (a newer save would replace it unwritten)
    ASSERT_TRUE(writeSaveFile(path, {{"a", "[3]\n"}}));  // the current file
    flushSaves();
    ASSERT_TRUE(TempDir::exists(path + ".bak"));
    TempDir::write(path, GetParam().bytes);

    engine::plist::Dict out;
    SaveLoadInfo info;
    logs.clear();
    EXPECT_EQ(loadSaveFile(path, keys, out, &info), SaveLoadResult::Loaded);
    EXPECT_TRUE(info.fromBackup);
    EXPECT_EQ(out, good());
    EXPECT_EQ(info.keptAs, path + ".corrupt-1766738400");
    EXPECT_EQ(TempDir::read(info.keptAs), GetParam().bytes);
    EXPECT_FALSE(TempDir::exists(path));
    EXPECT_EQ(logsMentioning("damaged"), 1);
}

TEST_P(SaveFileDamage, NoCleanBackupGivesDamaged) {
    TempDir::write(path, GetParam().bytes);
    TempDir::write(path + ".bak", "garbage");
    engine::plist::Dict out;
    SaveLoadInfo info;
    EXPECT_EQ(loadSaveFile(path, keys, out, &info), SaveLoadResult::Damaged);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(TempDir::read(path + ".corrupt-1766738400"), GetParam().bytes);
    // The damaged backup is kept aside too, so the saves of the defaults that follow
    // (each keeps the file before it as ".bak") never replace it.
    EXPECT_FALSE(TempDir::exists(path + ".bak"));
    EXPECT_EQ(TempDir::read(path + ".bak.corrupt-1766738400"), "garbage");
    EXPECT_EQ(logsMentioning("starting from the defaults"), 1);

    // A second damaged file in the same second does not replace the first one kept aside.
    TempDir::write(path, "second");
    EXPECT_EQ(loadSaveFile(path, keys, out), SaveLoadResult::Damaged);
    EXPECT_EQ(TempDir::read(path + ".corrupt-1766738400"), GetParam().bytes);
    EXPECT_EQ(TempDir::read(path + ".corrupt-1766738400-1"), "second");

    // Saving the defaults twice keeps every damaged copy where it was put.
    ASSERT_TRUE(writeSaveFile(path, good()));
    ASSERT_TRUE(writeSaveFile(path, {{"a", "[3]\n"}}));
    flushSaves();
    EXPECT_EQ(TempDir::read(path + ".bak.corrupt-1766738400"), "garbage");
    EXPECT_EQ(TempDir::read(path + ".corrupt-1766738400"), GetParam().bytes);
}

// A file that is gone (deleted, or a link to nothing in its place) while its backup is clean
// is no new player: the backup is loaded and the log says so. What a kill or a full disk
// leaves between keeping a damaged file aside and writing it back.
TEST_F(SaveFileTest, AMissingFileWithACleanBackupLoadsTheBackup) {
    for (bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling link" : "deleted");
        std::filesystem::remove(path);
        TempDir::write(path + ".bak", engine::plist::toXml(good()));
        if (dangling) std::filesystem::create_symlink(dir / "nowhere", path);
        engine::plist::Dict out;
        SaveLoadInfo info;
        logs.clear();
        EXPECT_EQ(loadSaveFile(path, keys, out, &info), SaveLoadResult::Loaded);
        EXPECT_TRUE(info.fromBackup);
        EXPECT_EQ(out, good());
        EXPECT_EQ(logsMentioning("is missing; loaded its backup"), 1);
        EXPECT_EQ(TempDir::read(path + ".bak"), engine::plist::toXml(good()));
    }
}

TEST_F(SaveFileTest, AMissingFileWithADamagedBackupKeepsTheBackupAside) {
    TempDir::write(path + ".bak", "garbage");
    engine::plist::Dict out;
    SaveLoadInfo info;
    EXPECT_EQ(loadSaveFile(path, keys, out, &info), SaveLoadResult::Damaged);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(TempDir::exists(path + ".bak"));
    EXPECT_EQ(TempDir::read(path + ".bak.corrupt-1766738400"), "garbage");
    EXPECT_EQ(logsMentioning("starting from the defaults"), 1);
    // With neither file, a new player.
    std::filesystem::remove(path + ".bak.corrupt-1766738400");
    EXPECT_EQ(loadSaveFile(path, keys, out, &info), SaveLoadResult::Missing);
}

// The file a save replaces becomes the backup only when it is a clean file of its sections:
// a file that lost a section behind the game's back never pushes out the good backup.
TEST_F(SaveFileTest, AFileThatIsNotCleanNeverBecomesTheBackup) {
    engine::plist::Dict out;
    ASSERT_EQ(loadSaveFile(path, keys, out), SaveLoadResult::Missing);  // the sections it holds
    ASSERT_TRUE(writeSaveFile(path, good()));
    flushSaves();
    ASSERT_TRUE(writeSaveFile(path, {{"a", "[3]\n"}, {"b", "{}\n"}}));
    flushSaves();
    ASSERT_EQ(sectionsOf(path + ".bak"), good());
    for (const std::string& damaged :
         {engine::plist::toXml({{"a", "[4]\n"}}), engine::plist::toXml({{"a", "[4]\n"}, {"b", "{"}}),
          engine::plist::toXml({{"a", "[4]\n"}, {"b", ""}})}) {
        TempDir::write(path, damaged);
        forgetSaveWrites();
        logs.clear();
        ASSERT_TRUE(writeSaveFile(path, {{"a", "[5]\n"}, {"b", "{}\n"}}));
        flushSaves();
        EXPECT_EQ(sectionsOf(path + ".bak"), good()) << damaged;
        EXPECT_EQ(logsMentioning("the last good backup is kept"), 1);
    }
}

// A property list whose section "a" is a dictionary, not a text.
std::string sectionADictionary() {
    std::string xml = engine::plist::toXml({{"a", "REPLACED"}, {"b", "{}\n"}});
    std::string text = "<string>REPLACED</string>";
    return xml.replace(xml.find(text), text.size(), "<dict><key>x</key><integer>1</integer></dict>");
}

// A property list whose section "a" is an integer, not a text.
std::string sectionAnInteger() {
    std::string xml = engine::plist::toXml({{"a", "REPLACED"}, {"b", "{}\n"}});
    std::string text = "<string>REPLACED</string>";
    return xml.replace(xml.find(text), text.size(), "<integer>12</integer>");
}

// A whole file cut just before its closing tag: the reader of the property lists takes it.
std::string withoutClosingTag() {
    std::string xml = engine::plist::toXml({{"a", "[1]\n"}, {"b", "{}\n"}});
    return xml.substr(0, xml.rfind("</plist>"));
}

// A clean file padded past the size limit with a key of its own.
std::string oversized() {
    return engine::plist::toXml({{"a", "[1]\n"}, {"b", "{}\n"}, {"pad", std::string(kSaveFileLimit, 'x')}});
}

std::string truncatedPlist() {
    std::string xml = engine::plist::toXml({{"a", "[1]\n"}});
    return xml.substr(0, xml.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveFileDamage,
    ::testing::Values(Damage{"truncated", truncatedPlist()}, Damage{"not_a_plist", "hello, world\n"},
                      Damage{"empty", ""},
                      Damage{"array_at_top",
                             "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"},
                      Damage{"section_not_json", engine::plist::toXml({{"a", "[1,"}, {"b", "{}\n"}})},
                      Damage{"section_a_dictionary", sectionADictionary()},
                      Damage{"section_an_integer", sectionAnInteger()},
                      Damage{"empty_dictionary", engine::plist::toXml({})},
                      Damage{"section_missing", engine::plist::toXml({{"a", "[1]\n"}})},
                      Damage{"section_empty", engine::plist::toXml({{"a", "[1]\n"}, {"b", ""}})},
                      Damage{"no_closing_tag", withoutClosingTag()}, Damage{"oversized", oversized()}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Held saves write nothing (the file and its backup stay as they are), say why once,
// and go through again once let go.
TEST_F(SaveFileTest, HeldSavesWriteNothingAndSayWhyOnce) {
    ASSERT_TRUE(writeSaveFile(path, good()));
    holdSaves("the data is incomplete");
    EXPECT_TRUE(savesHeld());
    logs.clear();
    EXPECT_FALSE(writeSaveFile(path, {{"a", "null\n"}}));
    EXPECT_FALSE(writeSaveSection(path, "a", "[9]\n"));
    EXPECT_EQ(logsMentioning("the data is incomplete"), 1);
    EXPECT_EQ(sectionsOf(path), good());
    EXPECT_FALSE(TempDir::exists(path + ".bak"));

    holdSaves("");
    EXPECT_FALSE(savesHeld());
    EXPECT_TRUE(writeSaveFile(path, {{"a", "null\n"}}));
    EXPECT_EQ(engine::plist::readDict(path).at("a"), "null\n");
}

TEST_F(SaveFileTest, UnchangedDictionaryIsNotRewritten) {
    ASSERT_TRUE(writeSaveFile(path, good()));
    int writes = saveFileWriteCount();
    EXPECT_TRUE(writeSaveFile(path, good()));
    EXPECT_EQ(saveFileWriteCount(), writes);
    EXPECT_FALSE(TempDir::exists(path + ".bak"));  // nothing was replaced

    EXPECT_TRUE(writeSaveFile(path, {{"a", "[9]\n"}}));
    EXPECT_EQ(saveFileWriteCount(), writes + 1);

    // A file removed behind our back is written again.
    std::filesystem::remove(path);
    EXPECT_TRUE(writeSaveFile(path, {{"a", "[9]\n"}}));
    flushSaves();
    EXPECT_TRUE(TempDir::exists(path));
}

TEST_F(SaveFileTest, FailedWriteKeepsTheOldFileAndIsRetried) {
    ASSERT_TRUE(writeSaveFile(path, good()));
    flushSaves();
    std::string before = TempDir::read(path);
    ASSERT_FALSE(before.empty());
    for (engine::files::SaveStep failing :
         {engine::files::SaveStep::OpenTemp, engine::files::SaveStep::WriteTemp,
          engine::files::SaveStep::Rename}) {
        engine::files::setSaveFaultHook([failing](engine::files::SaveStep step, const std::string&) {
            return step == failing ? engine::files::SaveFault::NoSpace : engine::files::SaveFault::None;
        });
        // Handed to the writer, which fails to write it, logs why and forgets it.
        logs.clear();
        EXPECT_TRUE(writeSaveFile(path, {{"a", "[5]\n"}}));
        flushSaves();
        EXPECT_EQ(TempDir::read(path), before);
        EXPECT_EQ(logsMentioning(path), 1);
    }
    engine::files::setSaveFaultHook({});
    // The same bytes once more: written this time, though they equal the last save handed over.
    EXPECT_TRUE(writeSaveFile(path, {{"a", "[5]\n"}}));
    std::string text;
    EXPECT_EQ(loadSaveSection(path, "a", text), SaveLoadResult::Loaded);
    EXPECT_EQ(text, "[5]\n");
}

TEST_F(SaveFileTest, SectionsOfTheWrongShapeAreDamage) {
    const struct {
        const char* text;
        SectionShape shape;
        SaveLoadResult result;
    } cases[] = {
        {"[1]\n", SectionShape::ArrayOrNull, SaveLoadResult::Loaded},
        {"null\n", SectionShape::ArrayOrNull, SaveLoadResult::Loaded},
        {"{}\n", SectionShape::ArrayOrNull, SaveLoadResult::Damaged},
        {"7\n", SectionShape::ArrayOrNull, SaveLoadResult::Damaged},
        {"{}\n", SectionShape::Object, SaveLoadResult::Loaded},
        {"null\n", SectionShape::Object, SaveLoadResult::Damaged},
        {"\"x\"\n", SectionShape::Any, SaveLoadResult::Loaded},
        {"", SectionShape::Object, SaveLoadResult::Damaged},  // every file holds its sections
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir::write(path, engine::plist::toXml({{"s", c.text}}));
        std::string text;
        EXPECT_EQ(loadSaveSection(path, "s", text, nullptr, c.shape), c.result);
    }
}

TEST_F(SaveFileTest, SectionHelpers) {
    std::string text = "stale";
    EXPECT_EQ(loadSaveSection(path, "pve", text), SaveLoadResult::Missing);
    EXPECT_EQ(text, "");
    ASSERT_TRUE(writeSaveSection(path, "pve", "{\"curLevel\":{\"level\":3}}\n"));
    EXPECT_EQ(loadSaveSection(path, "pve", text), SaveLoadResult::Loaded);
    EXPECT_EQ(text, "{\"curLevel\":{\"level\":3}}\n");
    // Read for a section it does not hold, the file is damaged (and kept aside).
    SaveLoadInfo info;
    EXPECT_EQ(loadSaveSection(path, "other", text, &info), SaveLoadResult::Damaged);
    EXPECT_EQ(text, "");
    EXPECT_EQ(info.reason, "section \"other\" is missing");
}

}  // namespace
