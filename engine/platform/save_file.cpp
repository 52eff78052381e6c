/*
 * Replaces a file so that its name refers to either the old content or the new. A Saver lives for
 * one save: its run goes through the steps in a fixed order, asking the fault hook before each,
 * and stops at the first failure. Flags record which temp files and which descriptor it still
 * owns, and the destructor cleans up by them, so the failure paths only have to return. The
 * low-level helpers report through errno, which is why they keep it across their own clean-up
 * calls.
 */
#include "engine/platform/save_file.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/files.h"

namespace engine::files {

namespace {

// Guards g_hook, which one thread may set while another is in the middle of a save.
std::mutex g_hookMutex;
SaveFaultHook g_hook;

// Copies the hook and calls it after the lock is released, so a hook may itself call
// setSaveFaultHook without deadlock.
SaveFault faultAt(SaveStep step, const std::string& path) {
    SaveFaultHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_hook;
    }
    return hook ? hook(step, path) : SaveFault::None;
}

// None and Crash have no errno; begin deals with both before it comes here.
int faultErrno(SaveFault fault) {
    switch (fault) {
        case SaveFault::NoSpace:
            return ENOSPC;
        case SaveFault::IoError:
            return EIO;
        case SaveFault::RenameFail:
            return EXDEV;
        case SaveFault::None:
        case SaveFault::Crash:
            break;
    }
    return 0;
}

// "saves/a.plist" gives "saves", "/a.plist" gives "/", and a bare "a.plist" gives ".", so the
// result can always be opened as a folder.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Writes all of data to fd; false with errno set on failure.
bool writeAll(int fd, const char* data, std::size_t size) {
    // write may take only part of the data, so the loop moves on by what was accepted. With 100
    // bytes and a first write of 60, the next call gets the remaining 40.
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // No progress and no error would loop forever; it is reported as a full disk instead.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies src to dst (a fresh file), synced; false with errno set on failure.
bool copyFile(const std::string& src, const std::string& dst) {
    std::vector<std::uint8_t> bytes;
    if (readBytesAt(src, &bytes) != ReadStatus::Ok) {
        // The caller reports errno, so a failed read that left it at 0 still needs a code.
        if (errno == 0) errno = EIO;
        return false;
    }
    int fd = ::open(dst.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = writeAll(fd, reinterpret_cast<const char*>(bytes.data()), bytes.size()) && ::fsync(fd) == 0;
    // close may change errno, so the error of the write or sync is put aside first. An error from
    // close counts only when everything before it worked.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    errno = err;
    return ok;
}

// Removes "<name>.tmp.<pid>" and "<name>.bak.tmp.<pid>" left in the folder by a
// save that was cut short (a crash or a kill).
void removeStaleTemps(const std::string& folder, const std::string& name) {
    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr) return;
    const std::string prefixes[] = {name + ".tmp.", name + ".bak.tmp."};
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(d)) {
        std::string entry = e->d_name;
        for (const auto& prefix : prefixes) {
            // Something must follow the prefix, and it must be all digits: "a.plist.tmp.12" is
            // collected, "a.plist.tmp." and "a.plist.tmp.old" are left alone.
            if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) continue;
            std::string pid = entry.substr(prefix.size());
            if (pid.find_first_not_of("0123456789") == std::string::npos) stale.push_back(entry);
        }
    }
    ::closedir(d);
    // Removal waits until the listing is finished, so the folder does not change under readdir.
    for (const auto& entry : stale) ::unlink((folder + "/" + entry).c_str());
}

// Holds path, bytes and options by reference or view, so the caller's objects must outlive it.
// saveFile keeps it on the stack for a single run.
class Saver {
public:
    Saver(const std::string& path, std::string_view bytes, const SaveOptions& options)
        : path_(path), bytes_(bytes), options_(options) {
        std::string pid = std::to_string(static_cast<long>(::getpid()));
        temp_ = path + ".tmp." + pid;
        backup_ = backupPathFor(path);
        backupTemp_ = backup_ + ".tmp." + pid;
    }

    SaveResult run() {
        if (path_.empty()) return fail(SaveStep::OpenTemp, ENOENT);
        // 1. the temp file
        if (!begin(SaveStep::OpenTemp)) return result_;
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0) return fail(SaveStep::OpenTemp, errno);
        // From here until the rename in step 5 the destructor is responsible for removing the temp
        // file.
        tempExists_ = true;
        if (!begin(SaveStep::WriteTemp)) return result_;
        if (!writeAll(fd_, bytes_.data(), bytes_.size())) return fail(SaveStep::WriteTemp, errno);
        // 2. on the disk, and closed without an error
        if (!begin(SaveStep::SyncTemp)) return result_;
        if (::fsync(fd_) != 0) return fail(SaveStep::SyncTemp, errno);
        if (!begin(SaveStep::CloseTemp)) return result_;
        int fd = fd_;
        // Cleared before the result of close is looked at, so the destructor cannot close the same
        // number a second time.
        fd_ = -1;
        if (::close(fd) != 0) return fail(SaveStep::CloseTemp, errno);
        // 3. the backup
        if (!begin(SaveStep::Backup)) return result_;
        if (!prepareBackup()) return fail(SaveStep::Backup, errno);
        // 4. the old file becomes the backup, before the new one takes its place
        if (!begin(SaveStep::KeepBackup)) return result_;
        // False when there is no file to keep, when backups are off, or when the current file was
        // judged damaged. The existing backup then stays as it is.
        if (backupTempExists_) {
            if (::rename(backupTemp_.c_str(), backup_.c_str()) != 0) return fail(SaveStep::KeepBackup, errno);
            backupTempExists_ = false;
        }
        // 5. in place
        if (!begin(SaveStep::Rename)) return result_;
        // Both names are in the same folder, so this swaps the directory entry in one step. A
        // backup made as a hard link still refers to the old content.
        if (::rename(temp_.c_str(), path_.c_str()) != 0) return fail(SaveStep::Rename, errno);
        tempExists_ = false;
        // 6. the folder entry on the disk too
        if (!begin(SaveStep::SyncFolder)) return result_;
        // The temp flags are already cleared, so after a failure here the destructor removes
        // nothing and the new file stays.
        if (!syncFolder()) return fail(SaveStep::SyncFolder, errno);
        std::size_t slash = path_.rfind('/');
        // Also catches a backup temp of this very save: when the backup is already a hard link to
        // the current file, as after a failed step 5, rename succeeds without doing anything and
        // leaves the temp name behind.
        removeStaleTemps(folderOf(path_), slash == std::string::npos ? path_ : path_.substr(slash + 1));
        result_.ok = true;
        return result_;
    }

    ~Saver() {
        if (crashed_) {
            // A simulated crash leaves the files as they are; only the descriptor goes.
            if (fd_ >= 0) ::close(fd_);
            return;
        }
        if (fd_ >= 0) ::close(fd_);
        if (tempExists_) ::unlink(temp_.c_str());
        if (backupTempExists_) ::unlink(backupTemp_.c_str());
    }

private:
    // Asks the test seam about a step; false when the step must not run
    // (a failure or a crash was injected).
    bool begin(SaveStep step) {
        SaveFault fault = faultAt(step, path_);
        if (fault == SaveFault::None) return true;
        // Sets crashed_ so that the destructor skips the unlinks, leaving the folder as a killed
        // process would. The error stays 0 because no call failed.
        if (fault == SaveFault::Crash) {
            crashed_ = true;
            result_.ok = false;
            result_.failedStep = step;
            result_.error = 0;
            logf(LogLevel::Error, "save: simulated crash before '%s' of '%s'", saveStepName(step),
                 path_.c_str());
            return false;
        }
        if (step == SaveStep::WriteTemp && fault == SaveFault::NoSpace && fd_ >= 0) {
            // The disk fills up half way through the file.
            (void)writeAll(fd_, bytes_.data(), bytes_.size() / 2);
        }
        // A close that fails still gives up the descriptor, so the injected failure does the same.
        if (step == SaveStep::CloseTemp && fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
        fail(step, faultErrno(fault));
        return false;
    }

    // Records the failure and logs it. The folder sync has its own message because by then the
    // target has been replaced, and "unchanged" would be untrue.
    SaveResult fail(SaveStep step, int error) {
        result_.ok = false;
        result_.failedStep = step;
        result_.error = error;
        if (step == SaveStep::SyncFolder) {
            logf(LogLevel::Error, "save: '%s' was written but could not %s: %s", path_.c_str(),
                 saveStepName(step), std::strerror(error));
        } else {
            logf(LogLevel::Error, "save: cannot %s for '%s': %s; the file on disk is unchanged",
                 saveStepName(step), path_.c_str(), std::strerror(error));
        }
        return result_;
    }

    // Links the current file (when there is one worth keeping) as the next backup.
    bool prepareBackup() {
        if (!options_.keepBackup || !fileExists(path_)) return true;
        // The check reads the target while it still holds the old content. Returning true without
        // a link lets the save go on and keeps the earlier backup.
        if (options_.isGood && !options_.isGood(path_)) {
            logf(LogLevel::Warning, "save: '%s' is damaged; the last good backup is kept", path_.c_str());
            return true;
        }
        ::unlink(backupTemp_.c_str());
        // Set before the link is tried, so a copy that breaks off half way is removed as well.
        backupTempExists_ = true;  // removed again on failure
        if (::link(path_.c_str(), backupTemp_.c_str()) != 0) {
            int err = errno;
            // These codes mean that a hard link is not possible here, so the content is copied
            // instead. Any other error fails the step before the target is touched.
            if (err != EPERM && err != EXDEV && err != EOPNOTSUPP && err != EMLINK && err != ENOSYS) {
                errno = err;
                return false;
            }
            if (!copyFile(path_, backupTemp_)) return false;
        }
        return true;
    }

    bool syncFolder() {
        std::string folder = folderOf(path_);
        int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd < 0) return false;
        bool ok = ::fsync(dfd) == 0;
        // Kept across close, because run passes errno on to fail.
        int err = errno;
        ::close(dfd);
        errno = err;
        return ok;
    }

    const std::string& path_;
    std::string_view bytes_;
    const SaveOptions& options_;
    std::string temp_;
    std::string backup_;
    std::string backupTemp_;
    int fd_ = -1;
    bool tempExists_ = false;
    bool backupTempExists_ = false;
    bool crashed_ = false;
    SaveResult result_;
};

}  // namespace

// The phrases begin with a verb because fail puts them after "cannot" or "could not" in its log
// lines.
const char* saveStepName(SaveStep step) {
    switch (step) {
        case SaveStep::OpenTemp:
            return "open the temp file";
        case SaveStep::WriteTemp:
            return "write the temp file";
        case SaveStep::SyncTemp:
            return "sync the temp file";
        case SaveStep::CloseTemp:
            return "close the temp file";
        case SaveStep::Backup:
            return "link the backup";
        case SaveStep::Rename:
            return "rename into place";
        case SaveStep::KeepBackup:
            return "keep the backup";
        case SaveStep::SyncFolder:
            return "sync the folder";
    }
    return "?";
}

const char* saveFaultName(SaveFault fault) {
    switch (fault) {
        case SaveFault::None:
            return "none";
        case SaveFault::NoSpace:
            return "no space";
        case SaveFault::IoError:
            return "I/O error";
        case SaveFault::RenameFail:
            return "rename fails";
        case SaveFault::Crash:
            return "crash";
    }
    return "?";
}

std::string backupPathFor(const std::string& path) {
    return path + ".bak";
}

// The result is copied out before the Saver's destructor removes any leftover temp files.
SaveResult saveFile(const std::string& path, std::string_view bytes, const SaveOptions& options) {
    Saver saver(path, bytes, options);
    return saver.run();
}

// A save already under way asks the new hook from its next step on.
void setSaveFaultHook(SaveFaultHook hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_hook = std::move(hook);
}

}  // namespace engine::files
