#pragma once

// The one way the game writes a file it owns (the save files). The content is
// serialized in memory first, then:
//   1. write "<file>.tmp.<pid>" in the same folder, checking every write;
//   2. fsync it and check close;
//   3. link the current file as "<file>.bak.tmp.<pid>" (a copy where hard links
//      are not possible);
//   4. rename "<file>.bak.tmp.<pid>" over "<file>.bak";
//   5. rename the temp file over the target;
//   6. fsync the folder.
// A failure up to step 5 leaves the target as it was, and "<file>.bak" as it was or (a
// failure in step 5) a copy of the target; the temp files are removed and the failure
// is logged with the path and errno text. A failure in step 6 leaves the new file in
// place and is reported all the same. At every moment the target is whole: the old
// content or the new one; and once the target holds the new content, "<file>.bak"
// holds the content it replaced (when that was kept), so a change written over several
// files can always be taken back to the files as they were before it.
//
// saveFile runs on the caller's thread. The game never calls it inside a frame: its
// saves go through SaveWriter (save_writer.h), whose thread calls it.

#include <functional>
#include <string>
#include <string_view>

namespace engine::files {

enum class SaveStep {
    OpenTemp,    // create "<file>.tmp.<pid>"
    WriteTemp,   // write the bytes
    SyncTemp,    // fsync the temp file
    CloseTemp,   // close it
    Backup,      // link the current file as the next backup
    KeepBackup,  // put the next backup in place of "<file>.bak"
    Rename,      // rename the temp file over the target
    SyncFolder,  // fsync the folder
};
inline constexpr int kSaveStepCount = 8;
const char* saveStepName(SaveStep step);

struct SaveOptions {
    // Keep the file being replaced as "<file>.bak".
    bool keepBackup = true;
    // When set, the current file is kept as the backup only if this says it is good,
    // so a damaged file never pushes out the last good backup.
    std::function<bool(const std::string& path)> isGood;
};

struct SaveResult {
    bool ok = false;
    SaveStep failedStep = SaveStep::OpenTemp;  // meaningful when !ok
    int error = 0;                             // errno of the failure, when !ok
    explicit operator bool() const { return ok; }
};

// Writes bytes to path as described above.
SaveResult saveFile(const std::string& path, std::string_view bytes, const SaveOptions& options = {});

// "<path>.bak"
std::string backupPathFor(const std::string& path);

// ---- test seam ----

// What a test makes happen at a step.
enum class SaveFault {
    None,
    NoSpace,     // the step fails with ENOSPC (a write stops half way)
    IoError,     // the step fails with EIO
    RenameFail,  // the step fails with EXDEV (meant for Rename and Backup)
    Crash,       // the process "dies" just before the step: nothing more happens, no clean-up
};
const char* saveFaultName(SaveFault fault);

// Called before every step, on the thread that writes (the save writer's, for the
// game's saves); the answer is injected. Pass an empty function to remove it. Only
// tests install one; what it records is theirs to read after SaveWriter::drain.
using SaveFaultHook = std::function<SaveFault(SaveStep step, const std::string& path)>;
void setSaveFaultHook(SaveFaultHook hook);

}  // namespace engine::files
