#pragma once

#include <string>
#include <vector>

// One table cell or INI value, kept as the text that stood in the line and
// converted at every read: atoi for integers, strtod for reals.
class TableCell {
public:
    TableCell() = default;
    explicit TableCell(std::string text) : text_(std::move(text)) {}

    // The shared empty cell every missing lookup returns.
    static TableCell& NIL();

    operator int() const;
    operator float() const;
    operator double() const;
    operator char const*() const { return text_.c_str(); }
    operator char*() { return text_.data(); }

    int toInt() const { return (int)*this; }
    float toFloat() const { return (float)*this; }
    double toDouble() const { return (double)*this; }
    const char* c_str() const { return text_.c_str(); }
    const std::string& str() const { return text_; }
    bool empty() const { return text_.empty(); }

private:
    std::string text_;
};

// One row: its cells in column order, linked to its table's header row (none for
// the header row itself), and the source line it was read from.
class TableRow {
public:
    TableRow(TableRow* header, std::vector<std::string> fields, int line = 0);

    // The cell of the first column with that name; TableCell::NIL() for the header
    // row, an unknown column or a short row.
    TableCell& Get(const char* column);
    TableCell& GetValue(const char* column) { return Get(column); }
    TableCell& GetValue(int index);
    TableCell& operator[](const char* column) { return Get(column); }
    TableCell& Get(const std::string& column) { return Get(column.c_str()); }
    TableCell& operator[](const std::string& column) { return Get(column.c_str()); }

    // Asked of the header row: index of the first cell equal to the name, or -1.
    int String2Index(const char* column) const;
    int GetCellCount() const { return (int)cells_.size(); }
    TableRow* header() const { return header_; }
    // 1-based line of the source the row was read from (0 when it came from elsewhere).
    int line() const { return line_; }

private:
    TableRow* header_;
    std::vector<TableCell> cells_;
    int line_;
};

// A tab-separated table. Row 0 is the header of column names; data rows are 1 to
// GetRowCount() - 1. Lookups are linear scans.
class DataTable {
public:
    DataTable() = default;
    ~DataTable();
    DataTable(const DataTable&) = delete;
    DataTable& operator=(const DataTable&) = delete;

    // A table source above this size is refused whole, with one log line naming it: the
    // largest real table is a few kilobytes, and a runaway file (generated or corrupt) must
    // not cost the game its memory and its start-up. The game's loading and the data check
    // hold the table files to the same limit.
    static constexpr long long kMaxBytes = 8LL * 1024 * 1024;
    // True, after one error line naming label, when a source of that many bytes is above
    // kMaxBytes.
    static bool RefuseForSize(long long bytes, const char* label);

    // Reads the table from a file the source names, or else from the source text.
    // skipFirst drops line 0 (every table file has a title line). False when the
    // reading stopped early (a blank line, a line with another field count than
    // the header, a source above kMaxBytes); the rows read so far stay. name labels
    // the log line of an early stop (the source itself when it is a file).
    bool Open(const char* source, bool skipFirst, const char* name = nullptr);
    bool Open(const std::string& source, bool skipFirst, const char* name = nullptr) {
        return Open(source.c_str(), skipFirst, name);
    }
    // One line (lineNumber its place in the source, for the row): false ends the reading.
    bool ParseRow(const std::string& line, int lineNumber = 0);

    int GetRowCount() const { return (int)rows_.size(); }
    TableRow* GetRow(int index) const;
    // First row (the header row included) whose cell in the column is exactly value.
    TableRow* FindRow(const char* column, const char* value) const;
    TableRow* FindRow(const std::string& column, const std::string& value) const {
        return FindRow(column.c_str(), value.c_str());
    }
    TableRow* FindRowById(int id) const;
    TableRow* FindRowById(const char* id) const { return FindRow("id", id); }
    TableRow* FindRowById(const std::string& id) const { return FindRow("id", id.c_str()); }

    // The last Open stopped before the end of its text for another reason than the
    // empty piece behind the text's last line break (which ends every table).
    bool stoppedEarly() const { return earlyStop_; }
    // The last Open refused its source for its size (and read nothing of it).
    bool refusedForSize() const { return refusedForSize_; }

    // Where the last Open stopped early: the refused line, and whether it was blank or
    // else how many fields it had (against the header's). line is 0 when the reading was
    // not refused a line (it read to the end, or a read error ended it).
    struct Stop {
        int line = 0;
        bool blank = false;
        int fields = 0;
    };
    const Stop& stop() const { return stop_; }
    // Lines of the last Open that gave no row because their id is below 1, in order.
    const std::vector<int>& skippedLines() const { return skipped_; }
    // Data rows of the last Open whose id (the first cell) is not written as a plain number,
    // such as "12a", "x" or " 7": the lookups by id no longer find them, and a row whose id
    // reads below 1 is skipped. The first one's line in the source and its id text.
    int unparsedIds() const { return unparsedIds_; }
    int firstUnparsedIdLine() const { return firstUnparsedIdLine_; }
    const std::string& firstUnparsedId() const { return firstUnparsedId_; }

private:
    std::vector<TableRow*> rows_;
    // Why the last ParseRow refused its line, for the log.
    std::string refusal_;
    bool earlyStop_ = false;
    bool refusedForSize_ = false;
    Stop stop_;
    std::vector<int> skipped_;
    int unparsedIds_ = 0;
    int firstUnparsedIdLine_ = 0;
    std::string firstUnparsedId_;
};
