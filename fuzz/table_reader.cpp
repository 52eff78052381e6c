// Feeds arbitrary texts to the table reader and walks what it kept, and where it kept it from.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/data_table.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::string text = fuzz::contentsText(data, size);
    for (bool skipFirst : {true, false}) {
        DataTable table;
        table.Open(text.c_str(), skipFirst, "fuzz");
        TableRow* header = table.GetRow(0);
        for (int i = 0; i < table.GetRowCount(); ++i) {
            TableRow* row = table.GetRow(i);
            for (int c = -1; c <= row->GetCellCount(); ++c) {
                TableCell& cell = row->GetValue(c);
                volatile int n = (int)cell;
                volatile double d = (double)cell;
                (void)n;
                (void)d;
                if (header != nullptr && c >= 0 && c < header->GetCellCount())
                    (void)row->Get((const char*)header->GetValue(c));
            }
        }
        (void)table.FindRowById(1);
        (void)table.FindRow("name", "");
        // Rows and skipped lines come in file order, all before the line the reading stopped at.
        int last = 0;
        for (int i = 0; i < table.GetRowCount(); ++i) {
            if (table.GetRow(i)->line() <= last) __builtin_trap();
            last = table.GetRow(i)->line();
        }
        for (int line : table.skippedLines()) {
            if (table.stop().line > 0 && line >= table.stop().line) __builtin_trap();
        }
        if (table.stop().line > 0 && table.stop().line <= last) __builtin_trap();
    }
    return 0;
}
