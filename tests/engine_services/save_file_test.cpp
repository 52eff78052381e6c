/*
 * Saves small strings through files::saveFile into a temporary folder, then reads the target, its
 * .bak copy and the folder listing back from disk to see what a save left behind. Failures come
 * from a missing folder or from the process-wide fault hook, which is told the current step and
 * answers with the fault to act out there. The fixture collects log lines through the log sink;
 * hook and sink would both outlive a test if TearDown did not clear them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "engine/platform/save_file.h"
#include "support/temp_dir.h"

namespace files = engine::files;
using files::SaveFault;
using files::SaveStep;

namespace {

class SaveFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures the fixture, so it has to be removed before the fixture is destroyed.
        // The text arrives as a view and is copied, since it need not outlive the call.
        engine::setLogSink([this](engine::LogLevel, std::string_view t) { logs.emplace_back(t); });
    }
    void TearDown() override {
        files::setSaveFaultHook({});
        engine::setLogSink({});
    }
    // Names in the folder other than the target and its backup (leftover temp files).
    std::vector<std::string> strays() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            std::string name = e.path().filename().string();
            if (name != "save.dat" && name != "save.dat.bak") out.push_back(name);
        }
        return out;
    }
    TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in declaration
    // order.
    std::string target = dir / "save.dat";
    std::vector<std::string> logs;
};

}  // namespace

TEST_F(SaveFile, WritesReplacesAndKeepsTheOldFileAsBackup) {
    ASSERT_TRUE(files::saveFile(target, "first"));
    EXPECT_EQ(TempDir::read(target), "first");
    EXPECT_FALSE(files::fileExists(files::backupPathFor(target)));  // nothing to back up yet

    ASSERT_TRUE(files::saveFile(target, "second"));
    EXPECT_EQ(TempDir::read(target), "second");
    EXPECT_EQ(TempDir::read(target + ".bak"), "first");

    // The explicit length carries the zero byte; from the literal alone the string would end after
    // "third".
    ASSERT_TRUE(files::saveFile(target, std::string("third\0with a zero", 16)));
    EXPECT_EQ(TempDir::read(target), std::string("third\0with a zero", 16));
    EXPECT_EQ(TempDir::read(target + ".bak"), "second");
    EXPECT_TRUE(strays().empty());

    // The backup is a copy of the old content, not the same file: writing the
    // target again leaves it alone.
    files::SaveOptions noBackup;
    noBackup.keepBackup = false;
    ASSERT_TRUE(files::saveFile(target, "fourth", noBackup));
    EXPECT_EQ(TempDir::read(target + ".bak"), "second");
}

TEST_F(SaveFile, ADamagedFileNeverReplacesTheLastGoodBackup) {
    ASSERT_TRUE(files::saveFile(target, "good"));
    ASSERT_TRUE(files::saveFile(target, "good 2"));
    TempDir::write(target, "garbage");  // damaged behind our back
    files::SaveOptions options;
    // rfind from position 0 can match only at the start, so this is a prefix test: "good 2"
    // passes, "garbage" does not. The damaged target is therefore not made the backup, which keeps
    // "good" from the second save.
    options.isGood = [](const std::string& path) { return TempDir::read(path).rfind("good", 0) == 0; };
    ASSERT_TRUE(files::saveFile(target, "good 3", options));
    EXPECT_EQ(TempDir::read(target), "good 3");
    EXPECT_EQ(TempDir::read(target + ".bak"), "good");
}

TEST_F(SaveFile, TempFilesLeftByAnEarlierCrashAreRemoved) {
    TempDir::write(target + ".tmp.99999", "half a file");
    TempDir::write(target + ".bak.tmp.12345", "half a backup");
    // The suffix is not a number, so this file survives the save that removes the two above.
    TempDir::write(target + ".tmp.notapid", "not ours");
    ASSERT_TRUE(files::saveFile(target, "fresh"));
    EXPECT_EQ(strays(), std::vector<std::string>{"save.dat.tmp.notapid"});
}

TEST_F(SaveFile, FailsCleanlyWhenTheFolderIsMissing) {
    std::string nowhere = dir / "no/such/folder/save.dat";
    files::SaveResult r = files::saveFile(nowhere, "x");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.failedStep, SaveStep::OpenTemp);
    EXPECT_EQ(r.error, ENOENT);
    // An ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.back().find(nowhere), std::string::npos);
    EXPECT_NE(logs.back().find("No such file or directory"), std::string::npos);
    EXPECT_FALSE(files::saveFile("", "x"));
}

// Every step with every fault: the target is always whole (the old content or the
// new one), the backup never loses the last good file, the failure is reported and
// logged with the path, and no temp file is left unless the process "crashed".
TEST_F(SaveFile, FaultAtEveryStepKeepsAWholeFile) {
    const SaveFault faults[] = {SaveFault::NoSpace, SaveFault::IoError, SaveFault::RenameFail,
                                SaveFault::Crash};
    for (int s = 0; s < files::kSaveStepCount; ++s) {
        for (SaveFault fault : faults) {
            SaveStep step = static_cast<SaveStep>(s);
            SCOPED_TRACE(std::string(files::saveStepName(step)) + " / " + files::saveFaultName(fault));
            std::filesystem::remove_all(dir.path());
            std::filesystem::create_directories(dir.path());
            files::setSaveFaultHook({});
            // Two saves give target and backup different contents, "old" and "older", so the
            // checks can tell which of them moved.
            ASSERT_TRUE(files::saveFile(target, "older"));
            ASSERT_TRUE(files::saveFile(target, "old"));

            logs.clear();
            files::setSaveFaultHook(
                [&](SaveStep at, const std::string&) { return at == step ? fault : SaveFault::None; });
            files::SaveResult r = files::saveFile(target, "new content, long enough to be cut half way");
            // The lambda refers to this iteration's step and fault, so it must not outlive them;
            // the "after" save below also has to run without faults.
            files::setSaveFaultHook({});

            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.failedStep, step);
            ASSERT_FALSE(logs.empty());
            EXPECT_NE(logs.back().find(target), std::string::npos);

            // This relies on the enum values following the order in which the steps run. A fault
            // at KeepBackup, for example, gives replaced true and backupMoved false: the target is
            // new and the backup is still "older".
            bool replaced = s > static_cast<int>(SaveStep::Rename);
            bool backupMoved = s > static_cast<int>(SaveStep::KeepBackup);
            EXPECT_EQ(TempDir::read(target),
                      replaced ? "new content, long enough to be cut half way" : "old");
            EXPECT_EQ(TempDir::read(target + ".bak"), backupMoved ? "old" : "older");
            if (fault == SaveFault::Crash) {
                EXPECT_EQ(r.error, 0);
            } else {
                EXPECT_NE(r.error, 0);
                // The streamed message is evaluated only when the check fails, so front() is not
                // called on an empty vector.
                EXPECT_TRUE(strays().empty()) << strays().front();
            }

            // After any fault (a crash included) the next save works and tidies up.
            ASSERT_TRUE(files::saveFile(target, "after"));
            EXPECT_EQ(TempDir::read(target), "after");
            EXPECT_TRUE(strays().empty());
        }
    }
}
