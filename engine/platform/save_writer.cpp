#include "engine/platform/save_writer.h"

#include <system_error>
#include <utility>

#include "engine/base/log.h"
#include "engine/platform/files.h"

namespace engine::files {

SaveWriter::SaveWriter() = default;

SaveWriter::~SaveWriter() {
    {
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

const std::string* SaveWriter::expectedLocked(const std::string& path) const {
    auto waiting = waiting_.find(path);
    if (waiting != waiting_.end()) return waiting->second.bytes.get();
    if (running_ && runningPath_ == path) return runningBytes_.get();
    auto good = lastGood_.find(path);
    // A file removed behind the game's back is written again.
    if (good != lastGood_.end() && fileExists(path)) return good->second.get();
    return nullptr;
}

SaveWriter::Handed SaveWriter::write(const std::string& path, std::string bytes, SaveOptions options) {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::string* expected = expectedLocked(path);
    if (expected != nullptr && *expected == bytes) {
        ++stats_.unchanged;
        return Handed::Unchanged;
    }
    auto shared = std::make_shared<const std::string>(std::move(bytes));
    auto waiting = waiting_.find(path);
    if (waiting != waiting_.end()) {
        waiting->second.bytes = std::move(shared);
        waiting->second.options = std::move(options);
        ++stats_.coalesced;
        return Handed::Coalesced;
    }
    waiting_.emplace(path, Job{std::move(shared), std::move(options)});
    queue_.push_back(path);
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread(&SaveWriter::run, this);
            threadId_ = thread_.get_id();
        } catch (const std::system_error& e) {
            // No thread to be had (the process is at its limit): write here and now rather
            // than queue a save nobody would write. The next save tries for a thread again.
            lock.unlock();
            logf(LogLevel::Error, "save: no writer thread (%s); '%s' is written on the caller's thread",
                 e.what(), path.c_str());
            lock.lock();
            writeNextLocked(lock);
            return Handed::Queued;
        }
    }
    lock.unlock();
    wake_.notify_one();
    return Handed::Queued;
}

bool SaveWriter::onWriterThread() const {
    return threadId_ == std::this_thread::get_id();
}

void SaveWriter::waitFor(const std::string& path) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (onWriterThread()) return;
    done_.wait(lock, [this, &path] {
        return waiting_.find(path) == waiting_.end() && !(running_ && runningPath_ == path);
    });
}

void SaveWriter::drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (onWriterThread()) return;
    done_.wait(lock, [this] { return queue_.empty() && !running_; });
}

bool SaveWriter::pending(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_.find(path) != waiting_.end() || (running_ && runningPath_ == path);
}

void SaveWriter::forget(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    lastGood_.erase(path);
}

void SaveWriter::forgetAll() {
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

void SaveWriter::writeNextLocked(std::unique_lock<std::mutex>& lock) {
    std::string path = std::move(queue_.front());
    queue_.pop_front();
    auto node = waiting_.extract(path);
    Job job = std::move(node.mapped());
    running_ = true;
    runningPath_ = path;
    runningBytes_ = job.bytes;
    lock.unlock();

    // saveFile logs a failure itself (the path and the errno text).
    SaveResult result = saveFile(path, *job.bytes, job.options);

    lock.lock();
    running_ = false;
    runningPath_.clear();
    runningBytes_.reset();
    if (result.ok) {
        lastGood_[path] = std::move(job.bytes);
        failing_.erase(path);
        ++stats_.written;
    } else {
        // What is on disk is not known to be these bytes: the next write goes through.
        lastGood_.erase(path);
        failing_.insert(path);
        ++stats_.failed;
    }
    done_.notify_all();
}

void SaveWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) break;  // stopping, and nothing is left to write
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
