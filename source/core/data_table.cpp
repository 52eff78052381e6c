/*
 * Turns tab-separated text into rows of text cells that are converted to numbers only when read.
 * Open checks the size, splits the source into lines and feeds them to ParseRow, whose first line
 * becomes the header that later rows point to for their column names. Failed cell lookups end in
 * one shared empty cell, while failed row lookups give null. Open also records why it stopped and
 * which ids were odd, for its callers to query.
 */
#include "core/data_table.h"

#include <cstdlib>
#include <cstring>

#include "core/base_function.h"
#include "core/source_lines.h"
#include "core/type_conv.h"
#include "engine/base/log.h"

namespace {

// "-12", "0" or "7": an optional minus, then digits without a leading zero, within the int
// range; what a lookup by an int id compares a cell with.
bool isPlainNumber(const std::string& text) {
    std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    std::size_t digits = text.size() - start;
    // Ten digits are enough for any int and keep atoll below from overflowing.
    if (digits == 0 || digits > 10) return false;
    if (text[start] == '0' && digits > 1) return false;
    for (std::size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    long long value = std::atoll(text.c_str());
    // 2147483648 has ten digits but is out of range. "-0" is refused because the int 0 is written
    // "0".
    return value >= -2147483648LL && value <= 2147483647LL && !(start == 1 && value == 0);
}

}  // namespace

TableCell& TableCell::NIL() {
    // Never deleted, so references to it stay valid until the program ends. Every failed lookup
    // shares it, so nothing may be written through it.
    static TableCell* nil = new TableCell();
    return *nil;
}

// Text without a leading number reads as 0, and "12a" reads as 12.
TableCell::operator int() const {
    return std::atoi(text_.c_str());
}
TableCell::operator float() const {
    return (float)std::strtod(text_.c_str(), nullptr);
}
TableCell::operator double() const {
    return std::strtod(text_.c_str(), nullptr);
}

TableRow::TableRow(TableRow* header, std::vector<std::string> fields, int line)
    : header_(header), line_(line) {
    cells_.reserve(fields.size());
    for (std::string& f : fields) cells_.emplace_back(std::move(f));
}

TableCell& TableRow::Get(const char* column) {
    if (header_ == nullptr || column == nullptr) return TableCell::NIL();
    // The header turns the name into an index, and the same index picks the cell in this row. An
    // unknown name gives -1, which GetValue answers with the empty cell.
    return GetValue(header_->String2Index(column));
}

TableCell& TableRow::GetValue(int index) {
    if (index < 0 || index >= (int)cells_.size()) return TableCell::NIL();
    return cells_[(size_t)index];
}

int TableRow::String2Index(const char* column) const {
    if (column == nullptr) return -1;
    for (size_t i = 0; i < cells_.size(); ++i) {
        if (std::strcmp(cells_[i].c_str(), column) == 0) return (int)i;
    }
    return -1;
}

DataTable::~DataTable() {
    // The table owns its rows, the header included, so row pointers and cell references handed out
    // die with it.
    for (TableRow* row : rows_) delete row;
}

bool DataTable::RefuseForSize(long long bytes, const char* label) {
    // Exactly 8388608 bytes are still accepted.
    if (bytes <= kMaxBytes) return false;
    engine::logf(engine::LogLevel::Error,
                 "table %s: %lld bytes, above the %lld a table may have: it is not read",
                 label != nullptr ? label : "table text", bytes, kMaxBytes);
    return true;
}

bool DataTable::Open(const char* source, bool skipFirst, const char* name) {
    // Only the findings of the previous reading are reset. Rows already held stay, along with
    // their header, and new ones are added behind them.
    earlyStop_ = false;
    refusedForSize_ = false;
    stop_ = Stop();
    skipped_.clear();
    unparsedIds_ = 0;
    firstUnparsedIdLine_ = 0;
    firstUnparsedId_.clear();
    const char* sizeLabel = name != nullptr ? name : (SourceLines::NamesFile(source) ? source : "table text");
    // Comes before SourceLines::Get so that an oversized source is never split into lines.
    if (RefuseForSize(SourceLines::Size(source), sizeLabel)) {
        earlyStop_ = true;
        refusedForSize_ = true;
        return false;
    }
    SourceLines src = SourceLines::Get(source);
    const char* label = name != nullptr ? name : (src.fromFile ? source : "table text");
    for (size_t i = 0; i < src.lines.size(); ++i) {
        if (i == 0 && skipFirst) continue;
        if (!ParseRow(src.lines[i].text, src.lines[i].number)) {
            bool normalEnd = src.trailingEmpty && i + 1 == src.lines.size();
            if (normalEnd) {
                // ParseRow has noted the final empty piece as a refused line; clearing that keeps
                // stop() for real early stops.
                stop_ = Stop();
            } else {
                earlyStop_ = true;
                stop_.line = src.lines[i].number;
                engine::logf(engine::LogLevel::Warning, "table %s: reading stopped at line %d: %s", label,
                             src.lines[i].number, refusal_.c_str());
            }
            return false;
        }
    }
    if (src.readError) {
        earlyStop_ = true;
        engine::logf(engine::LogLevel::Warning, "table %s: read error after line %d", label,
                     src.lines.empty() ? 0 : src.lines.back().number);
        return false;
    }
    return true;
}

bool DataTable::ParseRow(const std::string& line, int lineNumber) {
    std::vector<std::string> fields;
    BaseFunction::SplitString(line, "\t", fields);
    if (rows_.empty()) {
        rows_.push_back(new TableRow(nullptr, std::move(fields), lineNumber));
        return true;
    }
    TableRow* header = rows_.front();
    // Because the counts must match, each data row has a cell for every header column.
    if ((int)fields.size() != header->GetCellCount()) {
        stop_.blank = line.empty();
        stop_.fields = (int)fields.size();
        if (line.empty()) {
            refusal_ = "blank line";
        } else {
            refusal_ =
                va_("%d fields where the header has %d", (int)fields.size(), header->GetCellCount()).c_str();
        }
        return false;
    }
    // Counted before the id test below, so "x" is both counted and skipped, while "12a" is counted
    // and kept as a row.
    if (!isPlainNumber(fields[0])) {
        if (unparsedIds_++ == 0) {
            firstUnparsedId_ = fields[0];
            firstUnparsedIdLine_ = lineNumber;
        }
    }
    if (std::atoi(fields[0].c_str()) < 1) {
        skipped_.push_back(lineNumber);
        // True lets the reading go on: a skipped row is not an error.
        return true;
    }
    rows_.push_back(new TableRow(header, std::move(fields), lineNumber));
    return true;
}

TableRow* DataTable::GetRow(int index) const {
    if (index < 0 || index >= (int)rows_.size()) return nullptr;
    return rows_[(size_t)index];
}

TableRow* DataTable::FindRow(const char* column, const char* value) const {
    if (column == nullptr || value == nullptr) return nullptr;
    for (TableRow* row : rows_) {
        // The header row answers Get with the empty cell, so an empty value matches it first.
        if (std::strcmp(row->Get(column).c_str(), value) == 0) return row;
    }
    return nullptr;
}

TableRow* DataTable::FindRowById(int id) const {
    // Compares text, not numbers: a cell "07" is not found by the id 7.
    return FindRow("id", TypeConv(id).c_str());
}
