/*
 * Reads the game's INI settings and tables into memory and hands out message texts ready for
 * display. LoadConfig runs first: it fills the tables and leaves one report per file, which
 * incompleteSaveData later filters for the files the saves depend on. Message lookups take a cell
 * from msgTable and pass it through toDisplay, which breaks lines and lets StringConv turn GB2312
 * into UTF-8. A bad file is logged and reported, and the loading goes on with the next.
 */
#include "core/common_config.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/base_function.h"
#include "core/saved_columns.h"
#include "engine/base/log.h"
#include "engine/platform/charset.h"
#include "engine/platform/files.h"

// ---- StringConv ----

StringConv::StringConv(const char* text, StringConvType type)
    : sourceText(text != nullptr ? text : ""), convType(type) {
    // Makes the buffer a valid empty string before the first conversion.
    outputBuffer[0] = '\0';
}

// Both possible results point into this object, so the pointer must not outlive it, and a later
// call writes over the converted text.
const char* StringConv::ToUtf8() {
    if (ConvStr("GB2312", "UTF-8", sourceText.c_str(), outputBuffer, kRoom) == nullptr)
        return sourceText.c_str();
    return outputBuffer;
}

// The caller's buffer must hold room + 1 bytes: ToUtf8 passes 4096 for a buffer of 4097.
char* StringConv::ConvStr(const char* from, const char* to, const char* text, char* buffer, int room) {
    if (text == nullptr || buffer == nullptr || room < 1) return nullptr;
    int handle = GetConvTable(from, to);
    if (handle == -1) return nullptr;
    // room bytes of text plus the terminating zero behind it.
    if (!engine::charset::convert(handle, std::string_view(text, std::strlen(text)), buffer,
                                  (size_t)room + 1))
        return nullptr;
    return buffer;
}

int StringConv::GetConvTable(const char* from, const char* to) {
    return engine::charset::openConverter(from, to);
}

// Tests the bit pattern of lead and following bytes only, not which character they encode. Null
// and the empty text count as UTF-8. E4 BD A0 passes: E4 >> 4 is 14, so two bytes must follow, and
// BD and A0 both give 2 when shifted right by 6.
bool StringConv::IsUtf8(const char* text) {
    if (text == nullptr) return true;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        unsigned char c = *p;
        int follow;
        if ((c >> 7) == 0) {
            follow = 0;
        } else if ((c >> 5) == 6) {
            follow = 1;
        } else if ((c >> 4) == 14) {
            follow = 2;
        } else if ((c >> 3) == 30) {
            follow = 3;
        } else {
            // A following byte (80 to BF) where a character should start, or a byte from F8 up.
            return false;
        }
        ++p;
        for (int i = 0; i < follow; ++i, ++p) {
            // A text cut off inside a character fails here, before p can step past the terminating
            // zero.
            if (*p == 0 || (*p >> 6) != 2) return false;
        }
    }
    return true;
}

// ---- CommonConfig ----

namespace {

// The column names of a table file's header (its second line); empty when it has none.
std::vector<std::string> headerOf(const std::string& path) {
    std::string text = engine::files::readTextAt(path);
    std::size_t start = text.find('\n');
    if (start == std::string::npos) return {};
    std::size_t end = text.find('\n', start + 1);
    // For "Title\nid\tname\n" start is 5 and end is 13, so 7 characters from position 6 are taken:
    // "id\tname". Without a second line break the rest of the text is the header.
    std::string line = text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    // With Windows line ends the '\r' would otherwise stick to the last column name and make it
    // look missing.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> columns;
    BaseFunction::SplitString(line, "\t", columns);
    return columns;
}

// Why a table the saves are matched against cannot be trusted to match them although it
// was read to its end; "" when it can. A column the saves are matched by, or one of the file
// it stands in for (a replacement in the writable folder for the shipped one), missing from
// its header; an id that does not read as a number.
std::string structureProblem(const std::string& name, const DataTable& table,
                             const std::vector<const char*>& matchedBy) {
    TableRow* header = table.GetRow(0);
    if (header == nullptr) return "no header";
    for (const char* column : matchedBy) {
        if (header->String2Index(column) < 0)
            return std::string("the column \"") + column + "\" the saves are matched by is missing";
    }
    std::vector<std::string> paths = engine::files::allPathsFor(name);
    // Index 0 is passed over as the file in use; the paths after it are the files it stands in
    // for.
    for (std::size_t i = 1; i < paths.size(); ++i) {
        for (const std::string& column : headerOf(paths[i])) {
            if (!column.empty() && header->String2Index(column.c_str()) < 0)
                return "the column \"" + column + "\" of the file it replaces (" + paths[i] + ") is missing";
        }
    }
    if (table.unparsedIds() > 0) {
        return "line " + std::to_string(table.firstUnparsedIdLine()) + ": the id \"" +
               table.firstUnparsedId() + "\" is not a number (" + std::to_string(table.unparsedIds()) +
               " such row(s))";
    }
    return "";
}

std::string toDisplay(std::string text, bool testUtf8) {
    // Replacing before the conversion cannot split a character, since both bytes of a GB2312 pair
    // lie above 0x7F and '|' does not.
    BaseFunction::StringReplace(text, "|", "\n");
    if (testUtf8 && StringConv::IsUtf8(text)) return text;
    StringConv conv(text, StringConvGb2312ToUtf8);
    // The return value copies the text into a std::string before conv, which owns the characters,
    // is destroyed.
    return conv.ToUtf8();
}

}  // namespace

// Goes through every file even after one has failed, so that reports and the log cover the whole
// set; a single incomplete file makes the result false.
bool CommonConfig::LoadConfig() {
    // The tables the saves are matched against, and the columns they are matched by, are
    // listed once in SavedColumns, for the loader and the data check.
    struct TableEntry {
        const char* name;  // "monster" for "datas/monster.txt"
        DataTable* table;
    };
    const TableEntry tables[] = {
        {"resource", &resourceTable},
        {"msg", &msgTable},
        {"information", &informationTable},
        {"effect", &effectTable},
        {"avatar", &avatarTable},
        {"role", &roleTable},
        {"monster", &monsterTable},
        {"weapon", &weaponTable},
        {"bullet", &bulletTable},
        {"game", &gameTable},
        {"tool", &toolTable},
        {"buff", &buffTable},
        {"skill", &skillTable},
        {"sound", &soundTable},
        {"guide", &guideTable},
        {"perbattlebuff", &perbattlebuffTable},
        {"store", &storeTable},
        {"login_reward", &loginRewardTable},
        {"chat_role", &chatRoleTable},
        {"change", &changeTable},
        {"code_exchange", &codeExchangeTable},
        {"boss_reward", &bossRewardTable},
    };

    // Keeps a repeated load from adding to the reports of the one before.
    reports.clear();
    bool all = true;

    auto readData = [](const std::string& name, bool* found) {
        *found = !engine::files::fullPathFor(name).empty();
        if (!*found) {
            engine::logf(engine::LogLevel::Error, "data file %s is missing", name.c_str());
            return std::string();
        }
        return engine::files::readText(name);
    };

    {
        FileReport report;
        report.name = "datas/gameconfig.ini";
        report.savesMatch = true;
        std::string text = readData(report.name, &report.found);
        // Open stands first in the condition so that it runs for a missing file too, with the
        // empty text readData returned.
        report.complete = ini.Open(text, report.name.c_str()) && report.found;
        // A file that is there but holds nothing (a replacement left empty) would give
        // every setting 0 without a word.
        if (report.found && (ini.current() == nullptr || ini.current()->size() == 0)) {
            engine::logf(engine::LogLevel::Warning,
                         "data file %s (%s) holds no settings; every setting reads as 0", report.name.c_str(),
                         engine::files::fullPathFor(report.name).c_str());
            report.complete = false;
        }
        all = all && report.complete;
        reports.push_back(report);
    }
    for (const TableEntry& entry : tables) {
        FileReport report;
        report.name = std::string("datas/") + entry.name + ".txt";
        const std::vector<const char*>& matchedBy = SavedColumns::matchedBy(entry.name);
        report.savesMatch = !matchedBy.empty();
        // A runaway file is refused before it is read.
        std::error_code sizeError;
        // For a missing file this sets sizeError instead of throwing; the size check is then
        // passed over and readData logs the file as missing.
        std::uintmax_t bytes = std::filesystem::file_size(engine::files::fullPathFor(report.name), sizeError);
        if (!sizeError && DataTable::RefuseForSize(static_cast<long long>(bytes), report.name.c_str())) {
            report.found = true;
            // The report goes in with complete still false, so a refused table the saves are
            // matched against shows up in incompleteSaveData.
            all = false;
            reports.push_back(report);
            continue;
        }
        std::string text = readData(report.name, &report.found);
        // The result is not used because Open also returns false at the empty piece after the last
        // line break, the usual end of a table file. stoppedEarly() tells that end from a real
        // stop.
        entry.table->Open(text, true, report.name.c_str());
        report.complete = report.found && !entry.table->stoppedEarly() && entry.table->GetRowCount() > 0;
        // The header is not counted: 31 rows in the table are reported as 30.
        report.rows = entry.table->GetRowCount() > 0 ? entry.table->GetRowCount() - 1 : 0;
        // An early stop is left out here because Open has already logged its own line for it.
        if (report.found && report.rows == 0 && !entry.table->stoppedEarly()) {
            engine::logf(engine::LogLevel::Warning, "data file %s (%s) has no rows", report.name.c_str(),
                         engine::files::fullPathFor(report.name).c_str());
            report.complete = false;
        }
        // Checked only for a table that is complete so far, so a file gets one log line for its
        // first problem rather than several.
        if (report.complete && report.savesMatch) {
            // Read to its end, yet a saved gun, tool, level or ally would not find its row.
            std::string problem = structureProblem(report.name, *entry.table, matchedBy);
            if (!problem.empty()) {
                engine::logf(engine::LogLevel::Warning, "data file %s (%s): %s", report.name.c_str(),
                             engine::files::fullPathFor(report.name).c_str(), problem.c_str());
                report.complete = false;
            }
        }
        all = all && report.complete;
        reports.push_back(report);
    }
    return all;
}

// Works on the reports of the last load, so before any LoadConfig the result is "" as well.
std::string CommonConfig::incompleteSaveData() const {
    std::string names;
    for (const FileReport& report : reports) {
        if (!report.savesMatch || report.complete) continue;
        if (!names.empty()) names += ", ";
        names += report.name;
    }
    return names;
}

std::string CommonConfig::getMsgString(const char* key) {
    if (key == nullptr) return std::string();
    TableRow* row = msgTable.FindRow("name", key);
    if (row == nullptr) return std::string();
    // A row without a "des" column gives the shared empty cell, and so an empty text.
    return toDisplay(row->Get("des").str(), true);
}

std::string CommonConfig::getMsgString(int id) {
    TableRow* row = msgTable.FindRowById(id);
    if (row == nullptr) return std::string();
    return toDisplay(row->Get("des").str(), false);
}

std::string CommonConfig::getWrapString(const std::string& text) {
    return toDisplay(text, true);
}
