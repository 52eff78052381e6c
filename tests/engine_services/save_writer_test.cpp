// The save writer: saves handed over from the main thread and written on the writer's
// thread, coalesced, in order, failures logged and retried, reads that see the newest
// bytes, and files that stay whole whenever the process is killed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "engine/platform/plist_dict.h"
#include "engine/platform/save_file.h"
#include "engine/platform/save_writer.h"
#include "support/temp_dir.h"

namespace files = engine::files;
using files::SaveFault;
using files::SaveStep;
using files::SaveWriter;

namespace {

// Holds the writer inside its first write of a file until released, so that the test can
// queue more behind it.
class Gate {
public:
    // Blocks the calling (writer) thread until open() has been called.
    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        entered_ = true;
        entered.notify_all();
        opened.wait(lock, [this] { return open_; });
    }
    // Waits until the writer is inside wait().
    void waitEntered() {
        std::unique_lock<std::mutex> lock(mutex_);
        entered.wait(lock, [this] { return entered_; });
    }
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        opened.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable entered, opened;
    bool entered_ = false, open_ = false;
};

class SaveWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([this](engine::LogLevel, std::string_view t) {
            std::lock_guard<std::mutex> lock(logMutex);
            logs.emplace_back(t);
        });
    }
    void TearDown() override {
        files::drainSaves();
        files::setSaveFaultHook({});
        engine::setLogSink({});
    }

    // Records the files the writer opens, in order; the first write of gatedPath waits at
    // the gate.
    void recordOpens(const std::string& gatedPath = std::string()) {
        files::setSaveFaultHook([this, gatedPath](SaveStep step, const std::string& path) {
            if (step != SaveStep::OpenTemp) return SaveFault::None;
            bool gated = false;
            {
                std::lock_guard<std::mutex> lock(logMutex);
                opens.push_back(std::filesystem::path(path).filename().string());
                gated = path == gatedPath && !gateUsed;
                gateUsed = gateUsed || gated;
            }
            if (gated) gate.wait();
            return SaveFault::None;
        });
    }
    int logsMentioning(const std::string& text) {
        std::lock_guard<std::mutex> lock(logMutex);
        int n = 0;
        for (const auto& l : logs) n += l.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    TempDir dir{"zavel_writer"};
    std::string a = dir / "a.dat";
    std::string b = dir / "b.dat";
    std::mutex logMutex;
    std::vector<std::string> logs;
    std::vector<std::string> opens;
    bool gateUsed = false;
    Gate gate;
};

TEST_F(SaveWriterTest, RepeatedSavesOfAFileWaitingForTheWriterAreCoalescedTheNewestWins) {
    SaveWriter writer;
    recordOpens(a);
    EXPECT_EQ(writer.write(a, "a1"), SaveWriter::Handed::Queued);
    gate.waitEntered();                                            // a1 is being written
    EXPECT_EQ(writer.write(a, "a2"), SaveWriter::Handed::Queued);  // behind the one running
    EXPECT_EQ(writer.write(b, "b1"), SaveWriter::Handed::Queued);
    EXPECT_EQ(writer.write(a, "a3"), SaveWriter::Handed::Coalesced);
    EXPECT_EQ(writer.write(a, "a4"), SaveWriter::Handed::Coalesced);
    EXPECT_TRUE(writer.pending(a));
    gate.open();
    writer.drain();

    EXPECT_FALSE(writer.pending(a));
    // The write running went on; the newest of the waiting ones followed it, in the place
    // of the first of them (before b).
    EXPECT_EQ(opens, (std::vector<std::string>{"a.dat", "a.dat", "b.dat"}));
    EXPECT_EQ(TempDir::read(a), "a4");
    EXPECT_EQ(TempDir::read(a + ".bak"), "a1");
    EXPECT_EQ(TempDir::read(b), "b1");
    SaveWriter::Stats stats = writer.stats();
    EXPECT_EQ(stats.written, 3);
    EXPECT_EQ(stats.coalesced, 2);
    EXPECT_EQ(stats.failed, 0);
}

TEST_F(SaveWriterTest, BytesTheFileHoldsOrIsAboutToHoldAreNotWrittenAgain) {
    SaveWriter writer;
    recordOpens(a);
    writer.write(a, "one");
    gate.waitEntered();
    // Equal to the write running: nothing to do. Equal to a waiting one: nothing either.
    EXPECT_EQ(writer.write(a, "one"), SaveWriter::Handed::Unchanged);
    EXPECT_EQ(writer.write(a, "two"), SaveWriter::Handed::Queued);
    EXPECT_EQ(writer.write(a, "two"), SaveWriter::Handed::Unchanged);
    // Back to what is being written: "two" must not stay the last word.
    EXPECT_EQ(writer.write(a, "one"), SaveWriter::Handed::Coalesced);
    gate.open();
    writer.drain();
    EXPECT_EQ(TempDir::read(a), "one");
    EXPECT_EQ(writer.write(a, "one"), SaveWriter::Handed::Unchanged);
    EXPECT_EQ(writer.stats().written, 2);

    // A file removed behind the game's back is written again; so is one forgotten.
    std::filesystem::remove(a);
    EXPECT_EQ(writer.write(a, "one"), SaveWriter::Handed::Queued);
    writer.drain();
    EXPECT_EQ(TempDir::read(a), "one");
    writer.forget(a);
    EXPECT_EQ(writer.write(a, "one"), SaveWriter::Handed::Queued);
    writer.drain();
    EXPECT_EQ(writer.stats().written, 4);
}

// Through the save primitive's fault seam: a write that fails on the writer's thread is
// logged with the path and the errno text, leaves the file as it was, and the next save
// of the same bytes is written.
TEST_F(SaveWriterTest, AFailedBackgroundWriteIsLoggedAndTheNextSaveStillWrites) {
    SaveWriter writer;
    writer.write(a, "good");
    writer.drain();
    for (SaveStep failing : {SaveStep::OpenTemp, SaveStep::WriteTemp, SaveStep::SyncTemp, SaveStep::Rename}) {
        SCOPED_TRACE(files::saveStepName(failing));
        std::atomic<int> faults{0};
        files::setSaveFaultHook([failing, &faults](SaveStep step, const std::string&) {
            if (step != failing) return SaveFault::None;
            ++faults;
            return SaveFault::NoSpace;
        });
        {
            std::lock_guard<std::mutex> lock(logMutex);
            logs.clear();
        }
        EXPECT_EQ(writer.write(a, "newer"), SaveWriter::Handed::Queued);
        writer.drain();
        EXPECT_EQ(faults.load(), 1);
        EXPECT_EQ(TempDir::read(a), "good");
        EXPECT_EQ(logsMentioning(a), 1);
        EXPECT_EQ(logsMentioning(std::strerror(ENOSPC)), 1);
        files::setSaveFaultHook({});
        // The same bytes again: written, although they equal the save that failed.
        EXPECT_EQ(writer.write(a, "newer"), SaveWriter::Handed::Queued);
        writer.drain();
        EXPECT_EQ(TempDir::read(a), "newer");
        writer.write(a, "good");
        writer.drain();
    }
    SaveWriter::Stats stats = writer.stats();
    EXPECT_EQ(stats.failed, 4);
    EXPECT_EQ(stats.written, 9);
}

// What the quit paths turn into their exit status: the files whose newest write failed,
// until a later write of each gets through.
TEST_F(SaveWriterTest, TheFilesWhoseLastWriteFailedAreKnownUntilAWriteGetsThrough) {
    SaveWriter writer;
    writer.write(a, "a1");
    writer.write(b, "b1");
    writer.drain();
    EXPECT_TRUE(writer.failing().empty());
    files::setSaveFaultHook([](SaveStep step, const std::string&) {
        return step == SaveStep::WriteTemp ? SaveFault::NoSpace : SaveFault::None;
    });
    writer.write(b, "b2");
    writer.write(a, "a2");
    writer.drain();
    EXPECT_EQ(writer.failing(), (std::vector<std::string>{a, b}));
    files::setSaveFaultHook({});
    writer.write(a, "a3");
    writer.drain();
    EXPECT_EQ(writer.failing(), (std::vector<std::string>{b}));
    // A failure after the new file is in place (its backup not kept) is a failure too.
    files::setSaveFaultHook([](SaveStep step, const std::string&) {
        return step == SaveStep::KeepBackup ? SaveFault::IoError : SaveFault::None;
    });
    writer.write(a, "a4");
    writer.write(b, "b4");
    writer.drain();
    EXPECT_EQ(writer.failing(), (std::vector<std::string>{a, b}));
    files::setSaveFaultHook({});
    writer.write(a, "a5");
    writer.write(b, "b5");
    writer.drain();
    EXPECT_TRUE(writer.failing().empty());
}

// A read of a file while a save of it is on its way gets the newest bytes, not the file
// being replaced (or not yet there).
TEST_F(SaveWriterTest, AReadWaitsForTheSaveOfThatFile) {
    SaveWriter& writer = SaveWriter::shared();
    files::setSaveFaultHook([](SaveStep step, const std::string&) {
        if (step == SaveStep::OpenTemp) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return SaveFault::None;
    });
    writer.write(a, engine::plist::toXml({{"coin", "1"}}));
    writer.write(a, engine::plist::toXml({{"coin", "2"}}));
    writer.write(a, engine::plist::toXml({{"coin", "3"}}));
    engine::plist::DictStatus status = engine::plist::DictStatus::Missing;
    engine::plist::Dict dict = engine::plist::readDict(a, &status);
    EXPECT_EQ(status, engine::plist::DictStatus::Ok);
    EXPECT_EQ(dict["coin"], "3");
    EXPECT_FALSE(writer.pending(a));

    // The writer's own reads of the file (the check that the file is good before it becomes
    // the backup) do not wait for themselves.
    files::SaveOptions options;
    options.isGood = [](const std::string& path) { return engine::plist::readDict(path).count("coin") == 1; };
    writer.write(a, engine::plist::toXml({{"coin", "4"}}), options);
    writer.drain();
    EXPECT_EQ(engine::plist::readDict(a)["coin"], "4");
    EXPECT_EQ(engine::plist::readDict(a + ".bak")["coin"], "3");
}

TEST_F(SaveWriterTest, AWriterIsDrainedBeforeItStops) {
    files::setSaveFaultHook([](SaveStep step, const std::string&) {
        if (step == SaveStep::SyncTemp) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return SaveFault::None;
    });
    {
        SaveWriter writer;
        for (int i = 0; i < 5; ++i)
            writer.write(dir / ("f" + std::to_string(i)), "bytes " + std::to_string(i));
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(TempDir::read(dir / ("f" + std::to_string(i))), "bytes " + std::to_string(i));
    // A writer that never wrote starts no thread and stops at once.
    SaveWriter idle;
    idle.drain();
    idle.waitFor(a);
    EXPECT_FALSE(idle.pending(a));
}

// ---- kill -9 at any moment ----------------------------------------------------------------

constexpr int kFiles = 3;

// A save of generation gen: a payload of some size and its checksum, so a file that is
// whole can be told from one made of two saves or cut short.
std::string generation(int file, long gen) {
    std::string payload;
    std::mt19937 draw(static_cast<unsigned>(file * 100003 + gen));
    int size = 2000 + static_cast<int>(draw() % 60000);
    payload.reserve(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) payload.push_back(static_cast<char>('a' + draw() % 26));
    return engine::plist::toXml({{"gen", std::to_string(gen)},
                                 {"payload", payload},
                                 {"sum", std::to_string(std::hash<std::string>()(payload))}});
}

// True when the file at path is a whole save of the loop below.
bool whole(const std::string& path, std::string* why) {
    std::vector<std::uint8_t> bytes;
    if (files::readBytesAt(path, &bytes) != files::ReadStatus::Ok) {
        *why = path + " cannot be read";
        return false;
    }
    engine::plist::Dict dict;
    if (engine::plist::parseDict(reinterpret_cast<const char*>(bytes.data()), bytes.size(), &dict) !=
        engine::plist::DictStatus::Ok) {
        *why = path + " is not a property list";
        return false;
    }
    if (dict["sum"] != std::to_string(std::hash<std::string>()(dict["payload"]))) {
        *why = path + " holds a payload that does not match its sum";
        return false;
    }
    return true;
}

// A child saves three files in a loop through a writer of its own and is killed at random
// moments; after every kill each file and its backup is whole, the old save or a new one.
// Each round the kill waits until the child has saved the three files once (it says so on a
// pipe), so slow builds (sanitizers) still kill it while it saves, not before.
TEST(SaveWriterKill, Kill9AtAnyMomentLeavesEveryFileWhole) {
    TempDir dir("zavel_kill");
    std::mt19937 draw(20260301);
    long nextGeneration = 0;
    int rounds = 12;
    for (int round = 0; round < rounds; ++round) {
        long first = nextGeneration;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            SaveWriter writer;
            for (long gen = first; gen < first + 100000; ++gen) {
                for (int f = 0; f < kFiles; ++f)
                    writer.write(dir / ("save" + std::to_string(f) + ".dat"), generation(f, gen));
                if (gen % 4 == 0) {
                    writer.drain();
                    if (gen == first) (void)!::write(ready[1], "r", 1);
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child saved nothing";
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(draw() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";
        nextGeneration += 100000;

        for (int f = 0; f < kFiles; ++f) {
            std::string path = dir / ("save" + std::to_string(f) + ".dat");
            // Saved once in every round, twice from the second on: the file and its backup.
            EXPECT_TRUE(std::filesystem::exists(path)) << path;
            if (round > 0) {
                EXPECT_TRUE(std::filesystem::exists(path + ".bak")) << path;
            }
            for (const std::string& p : {path, path + ".bak"}) {
                if (!std::filesystem::exists(p)) continue;
                std::string why;
                EXPECT_TRUE(whole(p, &why)) << "round " << round << ": " << why;
            }
        }
    }
}

}  // namespace
