#include "save_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <sys/stat.h>

#include <json/json.h>

#include "engine/base/log.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/json.h"
#include "engine/platform/save_file.h"
#include "engine/platform/save_writer.h"

namespace {

struct WriteMemory {
    std::string heldBecause;  // not empty: no save is written (holdSaves)
    bool heldLogged = false;
    // The sections each file was loaded with: what the file on disk must hold before a save
    // keeps it as the backup.
    std::map<std::string, std::vector<SaveSection>> sections;
};

WriteMemory& memory() {
    static WriteMemory m;
    return m;
}

engine::files::SaveWriter& writer() {
    return engine::files::SaveWriter::shared();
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
std::string damageIn(const std::vector<std::uint8_t>& bytes, const std::vector<SaveSection>& sections,
                     engine::plist::Dict& out) {
    out.clear();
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
    return reason;
}

// Reads path as a save file: false with missing set when there is nothing there (no file, a
// dangling link), false with the reason when it is not a clean file holding the sections.
// wait: first let a save of the file still on its way reach the disk (never on the writer
// thread, which checks the file it is about to keep as the backup).
bool readFileClean(const std::string& path, const std::vector<SaveSection>& sections,
                   engine::plist::Dict& out, bool& missing, std::string& reason, bool wait) {
    out.clear();
    missing = false;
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
    reason = damageIn(bytes, sections, out);
    return reason.empty();
}

bool readClean(const std::string& path, const std::vector<SaveSection>& sections, engine::plist::Dict& out,
               bool& missing, std::string& reason) {
    return readFileClean(path, sections, out, missing, reason, true);
}

// Moves the damaged file out of the way so that no later save replaces it. Returns the
// new name, or "" when it could not be moved.
std::string keepAside(const std::string& path) {
    std::string base = path + ".corrupt-" + std::to_string(engine::Clock::nowWhole());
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

SaveLoadResult loadSaveFile(const std::string& path, const std::vector<SaveSection>& sections,
                            engine::plist::Dict& out, SaveLoadInfo* info) {
    SaveLoadInfo local;
    SaveLoadInfo& result = info ? *info : local;
    result = SaveLoadInfo{};
    memory().sections[path] = sections;
    // While the saves are held nothing is moved either: the files stay as they are for a run
    // that can read its data.
    bool held = savesHeld();

    bool missing = false;
    std::string reason;
    if (readClean(path, sections, out, missing, reason)) return SaveLoadResult::Loaded;

    std::string backup = engine::files::backupPathFor(path);
    bool backupMissing = false;
    std::string backupReason;
    if (missing) {
        // A new player has neither file. A backup without its file is what a kill or a full
        // disk leaves between keeping a damaged file aside and writing it back, or a file
        // deleted by hand: the backup is the profile.
        if (readClean(backup, sections, out, backupMissing, backupReason)) {
            result.fromBackup = true;
            engine::logf(engine::LogLevel::Warning, "save: '%s' is missing; loaded its backup '%s'",
                         path.c_str(), backup.c_str());
            return SaveLoadResult::Loaded;
        }
        out.clear();
        if (backupMissing) return SaveLoadResult::Missing;
        result.reason = "missing, and its backup is " + backupReason;
        std::string backupKept = held ? std::string() : keepAside(backup);
        engine::logf(engine::LogLevel::Error,
                     "save: '%s' is missing and its backup '%s' is damaged (%s); kept as '%s'; starting from "
                     "the defaults",
                     path.c_str(), backup.c_str(), backupReason.c_str(),
                     backupKept.empty() ? "left in place" : backupKept.c_str());
        return SaveLoadResult::Damaged;
    }

    result.reason = reason;
    result.keptAs = held ? std::string() : keepAside(path);
    const char* keptText = result.keptAs.empty() ? "left in place" : result.keptAs.c_str();

    if (readClean(backup, sections, out, backupMissing, backupReason)) {
        result.fromBackup = true;
        engine::logf(engine::LogLevel::Warning,
                     "save: '%s' is damaged (%s); kept as '%s'; loaded its backup '%s'", path.c_str(),
                     reason.c_str(), keptText, backup.c_str());
        return SaveLoadResult::Loaded;
    }
    out.clear();
    // A damaged backup is kept aside as well: the next saves would otherwise replace it
    // with the defaults, and it may hold more of the player's progress than they do.
    std::string backupKept;
    if (!backupMissing) {
        backupKept = held ? std::string() : keepAside(backup);
        backupReason +=
            "; kept as '" + (backupKept.empty() ? std::string("left in place") : backupKept) + "'";
    }
    engine::logf(engine::LogLevel::Error,
                 "save: '%s' is damaged (%s); kept as '%s'; its backup is %s; starting from the defaults",
                 path.c_str(), reason.c_str(), keptText, backupMissing ? "missing" : backupReason.c_str());
    return SaveLoadResult::Damaged;
}

bool peekSaveSection(const std::string& path, const char* key, SectionShape shape, std::string& text) {
    text.clear();
    const std::vector<SaveSection> sections{{key, shape}};
    engine::plist::Dict dict;
    bool missing = false;
    std::string reason;
    if (!readClean(path, sections, dict, missing, reason) &&
        !readClean(engine::files::backupPathFor(path), sections, dict, missing, reason))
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
    if (info.fromBackup) save();
    return true;
}

bool loadSaveSectionInto(const std::string& path, const char* key, SectionShape shape,
                         const std::function<void(const std::string&)>& read,
                         const std::function<void()>& save) {
    // A file that loads holds the section, a text not empty (anything else is damage).
    return loadSaveFileInto(
        path, {{key, shape}}, [&](const engine::plist::Dict& dict) { read(dict.at(key)); }, save);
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
    if (!mem.heldBecause.empty()) {
        if (!mem.heldLogged) {
            mem.heldLogged = true;
            engine::logf(engine::LogLevel::Error,
                         "save: this run writes no save files (%s); '%s' and the others stay as they are",
                         mem.heldBecause.c_str(), path.c_str());
        }
        return false;
    }
    std::string bytes = engine::plist::toXml(dict);
    if (bytes.empty()) {
        engine::logf(engine::LogLevel::Error, "plist: cannot serialize the dictionary for '%s'",
                     path.c_str());
        return false;
    }
    // The current file is kept as the backup only when it reads as a clean file holding the
    // sections it was loaded with (or, for a file never loaded, the sections written now), so a
    // damaged file never pushes out the last good backup.
    std::vector<SaveSection> sections;
    auto known = mem.sections.find(path);
    if (known != mem.sections.end()) {
        sections = known->second;
    } else {
        for (const auto& entry : dict) sections.push_back({entry.first, SectionShape::Any});
    }
    engine::files::SaveOptions options;
    options.isGood = [sections = std::move(sections)](const std::string& current) {
        engine::plist::Dict scratch;
        bool missing = false;
        std::string reason;
        return readFileClean(current, sections, scratch, missing, reason, false);
    };
    writer().write(path, std::move(bytes), std::move(options));
    return true;
}

bool writeSaveSection(const std::string& path, const char* key, const std::string& text) {
    engine::plist::Dict dict;
    dict[key] = text;
    return writeSaveFile(path, dict);
}

void flushSaves() {
    writer().drain();
}

int saveFileWriteCount() {
    writer().drain();
    return static_cast<int>(writer().stats().written);
}

void forgetSaveWrites() {
    writer().forgetAll();
}
