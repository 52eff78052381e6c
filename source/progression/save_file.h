#pragma once

// Loading and writing the progression save files (player, guns, tools, levels).
//
// Each file is a property-list dictionary whose values are compact JSON texts. Loading
// tells three cases apart:
// - Missing: neither the file nor its ".bak" copy is there (a new player); the manager sets
//   its defaults and saves them.
// - Loaded: the file is clean: at most kSaveFileLimit bytes, a property-list dictionary
//   ending with its closing tag, and every listed section present, a text, not empty, and
//   JSON of its shape. When the file is damaged, missing or not a regular file while its
//   ".bak" copy is clean, the copy is loaded and the result is Loaded as well
//   (info->fromBackup tells); a damaged file is kept aside as "<file>.corrupt-<time>" first.
// - Damaged: the file (or, with no file, its ".bak") is damaged and no clean copy exists.
//   What was damaged has been kept aside ("<file>.corrupt-<time>", "<file>.bak.corrupt-
//   <time>"), so nothing is overwritten; the manager starts from its defaults.
// Every file the game writes holds all its sections, so a listed section that is missing,
// empty or not a text (a dictionary, a number) is damage; so is a section whose check
// (SaveSection::check) finds an entry or a value the game always writes gone or of another
// kind. When neither the file nor its ".bak" is clean but one is damaged only that way, what
// it holds is loaded (info->salvaged), the damaged copies kept aside.
// Before the first file of a folder loads, the generations the files carry are compared (see
// commitSaves): a file written by a change that a kill cut short loads from its ".bak", and
// is kept aside as "<file>.unfinished-<time>". Every damaged or missing file replaced by
// its backup writes one log line naming the file, the reason and the outcome. While the
// saves are held (holdSaves) nothing is moved aside either.
//
// Writing never waits for the disk: the caller's thread gathers the dictionaries of one step
// of the game and, at its end (commitSaves), turns them into their property-list bytes and
// hands them as one change to the engine's save writer (engine/platform/
// save_writer.h), whose thread writes them with the crash-safe save primitive (temporary
// file, fsync, rename, ".bak" kept). The file being replaced becomes the ".bak" only when it
// is itself clean (the check loading makes), so a damaged file never pushes out a good
// backup. Repeated saves of a file waiting for the writer are coalesced (the newest wins);
// bytes equal to what the file holds already are not written again. A failed write is
// logged by the writer and the next save of the file writes. Loading waits for a save of
// the same file still on its way, so it never reads a stale file; the quit paths call
// flushSaves before the process ends.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <json/json.h>

#include "engine/platform/plist_dict.h"

// A save file above this size is damage: a real profile is a few kilobytes.
inline constexpr std::size_t kSaveFileLimit = 4u * 1024u * 1024u;

enum class SaveLoadResult {
    Missing,
    Loaded,
    Damaged,
};
const char* saveLoadResultName(SaveLoadResult result);

struct SaveLoadInfo {
    bool fromBackup = false;  // the dictionary came from "<file>.bak"
    std::string keptAs;       // where the damaged file was moved; empty when nothing was moved
    std::string reason;       // why the file counted as damaged; empty when it did not
    // Neither the file nor its ".bak" was clean, but one of them was a whole file of good
    // sections with only entries or values gone: what it still holds was loaded (and must be
    // written back, the damaged copies being kept aside).
    bool salvaged = false;
};

// What a section's JSON text must hold for the file to count as clean.
enum class SectionShape {
    Any,          // any JSON value
    Object,       // an object
    ArrayOrNull,  // a list: an array, or null for an empty one
};

// What else a section must hold to count as clean: the reason it does not ("" when it does),
// given its parsed JSON. Runs on the save writer's thread too (the check before a file
// becomes the backup), so it looks at the value only.
using SectionCheck = std::function<std::string(const Json::Value&)>;

struct SaveSection {
    SaveSection(std::string key_, SectionShape shape_ = SectionShape::Any, SectionCheck check_ = {})
        : key(std::move(key_)), shape(shape_), check(std::move(check_)) {}
    std::string key;
    SectionShape shape = SectionShape::Any;
    // The entries and values the game always writes (a gun's id and level, the coins):
    // a section whose load would have to drop an entry or take a default for one of them
    // is damage, kept aside with the backup tried; empty: no more than the shape.
    SectionCheck check;
};

// Reads the dictionary at path (or its ".bak", see above). The sections listed must be
// present, texts, not empty and JSON of their shape for the file to count as clean. On
// Missing and Damaged out is empty.
SaveLoadResult loadSaveFile(const std::string& path, const std::vector<SaveSection>& sections,
                            engine::plist::Dict& out, SaveLoadInfo* info = nullptr);
// The same with every listed section allowed any JSON value.
SaveLoadResult loadSaveFile(const std::string& path, const std::vector<std::string>& jsonKeys,
                            engine::plist::Dict& out, SaveLoadInfo* info = nullptr);

// A file with a single section: text receives the value under key ("" when the key is
// missing, and on Missing and Damaged).
SaveLoadResult loadSaveSection(const std::string& path, const char* key, std::string& text,
                               SaveLoadInfo* info = nullptr, SectionShape shape = SectionShape::Any);

// How a manager starts from its file: when the file (or its clean ".bak" copy) loads, read
// gets what it holds and the result is true; when the copy was used, save runs at once, so
// the file is back in place before a crash could leave nothing but the backup. False when
// the manager is to set its defaults: no file, or a damaged one (already kept aside).
bool loadSaveFileInto(const std::string& path, const std::vector<SaveSection>& sections,
                      const std::function<void(const engine::plist::Dict&)>& read,
                      const std::function<void()>& save);
// The same for a file with a single section.
bool loadSaveSectionInto(const std::string& path, const char* key, SectionShape shape,
                         const std::function<void(const std::string&)>& read,
                         const std::function<void()>& save, const SectionCheck& check = {});

// The section of the file, or of its ".bak" copy when the file is not clean; false (text
// empty) when neither is. Moves and writes nothing and logs no damage: for a look before the
// data is loaded, which loadSaveSectionInto follows.
bool peekSaveSection(const std::string& path, const char* key, SectionShape shape, std::string& text,
                     const SectionCheck& check = {});

// Gathers the dictionary as the next save of path. True when it was taken (or the file holds
// it already); false when saves are held or it cannot be serialised. What is gathered is
// handed to the save writer by commitSaves; whether the disk took it is logged by the writer.
bool writeSaveFile(const std::string& path, const engine::plist::Dict& dict);
bool writeSaveSection(const std::string& path, const char* key, const std::string& text);

// Whether the newest save gathered for path is, or is about to be, what the file holds: it was
// gathered this step, or handed over with its write not failed and the file still there (not
// moved aside, not deleted); also true while saves are held, as nothing would be written. An
// autosave that finds a manager unchanged since its last save writes it again only when this
// is false. Allocates nothing.
bool saveFileCurrent(const std::string& path);

// Hands everything gathered since the last call to the save writer as one change: every
// file of it carries the same new generation, and each names the generations of the other
// save files of its folder at that moment (the "generation" entry), so a start after a kill
// part way through the change finds the files disagreeing and takes the newest set of them
// (each file or its ".bak") that agrees: the files as they were at one moment. The game
// calls it at the end of every step of its loop, so one change is all a step did; waiting
// for a file (loading it, flushSaves, the engine's drain) calls it first.
void commitSaves();

// Waits until every save gathered or handed over so far is on disk (or has failed and been
// logged).
void flushSaves();

// Holds every save write of this process: a run whose game data did not load completely
// would otherwise write back what it could not match (every gun, tool or ally whose row
// is missing dropped from the saves). While held, writeSaveFile writes nothing and
// returns false; the first refused write logs one line with why. An empty why lets the
// writes through again.
void holdSaves(const std::string& why);
bool savesHeld();

// How many times a save of writeSaveFile really wrote a file in this process, once the
// saves handed over so far are done (for tests).
int saveFileWriteCount();
// Waits for the saves handed over, then forgets the remembered last writes, so the next
// save of every path writes (for tests).
void forgetSaveWrites();
