#include "save_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>

#include <json/json.h>

#include "engine/base/log.h"
#include "engine/platform/charset.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/json.h"
#include "engine/platform/save_file.h"
#include "engine/platform/save_writer.h"

namespace {

// The entry every written file carries: a JSON object of the generation of each save file of
// its folder (by file name) as the change that wrote it left them, its own included.
constexpr const char* kGenerationKey = "generation";

struct WriteMemory {
    std::string heldBecause;  // not empty: no save is written (holdSaves)
    bool heldLogged = false;
    // The sections each file was loaded with: what the file on disk must hold before a save
    // keeps it as the backup.
    std::map<std::string, std::vector<SaveSection>> sections;
    // The saves gathered since the last commit, in the order first gathered.
    std::vector<std::string> stagedOrder;
    std::map<std::string, engine::plist::Dict> staged;
    // The content (without its generation) of the last save of each path handed over.
    std::map<std::string, std::string> committed;
    // The generation of each save file on disk, as far as this run knows it.
    std::map<std::string, std::int64_t> generations;
    std::int64_t lastGeneration = 0;
    // Paths whose set was looked at on loading: true when the ".bak" is what loads, the file
    // having been written by a change that did not reach every file.
    std::map<std::string, bool> takeBackup;
    std::recursive_mutex mutex;
};

WriteMemory& memory() {
    static WriteMemory m;
    return m;
}

void commitGathered();

engine::files::SaveWriter& writer() {
    engine::files::SaveWriter& shared = engine::files::SaveWriter::shared();
    // Whoever waits for the writer (a load, the quit paths, a test) first gets what this run
    // gathered handed over.
    static const bool handOver = [&shared] {
        shared.setHandOver(commitGathered);
        return true;
    }();
    (void)handOver;
    return shared;
}

bool shapeFits(const Json::Value& v, SectionShape shape) {
    switch (shape) {
        case SectionShape::Any:
            return true;
        case SectionShape::Object:
            return v.isObject();
        case SectionShape::ArrayOrNull:
            return v.isArray() || v.isNull();
    }
    return false;
}

const char* shapeName(SectionShape shape) {
    switch (shape) {
        case SectionShape::Any:
            return "JSON";
        case SectionShape::Object:
            return "a JSON object";
        case SectionShape::ArrayOrNull:
            return "a JSON list";
    }
    return "?";
}

// Why bytes of a save file are not a clean file holding the sections; "" when they are.
// out gets the dictionary (cleared on damage).
// soft (when given) is set when the only damage is what a section's check found: the file is
// a whole dictionary of good sections, and out keeps it (what a load could still salvage).
std::string damageIn(const std::vector<std::uint8_t>& bytes, const std::vector<SaveSection>& sections,
                     engine::plist::Dict& out, bool* soft = nullptr) {
    out.clear();
    if (soft) *soft = false;
    if (bytes.size() > kSaveFileLimit) return "larger than " + std::to_string(kSaveFileLimit) + " bytes";
    const char* data = reinterpret_cast<const char*>(bytes.data());
    static constexpr char kBinary[] = "bplist";
    bool binary = bytes.size() >= 6 && std::memcmp(data, kBinary, 6) == 0;
    if (!binary && !bytes.empty() && !engine::plist::xmlIsClosed(data, bytes.size()))
        return "cut short (no closing </plist>)";
    std::vector<std::string> notStrings;
    if (engine::plist::parseDict(data, bytes.size(), &out, &notStrings) != engine::plist::DictStatus::Ok) {
        out.clear();
        return "not a property-list dictionary";
    }
    std::string reason;
    for (const SaveSection& section : sections) {
        // Every file the game writes holds all its sections, each a text: a section that is
        // missing, empty or of another kind (a dictionary, a number) read as missing would
        // start the player from zeros, and the next saves would replace the file and its
        // backup.
        bool notText = false;
        for (const std::string& key : notStrings) notText = notText || key == section.key;
        auto it = out.find(section.key);
        if (notText) {
            reason = "section \"" + section.key + "\" is not a text";
        } else if (it == out.end()) {
            reason = "section \"" + section.key + "\" is missing";
        } else if (it->second.empty()) {
            reason = "section \"" + section.key + "\" is empty";
        } else {
            Json::Value value;
            if (!engine::json::parse(it->second, &value) || !shapeFits(value, section.shape))
                reason = "section \"" + section.key + "\" is not " + shapeName(section.shape);
        }
        if (!reason.empty()) {
            out.clear();
            return reason;
        }
    }
    // Every section is whole: now what the game writes inside them.
    for (const SaveSection& section : sections) {
        if (!section.check) continue;
        Json::Value value;
        engine::json::parse(out[section.key], &value);
        std::string inside = section.check(value);
        if (inside.empty()) continue;
        if (soft) {
            *soft = true;
        } else {
            out.clear();
        }
        return "section \"" + section.key + "\": " + inside;
    }
    return reason;
}

// Reads path as a save file: false with missing set when there is nothing there (no file, a
// dangling link), false with the reason when it is not a clean file holding the sections.
// wait: first let a save of the file still on its way reach the disk (never on the writer
// thread, which checks the file it is about to keep as the backup).
// soft: see damageIn. utf8: the bytes must be UTF-8 too (the file a save keeps as the
// backup, which any property-list reader must take).
bool readFileClean(const std::string& path, const std::vector<SaveSection>& sections,
                   engine::plist::Dict& out, bool& missing, std::string& reason, bool wait, bool* soft = nullptr,
                   bool utf8 = false) {
    out.clear();
    missing = false;
    if (soft) *soft = false;
    if (wait) engine::files::waitForSave(path);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            missing = true;
            reason = "missing";
        } else {
            reason = std::string("cannot be read: ") + std::strerror(errno);
        }
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = "not a regular file";
        return false;
    }
    // A file far larger than any profile is damage: reading it would take seconds and memory
    // many times its size.
    if (static_cast<std::uint64_t>(st.st_size) > kSaveFileLimit) {
        reason = "larger than " + std::to_string(kSaveFileLimit) + " bytes (" +
                 std::to_string(static_cast<long long>(st.st_size)) + ")";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    engine::files::ReadStatus read = engine::files::readBytesAt(path, &bytes);
    if (read == engine::files::ReadStatus::Missing) {
        missing = true;
        reason = "missing";
        return false;
    }
    if (read != engine::files::ReadStatus::Ok) {
        reason = "cannot be read";
        return false;
    }
    reason = damageIn(bytes, sections, out, soft);
    if (reason.empty() && utf8) {
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        static constexpr char kBinary[] = "bplist";
        bool binary = text.size() >= 6 && text.compare(0, 6, kBinary) == 0;
        if (!binary && engine::charset::validUtf8(text) != text) reason = "not valid UTF-8";
    }
    return reason.empty();
}

bool readClean(const std::string& path, const std::vector<SaveSection>& sections, engine::plist::Dict& out,
               bool& missing, std::string& reason, bool* soft = nullptr) {
    return readFileClean(path, sections, out, missing, reason, true, soft);
}

// Moves the damaged file out of the way so that no later save replaces it. Returns the
// new name, or "" when it could not be moved.
std::string keepAside(const std::string& path, const char* tag = ".corrupt-") {
    std::string base = path + tag + std::to_string(engine::Clock::nowWhole());
    std::string target = base;
    for (int n = 1; engine::files::fileExists(target) && n < 1000; ++n)
        target = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        engine::logf(engine::LogLevel::Error, "save: cannot keep '%s' aside as '%s': %s", path.c_str(),
                     target.c_str(), std::strerror(errno));
        return std::string();
    }
    writer().forget(path);
    return target;
}

// ---- the set of save files of a folder, on loading

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
std::string nameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One file on disk as far as the set is concerned.
struct Version {
    bool usable = false;  // a whole property-list dictionary
    std::int64_t generation = 0;  // 0: written before files carried one (or it is unreadable)
    std::map<std::string, std::int64_t> set;  // file name -> generation, its own included
};

Version readVersion(const std::string& path) {
    Version v;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_size) > kSaveFileLimit)
        return v;
    std::vector<std::uint8_t> bytes;
    if (engine::files::readBytesAt(path, &bytes) != engine::files::ReadStatus::Ok) return v;
    engine::plist::Dict dict;
    if (!damageIn(bytes, {}, dict).empty()) return v;
    v.usable = true;
    auto it = dict.find(kGenerationKey);
    Json::Value set;
    if (it == dict.end() || !engine::json::parse(it->second, &set) || !set.isObject()) return v;
    for (const std::string& name : set.getMemberNames()) {
        const Json::Value& g = set[name];
        if (!g.isIntegral() || g.asInt64() < 0 || name.find('/') != std::string::npos) continue;
        v.set[name] = g.asInt64();
    }
    auto own = v.set.find(nameOf(path));
    v.generation = own == v.set.end() ? 0 : own->second;
    return v;
}

// Decides, once for the set of save files the file at path belongs to (the files its
// generation entries name, and theirs), whether each loads from itself or from its ".bak":
// the newest choice in which the newest file's entries match every other file chosen. A
// change cut short by a kill left its files newer than the others expect; their ".bak"
// holds what they replaced. A file missing or damaged takes no part (it falls back to its
// ".bak" on its own). Files without generations (written by earlier versions) always agree.
void reconcile(const std::string& path) {
    WriteMemory& mem = memory();
    if (mem.takeBackup.count(path)) return;
    std::string folder = folderOf(path);
    std::vector<std::string> paths{path};
    std::map<std::string, Version> mains, backups;
    for (std::size_t i = 0; i < paths.size() && paths.size() <= 16; ++i) {
        const std::string& p = paths[i];
        mains[p] = readVersion(p);
        backups[p] = readVersion(engine::files::backupPathFor(p));
        for (const Version* v : {&mains[p], &backups[p]}) {
            mem.lastGeneration = std::max(mem.lastGeneration, v->generation);
            for (const auto& entry : v->set) {
                std::string other = folder + entry.first;
                if (std::find(paths.begin(), paths.end(), other) == paths.end()) paths.push_back(other);
            }
        }
    }
    // The files that take part, and the ones of them that could go back to their backup.
    std::vector<std::string> parts;
    for (const std::string& p : paths) {
        if (mains[p].usable) parts.push_back(p);
    }
    std::size_t best = 0;
    std::int64_t bestGeneration = -1;
    int bestBackups = 0;
    bool found = false;
    std::size_t combos = parts.size() > 10 ? 1 : (std::size_t{1} << parts.size());
    for (std::size_t mask = 0; mask < combos; ++mask) {
        bool possible = true;
        int backupsTaken = 0;
        const Version* newest = nullptr;
        std::map<std::string, std::int64_t> chosen;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            bool back = (mask >> i) & 1u;
            const Version& v = back ? backups[parts[i]] : mains[parts[i]];
            if (back && (!v.usable || v.generation >= mains[parts[i]].generation)) possible = false;
            backupsTaken += back ? 1 : 0;
            chosen[nameOf(parts[i])] = v.generation;
            if (!newest || v.generation > newest->generation) newest = &v;
        }
        if (!possible) continue;
        bool agrees = true;
        if (newest) {
            for (const auto& entry : newest->set) {
                auto it = chosen.find(entry.first);
                if (it != chosen.end() && it->second != entry.second) agrees = false;
            }
        }
        std::int64_t generation = newest ? newest->generation : 0;
        if (!agrees) continue;
        if (!found || generation > bestGeneration || (generation == bestGeneration && backupsTaken < bestBackups)) {
            found = true;
            best = mask;
            bestGeneration = generation;
            bestBackups = backupsTaken;
        }
    }
    if (!found) {
        // Nothing agrees (several faults at once): each file as it is, as before generations.
        engine::logf(engine::LogLevel::Warning,
                     "save: the save files beside '%s' do not agree with each other in any way; each loads "
                     "on its own",
                     path.c_str());
        best = 0;
    }
    for (const std::string& p : paths) {
        auto at = std::find(parts.begin(), parts.end(), p);
        bool back = at != parts.end() && ((best >> (at - parts.begin())) & 1u);
        const Version& v = back || !mains[p].usable ? backups[p] : mains[p];
        // A file this run has written already is its own newest version: what it knows wins.
        if (mem.takeBackup.try_emplace(p, back).second) mem.generations.try_emplace(p, v.generation);
    }
}

bool takesBackup(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(memory().mutex);
    reconcile(path);
    return memory().takeBackup[path];
}

}  // namespace

const char* saveLoadResultName(SaveLoadResult result) {
    switch (result) {
        case SaveLoadResult::Missing:
            return "missing";
        case SaveLoadResult::Loaded:
            return "loaded";
        case SaveLoadResult::Damaged:
            return "damaged";
    }
    return "?";
}

SaveLoadResult loadSaveFile(const std::string& path, const std::vector<std::string>& jsonKeys,
                            engine::plist::Dict& out, SaveLoadInfo* info) {
    std::vector<SaveSection> sections;
    for (const std::string& key : jsonKeys) sections.push_back({key, SectionShape::Any});
    return loadSaveFile(path, sections, out, info);
}

namespace {

SaveLoadResult loadWhole(const std::string& path, const std::vector<SaveSection>& sections,
                         engine::plist::Dict& out, SaveLoadInfo* info);

}  // namespace

SaveLoadResult loadSaveFile(const std::string& path, const std::vector<SaveSection>& sections,
                            engine::plist::Dict& out, SaveLoadInfo* info) {
    SaveLoadResult result = loadWhole(path, sections, out, info);
    // The generations are the save writer's business, not a section.
    out.erase(kGenerationKey);
    return result;
}

namespace {

SaveLoadResult loadWhole(const std::string& path, const std::vector<SaveSection>& sections,
                         engine::plist::Dict& out, SaveLoadInfo* info) {
    SaveLoadInfo local;
    SaveLoadInfo& result = info ? *info : local;
    result = SaveLoadInfo{};
    memory().sections[path] = sections;
    // While the saves are held nothing is moved either: the files stay as they are for a run
    // that can read its data.
    bool held = savesHeld();

    std::string backup = engine::files::backupPathFor(path);
    bool backupMissing = false;
    std::string backupReason;
    if (takesBackup(path) && engine::files::fileExists(path)) {
        // The file is newer than the other save files of its change say: the kill came before
        // that change reached them all. Its backup is the file as it was before.
        if (readClean(backup, sections, out, backupMissing, backupReason)) {
            result.fromBackup = true;
            std::string kept = held ? std::string() : keepAside(path, ".unfinished-");
            if (!held) {
                std::lock_guard<std::recursive_mutex> lock(memory().mutex);
                memory().takeBackup[path] = false;
            }
            engine::logf(engine::LogLevel::Warning,
                         "save: '%s' was written by a change that did not reach every save file; kept as '%s'; "
                         "loaded its backup '%s', as the other files are",
                         path.c_str(), kept.empty() ? "left in place" : kept.c_str(), backup.c_str());
            return SaveLoadResult::Loaded;
        }
        out.clear();
    }

    bool missing = false;
    bool soft = false;
    std::string reason;
    if (readClean(path, sections, out, missing, reason, &soft)) return SaveLoadResult::Loaded;
    // A whole file of good sections with an entry or a value the game always writes gone or
    // garbled: what it still holds is kept in case the backup is no better.
    engine::plist::Dict salvage;
    if (soft) salvage.swap(out);
    out.clear();

    bool backupSoft = false;
    if (missing) {
        // A new player has neither file. A backup without its file is what a kill or a full
        // disk leaves between keeping a damaged file aside and writing it back, or a file
        // deleted by hand: the backup is the profile.
        if (readClean(backup, sections, out, backupMissing, backupReason, &backupSoft)) {
            result.fromBackup = true;
            engine::logf(engine::LogLevel::Warning, "save: '%s' is missing; loaded its backup '%s'",
                         path.c_str(), backup.c_str());
            return SaveLoadResult::Loaded;
        }
        if (backupMissing) {
            out.clear();
            return SaveLoadResult::Missing;
        }
        result.reason = "missing, and its backup is " + backupReason;
        std::string backupKept = held ? std::string() : keepAside(backup);
        // A backup damaged only inside its sections still holds more than the defaults.
        if (!backupSoft) out.clear();
        result.fromBackup = backupSoft;
        result.salvaged = backupSoft;
        engine::logf(engine::LogLevel::Error,
                     "save: '%s' is missing and its backup '%s' is damaged (%s); kept as '%s'; %s", path.c_str(),
                     backup.c_str(), backupReason.c_str(), backupKept.empty() ? "left in place" : backupKept.c_str(),
                     backupSoft ? "loaded what the backup still holds" : "starting from the defaults");
        return backupSoft ? SaveLoadResult::Loaded : SaveLoadResult::Damaged;
    }

    result.reason = reason;
    result.keptAs = held ? std::string() : keepAside(path);
    const char* keptText = result.keptAs.empty() ? "left in place" : result.keptAs.c_str();

    if (readClean(backup, sections, out, backupMissing, backupReason, &backupSoft)) {
        result.fromBackup = true;
        engine::logf(engine::LogLevel::Warning,
                     "save: '%s' is damaged (%s); kept as '%s'; loaded its backup '%s'", path.c_str(),
                     reason.c_str(), keptText, backup.c_str());
        return SaveLoadResult::Loaded;
    }
    // A damaged backup is kept aside as well: the next saves would otherwise replace it
    // with the defaults, and it may hold more of the player's progress than they do.
    std::string backupKept;
    if (!backupMissing) {
        backupKept = held ? std::string() : keepAside(backup);
        backupReason +=
            "; kept as '" + (backupKept.empty() ? std::string("left in place") : backupKept) + "'";
    }
    if (soft || backupSoft) {
        // Neither is clean, but one is a whole file: what it holds beats the defaults (and
        // both are kept as they were).
        if (soft) out.swap(salvage);
        result.fromBackup = !soft;
        result.salvaged = true;
        engine::logf(engine::LogLevel::Error,
                     "save: '%s' is damaged (%s); kept as '%s'; its backup is %s; loaded what %s still holds",
                     path.c_str(), reason.c_str(), keptText, backupMissing ? "missing" : backupReason.c_str(),
                     soft ? "the file" : "the backup");
        return SaveLoadResult::Loaded;
    }
    out.clear();
    engine::logf(engine::LogLevel::Error,
                 "save: '%s' is damaged (%s); kept as '%s'; its backup is %s; starting from the defaults",
                 path.c_str(), reason.c_str(), keptText, backupMissing ? "missing" : backupReason.c_str());
    return SaveLoadResult::Damaged;
}

}  // namespace

bool peekSaveSection(const std::string& path, const char* key, SectionShape shape, std::string& text,
                     const SectionCheck& check) {
    text.clear();
    const std::vector<SaveSection> sections{{key, shape, check}};
    engine::plist::Dict dict;
    bool missing = false;
    std::string reason;
    std::string backup = engine::files::backupPathFor(path);
    bool found = takesBackup(path) && readClean(backup, sections, dict, missing, reason);
    if (!found && !readClean(path, sections, dict, missing, reason) &&
        !readClean(backup, sections, dict, missing, reason))
        return false;
    text = dict[key];
    return true;
}

SaveLoadResult loadSaveSection(const std::string& path, const char* key, std::string& text,
                               SaveLoadInfo* info, SectionShape shape) {
    engine::plist::Dict dict;
    SaveLoadResult result = loadSaveFile(path, std::vector<SaveSection>{{key, shape}}, dict, info);
    auto it = dict.find(key);
    text = it == dict.end() ? std::string() : it->second;
    return result;
}

bool loadSaveFileInto(const std::string& path, const std::vector<SaveSection>& sections,
                      const std::function<void(const engine::plist::Dict&)>& read,
                      const std::function<void()>& save) {
    engine::plist::Dict dict;
    SaveLoadInfo info;
    if (loadSaveFile(path, sections, dict, &info) != SaveLoadResult::Loaded) return false;
    read(dict);
    if (info.fromBackup || info.salvaged) save();
    return true;
}

bool loadSaveSectionInto(const std::string& path, const char* key, SectionShape shape,
                         const std::function<void(const std::string&)>& read,
                         const std::function<void()>& save, const SectionCheck& check) {
    // A file that loads holds the section, a text not empty (anything else is damage).
    return loadSaveFileInto(
        path, {{key, shape, check}}, [&](const engine::plist::Dict& dict) { read(dict.at(key)); }, save);
}

void holdSaves(const std::string& why) {
    memory().heldBecause = why;
    memory().heldLogged = false;
}

bool savesHeld() {
    return !memory().heldBecause.empty();
}

bool writeSaveFile(const std::string& path, const engine::plist::Dict& dict) {
    WriteMemory& mem = memory();
    std::lock_guard<std::recursive_mutex> lock(mem.mutex);
    if (!mem.heldBecause.empty()) {
        if (!mem.heldLogged) {
            mem.heldLogged = true;
            engine::logf(engine::LogLevel::Error,
                         "save: this run writes no save files (%s); '%s' and the others stay as they are",
                         mem.heldBecause.c_str(), path.c_str());
        }
        return false;
    }
    if (engine::plist::toXml(dict).empty()) {
        engine::logf(engine::LogLevel::Error, "plist: cannot serialize the dictionary for '%s'",
                     path.c_str());
        return false;
    }
    (void)writer();  // the hand-over is in place before anyone waits for this save
    if (!mem.staged.count(path)) mem.stagedOrder.push_back(path);
    mem.staged[path] = dict;
    mem.staged[path].erase(kGenerationKey);
    return true;
}

void commitSaves() {
    WriteMemory& mem = memory();
    std::lock_guard<std::recursive_mutex> lock(mem.mutex);
    if (mem.stagedOrder.empty()) return;
    // The generations of the files on disk are known before this change numbers its own: a
    // file written before its folder was ever loaded still comes after what is there.
    for (const std::string& path : mem.stagedOrder) reconcile(path);
    std::vector<std::string> failing = writer().failing();
    struct Staged {
        std::string path;
        std::string content;
    };
    std::vector<Staged> changed;
    for (const std::string& path : mem.stagedOrder) {
        std::string content = engine::plist::toXml(mem.staged[path]);
        auto last = mem.committed.find(path);
        // Bytes the file holds already are not written again (unless it went, or its last
        // write failed).
        bool same = last != mem.committed.end() && last->second == content && engine::files::fileExists(path) &&
                    std::find(failing.begin(), failing.end(), path) == failing.end();
        if (!same) changed.push_back({path, std::move(content)});
    }
    std::map<std::string, engine::plist::Dict> staged;
    staged.swap(mem.staged);
    mem.stagedOrder.clear();
    if (changed.empty()) return;

    std::int64_t generation = ++mem.lastGeneration;
    for (const Staged& s : changed) mem.generations[s.path] = generation;
    std::vector<engine::files::SaveWriter::Entry> entries;
    for (Staged& s : changed) {
        // The generations of the save files of this folder after this change.
        Json::Value set(Json::objectValue);
        std::string folder = folderOf(s.path);
        for (const auto& known : mem.generations) {
            if (folderOf(known.first) == folder) set[nameOf(known.first)] = static_cast<Json::Int64>(known.second);
        }
        engine::plist::Dict dict = std::move(staged[s.path]);
        dict[kGenerationKey] = engine::json::writeCompact(set);
        // The current file is kept as the backup only when it reads as a clean file holding
        // the sections it was loaded with (or, for a file never loaded, the sections written
        // now), in UTF-8 throughout, so a damaged file never pushes out the last good backup.
        std::vector<SaveSection> sections;
        auto known = mem.sections.find(s.path);
        if (known != mem.sections.end()) {
            sections = known->second;
        } else {
            for (const auto& entry : dict) {
                if (entry.first != kGenerationKey) sections.push_back({entry.first, SectionShape::Any, {}});
            }
        }
        engine::files::SaveOptions options;
        options.isGood = [sections = std::move(sections)](const std::string& current) {
            engine::plist::Dict scratch;
            bool missing = false;
            std::string reason;
            return readFileClean(current, sections, scratch, missing, reason, false, nullptr, true);
        };
        mem.committed[s.path] = std::move(s.content);
        {
            // This run wrote it: it loads from itself from now on.
            mem.takeBackup[s.path] = false;
        }
        entries.push_back({s.path, engine::plist::toXml(dict), std::move(options)});
    }
    writer().writeBatch(std::move(entries));
}

bool saveFileCurrent(const std::string& path) {
    WriteMemory& mem = memory();
    std::lock_guard<std::recursive_mutex> lock(mem.mutex);
    if (!mem.heldBecause.empty() || mem.staged.count(path) != 0) return true;
    return mem.committed.count(path) != 0 && engine::files::fileExists(path) && !writer().isFailing(path);
}

bool writeSaveSection(const std::string& path, const char* key, const std::string& text) {
    engine::plist::Dict dict;
    dict[key] = text;
    return writeSaveFile(path, dict);
}

namespace {
void commitGathered() {
    commitSaves();
}
}  // namespace

void flushSaves() {
    commitSaves();
    writer().drain();
}

int saveFileWriteCount() {
    flushSaves();
    return static_cast<int>(writer().stats().written);
}

void forgetSaveWrites() {
    flushSaves();
    writer().forgetAll();
    WriteMemory& mem = memory();
    std::lock_guard<std::recursive_mutex> lock(mem.mutex);
    mem.committed.clear();
    mem.generations.clear();
    mem.takeBackup.clear();
}
