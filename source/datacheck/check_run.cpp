/*
 * Loads the settings and the tables through the game's readers, keeps them for the length of one
 * run, and gives the domain checks their look-ups and shared rules. Loading comes first: find()
 * and rows() answer from tables_, and the settings look-ups from ini_ and iniLines_. Layout and
 * cell-form problems are recorded during loading, so the later rules return quietly on text that
 * does not parse instead of reporting it again. Problems go through add() into one list, in the
 * order they are found, and a failed rule does not stop the run.
 */
#include "datacheck/check_run.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/base_function.h"
#include "core/cell_parser.h"
#include "core/source_lines.h"
#include "item_types.h"

namespace datacheck {

// ------------------------------------------------------------------ reading

std::string CheckRun::readFile(const std::string& name, bool* ok) {
    // Binary mode keeps the bytes as they are on disk, line breaks included, so the size and the
    // text match what the file holds.
    std::ifstream in(opt_.assetsDir + "/datas/" + name, std::ios::binary);
    *ok = (bool)in;
    std::ostringstream s;
    if (in) s << in.rdbuf();
    return s.str();
}

// Stores a Table under the name on each way out, even when the file is missing or too big. Later
// checks therefore get a non-null table and must test present before they complain about its
// contents.
void CheckRun::loadTable(const std::string& name, const std::vector<Col>& cols) {
    auto t = std::make_unique<Table>();
    t->file = name + ".txt";
    // The game refuses a runaway file whole, before reading it; so does the check.
    std::error_code sizeError;
    // The error_code form does not throw. When the size cannot be had, the code falls through to
    // readFile, which reports a missing file.
    std::uintmax_t bytes = std::filesystem::file_size(opt_.assetsDir + "/datas/" + t->file, sizeError);
    if (!sizeError && (long long)bytes > DataTable::kMaxBytes) {
        add(t->file, 0, "-",
            std::to_string(bytes) + " bytes, above the " + std::to_string(DataTable::kMaxBytes) +
                " a table may have: the game does not read it");
        tables_[name] = std::move(t);
        return;
    }
    bool ok = false;
    std::string text = readFile(t->file, &ok);
    if (!ok) {
        add(t->file, 0, "-", "missing file");
        tables_[name] = std::move(t);
        return;
    }
    t->present = true;
    // Open is false after every table that ends with a line break; stoppedEarly() tells a
    // real stop, and stop() where it is.
    DataTable& reader = t->reader;
    reader.Open(text, true, t->file.c_str());

    // Row 0 is the header, so data rows start at index 1 throughout this class.
    TableRow* header = reader.GetRow(0);
    if (header == nullptr)
        add(t->file, 1, "-", "no header line (line 1 is skipped, line 2 names the columns)");

    // The rows in file order, with the lines the reader skipped for an id below 1.
    const std::vector<int>& skipped = reader.skippedLines();
    size_t nextSkipped = 0;
    auto skippedUpTo = [&](int line) {
        for (; nextSkipped < skipped.size() && skipped[nextSkipped] < line; ++nextSkipped)
            add(t->file, skipped[nextSkipped], "id", "id below 1: the row is skipped");
    };
    for (int i = 1; i < t->count(); ++i) {
        TableRow& r = *t->row(i);
        int lineNo = r.line();
        skippedUpTo(lineNo);
        bool ascii = true;
        // The bytes are taken as unsigned char because a plain char may be signed, and then no
        // byte would ever compare as 128 or more. One report covers the whole row.
        for (int c = 0; c < r.GetCellCount() && ascii; ++c)
            for (unsigned char ch : r.GetValue(c).str())
                if (ch >= 128) ascii = false;
        if (!ascii) add(t->file, lineNo, "-", "non-ASCII text: the screens read table texts as GB2312");
        const std::string& id = r.GetValue(0).str();
        // The id must survive the trip to int and back, because find() searches for str(id). A row
        // written "007" is keyed as "007", so a look-up of 7 would miss it.
        if (!isWhole(id) || str(r.GetValue(0).toInt()) != id)
            add(t->file, lineNo, "id", "id '" + id + "' is not written as a plain number");
        // emplace leaves an existing entry alone, so the first row keeps the id and later ones are
        // only reported.
        if (!t->byId.emplace(id, &r).second) add(t->file, lineNo, "id", "duplicate id " + id);
    }
    // Flushes the skipped lines that stand below the last row, which no row in the loop could
    // trigger.
    skippedUpTo(INT32_MAX);

    bool stopReported = false;
    if (reader.stoppedEarly() && reader.stop().line > 0) {
        const DataTable::Stop& stop = reader.stop();
        if (stop.blank) {
            add(t->file, stop.line, "-", "blank line ends the table: the rows below it are not read");
        } else {
            add(t->file, stop.line, "-",
                str(stop.fields) + " cells where the header has " + str(header->GetCellCount()) +
                    ": the table ends here and the rows below it are not read");
            stopReported = true;
        }
    }
    if (reader.stoppedEarly() && !stopReported)
        add(t->file, 0, "-", "the table reader stopped before the end of the file");

    // Columns and cell forms; a cell is read by its column's place, as Get finds it.
    for (const auto& c : cols) {
        // Without a header the index is -1 for each column, so all of the schema's columns are
        // reported as missing and no cell is read.
        int index = header ? header->String2Index(c.name) : -1;
        if (index < 0) {
            add(t->file, 2, c.name, "missing column");
            continue;
        }
        for (int i = 1; i < t->count(); ++i) {
            const std::string& v = t->row(i)->GetValue(index).str();
            // An empty cell never reaches formatProblem: it is either allowed by the column or
            // reported as empty.
            if (v.empty()) {
                if (!c.optional) add(t->file, t->line(i), c.name, "empty cell");
                continue;
            }
            std::string err = formatProblem(c.kind, v);
            if (!err.empty()) add(t->file, t->line(i), c.name, err + " (cell '" + v + "')");
        }
    }
    // Only the pointer moves. The Table stays where it is on the heap, so the row pointers kept in
    // byId remain valid.
    tables_[name] = std::move(t);
}

// Reads the file twice over: ini_ takes the values as the game would, then a second pass over the
// lines records where each key stands, which iniLine() needs to place a problem.
void CheckRun::loadIni() {
    bool ok = false;
    std::string text = readFile("gameconfig.ini", &ok);
    if (!ok) {
        add("gameconfig.ini", 0, "-", "missing file");
        return;
    }
    if (!ini_.Open(text, "gameconfig.ini")) add("gameconfig.ini", 0, "-", "the file is not read to its end");
    // Where each key stands, and the lines the reader passes over, in the lines the reader read.
    for (const SourceLine& line : SourceLines::Get(text.c_str()).lines) {
        std::string l = BaseFunction::MakeStringClean(line.text);
        if (l.empty() || l[0] == ';' || l[0] == '#') continue;
        if (l[0] == '[') {
            add("gameconfig.ini", line.number, "-",
                "section header: keys are looked up in the section opened last only, keep the file flat");
            continue;
        }
        size_t eq = l.find('=');
        // A key has to begin with an ASCII letter and be followed by '='. A line such as "3=x" or
        // "speed" is reported and gets no entry in iniLines_.
        bool letter = (l[0] >= 'a' && l[0] <= 'z') || (l[0] >= 'A' && l[0] <= 'Z');
        if (!letter || eq == std::string::npos) {
            add("gameconfig.ini", line.number, "-", "line is ignored by the reader");
            continue;
        }
        std::string key = BaseFunction::MakeStringClean(l.substr(0, eq));
        if (iniLines_.count(key))
            add("gameconfig.ini", line.number, key, "key given twice; the later one wins");
        // Overwrites an earlier entry, so a repeated key points at its last line, the one whose
        // value counts.
        iniLines_[key] = line.number;
    }
}

// Results are cached by path, failures too, so a broken descriptor is opened and parsed once
// however many rows name it. The returned reference stays valid while more figures are added,
// since std::map does not move its elements.
const Figure& CheckRun::figure(const std::string& path) {
    auto [it, added] = figures_.try_emplace(path);
    if (!added) return it->second;
    Figure& f = it->second;
    f.error = formatProblem(Kind::Path, path);
    if (!f.error.empty()) return f;
    std::ifstream in(opt_.assetsDir + "/" + path, std::ios::binary);
    if (!in) {
        // Set only when the file cannot be opened. A malformed path or an unreadable descriptor
        // leaves missing false and fills error alone, so a caller can tell the cases apart.
        f.missing = true;
        f.error = "animation descriptor '" + path + "' is missing";
        return f;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    f.data = engine::anim::parseSkeletonDescriptor(text.str(), path, &error);
    if (!f.data) f.error = "the game cannot read the animation descriptor: " + error;
    return f;
}

// ------------------------------------------------------------------ look-ups

Table* CheckRun::table(const std::string& name) {
    auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : it->second.get();
}

TableRow* CheckRun::find(const std::string& name, int id) {
    Table* t = table(name);
    if (!t || id < 1) return nullptr;
    // byId is keyed by the id's text, hence the conversion. Of several rows with one id, the first
    // is returned.
    auto it = t->byId.find(str(id));
    return it == t->byId.end() ? nullptr : it->second;
}

// Starts at 1 to pass over the header. A name that was never loaded calls f not at all, so callers
// need no test of their own.
void CheckRun::rows(const std::string& name, const std::function<void(int, TableRow&)>& f) {
    Table* t = table(name);
    if (!t) return;
    for (int i = 1; i < t->count(); ++i) f(i, *t->row(i));
}

bool CheckRun::hasKey(const char* key) {
    IniSection* s = ini_.current();
    // Compares addresses, not text: an absent key yields the shared NIL cell, whereas a key with
    // an empty value has a cell of its own and counts as present.
    return s && &(*s)[key] != &TableCell::NIL();
}

// Gives empty text both for an absent key and for an empty value; use hasKey() where the
// difference matters.
std::string CheckRun::iniText(const char* key) {
    return hasKey(key) ? (*ini_.current())[key].str() : std::string();
}

int CheckRun::iniInt(const char* key) {
    int v = 0;
    CellParser::readStringData(iniText(key), v);
    return v;
}

int CheckRun::iniLine(const char* key) {
    auto it = iniLines_.find(key);
    return it == iniLines_.end() ? 0 : it->second;
}

// ------------------------------------------------------------------ shared rules

void CheckRun::ref(const At& at, const std::string& target, int id, bool zeroOk) {
    // With zeroOk false, an id of 0 goes on to find(), which returns null below 1, so it is
    // reported. Negative ids are reported in either case.
    if (id == 0 && zeroOk) return;
    if (!find(target, id)) add(at, "no " + target + ".txt row with id " + str(id));
}

void CheckRun::soundRef(const At& at, int id) {
    if (id == 0) return;
    if (!find("sound", id)) add(at, "no sound.txt row with id " + str(id));
}

void CheckRun::soundList(const At& at, const std::string& text) {
    std::vector<int> ids;
    ParseReport report;
    CellParser::readStringData(text, ids, &report);
    if (!report.ok()) return;  // the form check reports it
    for (int id : ids) soundRef(at, id);
}

void CheckRun::msgRef(const At& at, const std::string& key, bool emptyOk) {
    if (key.empty()) {
        if (!emptyOk) add(at, "empty message key");
        return;
    }
    // Depends on msgKeys_ being filled already; before that, each non-empty key would be reported
    // as unknown.
    if (!msgKeys_.count(key)) add(at, "no msg.txt row named '" + key + "'");
}

void CheckRun::costType(const At& at, int type) {
    if (type != 1 && type != 2) add(at, "currency must be 1 (coins) or 2 (gold)");
}

// Stops at the first level that falls short, so one bad formula gives one problem and not one for
// each level.
void CheckRun::formulaAtLeast(const At& at, const std::string& text, double min, int maxLevel) {
    LevelData formula;
    ParseReport report;
    CellParser::readStringData(text, formula, &report);
    if (!report.ok()) return;
    // The clamp keeps the loop between 1 and 1000 rounds: a maxLevel of 0 still tests level 1, and
    // 5000 tests up to level 1000.
    for (int l = 1; l <= std::clamp(maxLevel, 1, kMaxLevelsChecked); ++l) {
        double v = CellParser::calcLevelData(formula, l);
        if (v < min) {
            std::ostringstream s;
            s << "is " << v << " at level " << l << ", below " << min;
            add(at, s.str());
            return;
        }
    }
}

bool CheckRun::rewardTypeKnown(int type) {
    // A range test that leans on the order of the ItemType values; a type added outside Coin to
    // Store would count as unknown here.
    return type >= ItemType::Coin && type <= ItemType::Store;
}

// What an entry must satisfy depends on its type: some need a count, others need their id to have
// a row in the table that belongs to the type. A new item type needs a case here, or its entries
// are reported as unknown.
void CheckRun::itemRefs(const At& at, const std::string& text) {
    std::vector<TypeIdNum> items;
    ParseReport report;
    CellParser::readStringData(text, items, &report);
    if (!report.ok() || text.empty()) return;
    for (const auto& it : items) {
        switch (it.type) {
            case ItemType::Coin:
            case ItemType::Gold:
            case ItemType::Energy:
            case ItemType::Bread:
            case ItemType::Rage:
            case ItemType::Exp:
                // These types are not looked up by id, so the count is the only thing to test.
                if (it.num < 1) add(at, "item of type " + str(it.type) + " with a count below 1");
                break;
            case ItemType::HeroProp:
            case ItemType::Unused12:
                break;
            case ItemType::Tool: {
                // A row alone is not enough for a tool: with a cost_type below 1 the reward would
                // name something the player can never hold.
                TableRow* r = find("tool", it.id);
                if (!r)
                    add(at, "no tool.txt row with id " + str(it.id));
                else if (icell(*r, "cost_type") < 1)
                    add(at, "tool " + str(it.id) + " can never be owned (its cost_type is below 1)");
                break;
            }
            case ItemType::Gun:
            case ItemType::Ammo:
                ref(at, "weapon", it.id, false);
                break;
            case ItemType::Ally: {
                TableRow* r = find("monster", it.id);
                // The row is tested first because icell() needs one; an ordinary monster exists in
                // the same table but is refused as a reward.
                if (!r)
                    add(at, "no monster.txt row with id " + str(it.id));
                else if (icell(*r, "isAlly") < 1)
                    add(at, "monster " + str(it.id) + " is not an ally or boat");
                break;
            }
            case ItemType::Unused13:
                // A monster the level introduces before its battle.
                ref(at, "monster", it.id, false);
                break;
            case ItemType::Store:
                ref(at, "store", it.id, false);
                break;
            default:
                add(at, "unknown item type " + str(it.type));
        }
    }
}

}  // namespace datacheck
