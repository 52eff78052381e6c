#pragma once

// Writing save files off the frame. The caller (the game's main thread) serialises a
// file into bytes and hands them to write(), which returns at once; one writer thread
// writes them with files::saveFile (temp file, fsync, rename, ".bak"), so every file on
// disk is always whole, the old content or the new.
//
// What runs where:
// - main thread: write(), waitFor(), drain(), forget(), stats(), failing(). write() costs a lock,
//   a compare of the bytes, at most a stat of the file and a wake-up of the writer; it
//   never writes or syncs.
// - writer thread (started by the first write, one per SaveWriter): files::saveFile,
//   which also runs the SaveOptions::isGood check, the save fault hook of the tests and
//   the log line of a failed write (path and errno text).
// It is the only thread the game starts. When no thread can be started, write() writes on
// the caller's thread instead (logged), so no save is ever left unwritten.
//
// Rules:
// - Batches: writeBatch() hands several files that belong to one change; the writer writes
//   batches one after the other, in the order they were handed over, so no file of a later
//   change reaches the disk before every file of an earlier one. write() is a batch of one.
// - Coalescing: everything handed over while the writer is busy waits in one batch; a newer
//   write of a path in it replaces its bytes (the newest bytes win). So the writes waiting
//   are always one state of the files, written after the one running, never ahead of it.
//   A write already running finishes; the newest pending one follows it. Writes of one
//   path therefore happen in order, and the file ends with the newest bytes.
// - Bytes equal to what the path will hold once the queued writes are done (the last
//   good write when nothing is queued, and the file still exists) are not written again.
// - A failed write is logged by saveFile and forgotten: the next write of the path is
//   written whatever its bytes.
// - Reading a file: call waitFor(path) first, so the read sees the newest bytes and not
//   a file about to be replaced. waitFor() and drain() first run the hand-over hook
//   (setHandOver), so a caller that gathers its saves before handing them over (the game,
//   one batch per frame) hands them over before anyone waits for them.
// - Exiting: drain() waits until everything queued is on disk. The destructor drains and
//   stops the thread; the quit paths drain before they end the process.
// - A child made by fork() has no writer thread: it makes a SaveWriter of its own.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/save_file.h"

namespace engine::files {

class SaveWriter {
public:
    // What write() did with the bytes.
    enum class Handed {
        Queued,     // a new write of the path is waiting for the writer
        Coalesced,  // replaced the bytes of a write of the path that was still waiting
        Unchanged,  // the path holds (or is about to hold) these bytes already
    };

    struct Stats {
        std::int64_t written = 0;    // files written
        std::int64_t failed = 0;     // writes that failed (logged)
        std::int64_t coalesced = 0;  // writes replaced by newer bytes before they ran
        std::int64_t unchanged = 0;  // writes skipped as the file held the bytes already
    };

    SaveWriter();
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // The game's writer, made on first use and kept until exit.
    static SaveWriter& shared();

    // Hands the bytes for path to the writer thread; returns at once.
    Handed write(const std::string& path, std::string bytes, SaveOptions options = {});

    // One file of a batch.
    struct Entry {
        std::string path;
        std::string bytes;
        SaveOptions options;
    };
    // Hands the files of one change to the writer thread, written after everything handed
    // over before; returns at once. Entries of one path: the last one counts.
    void writeBatch(std::vector<Entry> entries);

    // Run (on the caller's thread, never on the writer's) at the start of waitFor() and
    // drain(): hands over what the caller gathered. An empty function removes it.
    void setHandOver(std::function<void()> handOver);

    // Waits until no write of path is waiting or running. Returns at once on the writer
    // thread itself (its own reads are part of the write).
    void waitFor(const std::string& path);
    // Waits until every write handed over so far has been done.
    void drain();
    // True while a write of path is waiting or running.
    bool pending(const std::string& path) const;

    // Forgets the last good write of path, so the next write of it is written whatever its
    // bytes (the file was moved aside). forgetAll drains first, then forgets every path.
    void forget(const std::string& path);
    void forgetAll();

    Stats stats() const;

    // The paths whose newest write failed (logged by saveFile), in name order; a later good
    // write of a path takes it off the list. What is still queued is not waited for: drain()
    // first for the final word (the quit paths use it for their exit status).
    std::vector<std::string> failing() const;
    // Whether the newest write of path failed (as failing() lists it), without copying the list.
    bool isFailing(const std::string& path) const;

private:
    struct Job {
        std::string path;
        std::shared_ptr<const std::string> bytes;
        SaveOptions options;
    };

    void run();
    // Writes the waiting batch; called with the lock held, which it drops while the files
    // are written.
    void writeNextLocked(std::unique_lock<std::mutex>& lock);
    // Puts one job into the waiting batch; true when it replaced a waiting write of its path.
    bool addLocked(Job job);
    // Starts the thread when there is none (or writes here when none can be started).
    void startLocked(std::unique_lock<std::mutex>& lock);
    void runHandOver();
    bool waitingLocked(const std::string& path) const;
    bool runningLocked(const std::string& path) const;
    bool onWriterThread() const;
    // The bytes path will hold once what is queued for it is done; null when unknown.
    const std::string* expectedLocked(const std::string& path) const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;        // the writer: work arrived, or stop
    std::condition_variable done_;        // waiters: a write finished
    std::vector<Job> waiting_;            // the batch not yet started, in the order first handed
    bool running_ = false;                // the writer is writing running_ batch
    std::vector<Job> runningJobs_;
    std::function<void()> handOver_;
    std::mutex handOverMutex_;
    std::map<std::string, std::shared_ptr<const std::string>> lastGood_;  // path -> its last good write
    std::set<std::string> failing_;                                       // paths whose newest write failed
    Stats stats_;
    bool stop_ = false;
    std::thread thread_;
    std::thread::id threadId_;
};

// Shorthands for SaveWriter::shared().
void drainSaves();
void waitForSave(const std::string& path);

}  // namespace engine::files
