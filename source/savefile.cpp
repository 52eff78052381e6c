#include "savefile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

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
};

WriteMemory& memory() {
    static WriteMemory m;
    return m;
}

engine::files::SaveWriter& writer() {
    return engine::files::SaveWriter::shared();
}

// Reads path as a dictionary and checks the JSON sections. Returns true when clean; on
// false, reason says why. missing is set when there is no file at all.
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

bool readClean(const std::string& path, const std::vector<SaveSection>& sections, engine::plist::Dict& out,
               bool& missing, std::string& reason) {
    out.clear();
    missing = false;
    // A save of the file still on its way to the disk is written before it is read.
    engine::files::waitForSave(path);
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
    std::vector<std::string> notStrings;
    engine::plist::DictStatus status = engine::plist::parseDict(reinterpret_cast<const char*>(bytes.data()),
                                                                bytes.size(), &out, &notStrings);
    if (status != engine::plist::DictStatus::Ok) {
        out.clear();
        reason = "not a property-list dictionary";
        return false;
    }
    for (const SaveSection& section : sections) {
        // A section whose value is a dictionary or a number in place of its text: read as
        // missing, the player would start from zeros and the next saves would replace the
        // file and its backup.
        for (const std::string& key : notStrings) {
            if (key != section.key) continue;
            out.clear();
            reason = "section \"" + section.key + "\" is not a text";
            return false;
        }
    }
    for (const SaveSection& section : sections) {
        auto it = out.find(section.key);
        if (it == out.end() || it->second.empty()) continue;
        Json::Value value;
        if (!engine::json::parse(it->second, &value) || !shapeFits(value, section.shape)) {
            out.clear();
            reason = "section \"" + section.key + "\" is not " + shapeName(section.shape);
            return false;
        }
    }
    return true;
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

    bool missing = false;
    std::string reason;
    if (readClean(path, sections, out, missing, reason)) return SaveLoadResult::Loaded;
    if (missing) {
        out.clear();
        return SaveLoadResult::Missing;
    }

    result.reason = reason;
    result.keptAs = keepAside(path);
    const char* keptText = result.keptAs.empty() ? "left in place" : result.keptAs.c_str();

    std::string backup = engine::files::backupPathFor(path);
    bool backupMissing = false;
    std::string backupReason;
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
        backupKept = keepAside(backup);
        backupReason +=
            "; kept as '" + (backupKept.empty() ? std::string("left in place") : backupKept) + "'";
    }
    engine::logf(engine::LogLevel::Error,
                 "save: '%s' is damaged (%s); kept as '%s'; its backup is %s; starting from the defaults",
                 path.c_str(), reason.c_str(), keptText, backupMissing ? "missing" : backupReason.c_str());
    return SaveLoadResult::Damaged;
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
    std::string text;
    SaveLoadInfo info;
    if (loadSaveSection(path, key, text, &info, shape) != SaveLoadResult::Loaded || text.empty())
        return false;
    read(text);
    if (info.fromBackup) save();
    return true;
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
    // The current file is kept as the backup only when it reads as a dictionary, so a
    // damaged file never pushes out the last good backup.
    engine::files::SaveOptions options;
    options.isGood = engine::plist::isDictFile;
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
