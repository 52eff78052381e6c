/*
 * Moves saves off the caller's thread. A save goes into a waiting list, where a newer one for the
 * same path replaces the older; the writer thread takes the whole list as a batch and writes it
 * with the mutex released, then records each outcome. Those records let a later write of identical
 * bytes be skipped. The queue, the running batch, the records and the counters share mutex_, while
 * the hand-over callback has a mutex of its own. Methods ending in Locked expect mutex_ to be
 * held.
 */
#include "engine/platform/save_writer.h"

#include <system_error>
#include <utility>

#include "engine/base/log.h"
#include "engine/platform/files.h"

namespace engine::files {

SaveWriter::SaveWriter() = default;

SaveWriter::~SaveWriter() {
    {
        // Set under the mutex so the writer cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // The thread writes what is still queued before it ends.
    if (thread_.joinable()) thread_.join();
}

SaveWriter& SaveWriter::shared() {
    static SaveWriter writer;
    return writer;
}

bool SaveWriter::waitingLocked(const std::string& path) const {
    for (const Job& job : waiting_) {
        if (job.path == path) return true;
    }
    return false;
}

bool SaveWriter::runningLocked(const std::string& path) const {
    if (!running_) return false;
    for (const Job& job : runningJobs_) {
        if (job.path == path) return true;
    }
    return false;
}

// Looks for the newest bytes first: waiting, then running, then last written. If "A" is being
// written and "B" waits, a new "A" is compared with "B" and so is queued, not dropped. The pointer
// is good only while the mutex is held.
const std::string* SaveWriter::expectedLocked(const std::string& path) const {
    for (const Job& job : waiting_) {
        if (job.path == path) return job.bytes.get();
    }
    if (running_) {
        for (const Job& job : runningJobs_) {
            if (job.path == path) return job.bytes.get();
        }
    }
    auto good = lastGood_.find(path);
    // A file removed behind the game's back is written again.
    if (good != lastGood_.end() && fileExists(path)) return good->second.get();
    return nullptr;
}

// A replaced job keeps its place in the queue and takes the new bytes and options, so a path
// occurs at most once in waiting_.
bool SaveWriter::addLocked(Job job) {
    for (Job& waiting : waiting_) {
        if (waiting.path != job.path) continue;
        waiting.bytes = std::move(job.bytes);
        waiting.options = std::move(job.options);
        ++stats_.coalesced;
        return true;
    }
    waiting_.push_back(std::move(job));
    return false;
}

// The thread is started by the first save. It blocks on mutex_ until the caller lets go, so
// threadId_ is set before it writes anything. The lock may be released on return, so callers must
// not touch guarded state afterwards.
void SaveWriter::startLocked(std::unique_lock<std::mutex>& lock) {
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread(&SaveWriter::run, this);
            threadId_ = thread_.get_id();
        } catch (const std::system_error& e) {
            // No thread to be had (the process is at its limit): write here and now rather
            // than queue a save nobody would write. The next save tries for a thread again.
            lock.unlock();
            logf(LogLevel::Error, "save: no writer thread (%s); the saves are written on the caller's thread",
                 e.what());
            lock.lock();
            if (!running_) writeNextLocked(lock);
            return;
        }
    }
    lock.unlock();
    wake_.notify_one();
}

SaveWriter::Handed SaveWriter::write(const std::string& path, std::string bytes, SaveOptions options) {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::string* expected = expectedLocked(path);
    if (expected != nullptr && *expected == bytes) {
        ++stats_.unchanged;
        return Handed::Unchanged;
    }
    bool coalesced =
        addLocked(Job{path, std::make_shared<const std::string>(std::move(bytes)), std::move(options)});
    startLocked(lock);
    return coalesced ? Handed::Coalesced : Handed::Queued;
}

// Adds all entries under one hold of the lock, so the writer takes them in the same batch. Unlike
// write, it does not skip unchanged bytes.
void SaveWriter::writeBatch(std::vector<Entry> entries) {
    if (entries.empty()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    for (Entry& entry : entries) {
        addLocked(Job{std::move(entry.path), std::make_shared<const std::string>(std::move(entry.bytes)),
                      std::move(entry.options)});
    }
    startLocked(lock);
}

void SaveWriter::setHandOver(std::function<void()> handOver) {
    std::lock_guard<std::mutex> lock(handOverMutex_);
    handOver_ = std::move(handOver);
}

// Runs the callback with no lock held, so it can call write or setHandOver without deadlock.
void SaveWriter::runHandOver() {
    if (onWriterThread()) return;
    std::function<void()> handOver;
    {
        std::lock_guard<std::mutex> lock(handOverMutex_);
        handOver = handOver_;
    }
    if (handOver) handOver();
}

bool SaveWriter::onWriterThread() const {
    return threadId_ == std::this_thread::get_id();
}

void SaveWriter::waitFor(const std::string& path) {
    runHandOver();
    std::unique_lock<std::mutex> lock(mutex_);
    // On the writer thread, for example in an isGood check that reads a file, waiting would mean
    // waiting for itself.
    if (onWriterThread()) return;
    // The wait ends after a failed write too; isFailing tells the difference.
    done_.wait(lock, [this, &path] { return !waitingLocked(path) && !runningLocked(path); });
}

void SaveWriter::drain() {
    runHandOver();
    std::unique_lock<std::mutex> lock(mutex_);
    if (onWriterThread()) return;
    done_.wait(lock, [this] { return waiting_.empty() && !running_; });
}

bool SaveWriter::pending(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waitingLocked(path) || runningLocked(path);
}

// Bytes equal to those on disk are then written again, unless the same bytes are still waiting or
// running.
void SaveWriter::forget(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    lastGood_.erase(path);
}

void SaveWriter::forgetAll() {
    // Drained first, because a job finishing later would put its entry back.
    drain();
    std::lock_guard<std::mutex> lock(mutex_);
    lastGood_.clear();
}

SaveWriter::Stats SaveWriter::stats() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stats_;
}

std::vector<std::string> SaveWriter::failing() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::vector<std::string>(failing_.begin(), failing_.end());
}

bool SaveWriter::isFailing(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failing_.count(path) != 0;
}

void SaveWriter::writeNextLocked(std::unique_lock<std::mutex>& lock) {
    // runningJobs_ is empty here, so the swap empties the queue. Saves arriving while the lock is
    // released go to waiting_ and never disturb the loop below.
    runningJobs_.swap(waiting_);
    waiting_.clear();
    running_ = true;
    for (Job& job : runningJobs_) {
        lock.unlock();
        // saveFile logs a failure itself (the path and the errno text).
        SaveResult result = saveFile(job.path, *job.bytes, job.options);
        lock.lock();
        if (result.ok) {
            lastGood_[job.path] = job.bytes;
            failing_.erase(job.path);
            ++stats_.written;
        } else {
            // What is on disk is not known to be these bytes: the next write goes through.
            lastGood_.erase(job.path);
            failing_.insert(job.path);
            ++stats_.failed;
        }
    }
    // Cleared once for the whole batch: with A, B and C in it, a waitFor on A returns only after C
    // is done.
    running_ = false;
    runningJobs_.clear();
    done_.notify_all();
}

void SaveWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Testing the queue before sleeping covers a save queued before the thread got here.
        wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
        if (waiting_.empty()) break;  // stopping, and nothing is left to write
        writeNextLocked(lock);
    }
}

void drainSaves() {
    SaveWriter::shared().drain();
}

void waitForSave(const std::string& path) {
    SaveWriter::shared().waitFor(path);
}

}  // namespace engine::files
