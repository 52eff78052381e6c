#pragma once

// One run of the data check: the files it read with the game's own readers, the problems
// found so far, and the look-ups and rules that the checks of every domain share.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/data_table.h"
#include "core/ini_file.h"
#include "datacheck/data_check.h"
#include "datacheck/schema.h"
#include "engine/anim/skeleton_data.h"

namespace datacheck {

// Level formulas are evaluated up to this level at most (a broken max_level cannot hang the check).
constexpr int kMaxLevelsChecked = 1000;

// One table file as the game's reader read it.
struct Table {
    std::string file;  // "monster.txt"
    DataTable reader;
    bool present = false;
    // The first row of each id text, as the reader's FindRowById finds it (ids compare
    // as text), so a look-up costs the same in a table of any length.
    std::unordered_map<std::string, TableRow*> byId;

    int count() const { return reader.GetRowCount(); }
    TableRow* row(int i) const { return reader.GetRow(i); }
    // The file line of a row (0 for none).
    int line(int i) const {
        TableRow* r = row(i);
        return r != nullptr ? r->line() : 0;
    }
};

// A place in a table: its file, the line of a row and a column.
struct At {
    At(const Table* table, int rowIndex, const char* column)
        : t(table), line(table->line(rowIndex)), col(column) {}
    At(const Table* table, const TableRow* row, const char* column)
        : t(table), line(row != nullptr ? row->line() : 0), col(column) {}
    const Table* t;
    int line;
    const char* col;
};

// An asset a cell names, at its place; resolved when assets are checked.
struct AssetRef {
    std::string file;
    int line;
    std::string column;
    std::string path;
};

// An animation descriptor under the asset folder as the game's reader reads it: its skeleton,
// or why it cannot be read.
struct Figure {
    std::shared_ptr<const engine::anim::SkeletonData> data;
    bool missing = false;  // no such file
    std::string error;
};

// The cells of a row: as text, as an int and as a number (as the game converts them).
inline const std::string& cell(TableRow& r, const char* col) {
    return r.Get(col).str();
}
inline int icell(TableRow& r, const char* col) {
    return (int)r.Get(col);
}
inline double ncell(TableRow& r, const char* col) {
    return (double)r.Get(col);
}

class CheckRun {
public:
    explicit CheckRun(const DataCheckOptions& options) : opt_(options) {}

    const DataCheckOptions& options() const { return opt_; }
    std::vector<DataProblem> takeProblems() { return std::move(problems_); }

    // ---- reading: each file through the game's reader; problems of the file's layout and
    // of the cells' forms (the schema) are reported as it is read.
    void loadIni();
    void loadTable(const std::string& name, const std::vector<Col>& cols);

    // ---- reporting
    void add(const std::string& file, int line, const std::string& column, const std::string& what) {
        problems_.push_back(DataProblem{file, line, column, what});
    }
    void add(const At& at, const std::string& what) { add(at.t->file, at.line, at.col, what); }

    // ---- look-ups
    Table* table(const std::string& name);
    // The row of that id; none for an id below 1.
    TableRow* find(const std::string& name, int id);
    // Calls f(row index, row) for every data row.
    void rows(const std::string& name, const std::function<void(int, TableRow&)>& f);

    // ---- the settings
    bool hasKey(const char* key);
    std::string iniText(const char* key);
    int iniInt(const char* key);
    // The line that sets key (0 when none does).
    int iniLine(const char* key);
    void iniProblem(const char* key, const std::string& what) {
        add("gameconfig.ini", iniLine(key), key, what);
    }
    IniFile& ini() { return ini_; }
    const std::map<std::string, int>& iniLines() const { return iniLines_; }

    // ---- rules every domain uses
    // A cell that names a row of another table; 0 (and, when allowed, empty) names none.
    void ref(const At& at, const std::string& target, int id, bool zeroOk = true);
    void soundRef(const At& at, int id);
    // A '_' list of sound ids.
    void soundList(const At& at, const std::string& text);
    // A message key of msg.txt.
    void msgRef(const At& at, const std::string& key, bool emptyOk);
    // A currency: 1 (coins) or 2 (gold).
    void costType(const At& at, int type);
    // A level formula that must be at least min at every level from 1 to maxLevel.
    void formulaAtLeast(const At& at, const std::string& text, double min, int maxLevel);
    // The items of a reward list, by item type.
    void itemRefs(const At& at, const std::string& text);
    static bool rewardTypeKnown(int type);

    // The message keys of msg.txt (filled by the message check, which runs first).
    std::set<std::string>& msgKeys() { return msgKeys_; }

    // Assets named by cells, resolved by the asset check: files or manifest entries,
    // the sprite sheets of frame bullets (".plist" added) and of effects (".plist" and ".png").
    void asset(const At& at, const std::string& path) {
        if (!path.empty()) assets_.push_back({at.t->file, at.line, at.col, path});
    }
    std::vector<AssetRef>& assets() { return assets_; }
    std::vector<AssetRef>& frameSheets() { return frameSheets_; }
    std::vector<AssetRef>& effectSheets() { return effectSheets_; }
    // The descriptor at that path below the asset folder, read once per run.
    const Figure& figure(const std::string& path);

private:
    std::string readFile(const std::string& name, bool* ok);

    DataCheckOptions opt_;
    std::vector<DataProblem> problems_;
    std::map<std::string, std::unique_ptr<Table>> tables_;
    IniFile ini_;
    std::map<std::string, int> iniLines_;
    std::set<std::string> msgKeys_;
    std::vector<AssetRef> assets_;
    std::vector<AssetRef> effectSheets_;
    std::vector<AssetRef> frameSheets_;
    std::map<std::string, Figure> figures_;
};

}  // namespace datacheck
