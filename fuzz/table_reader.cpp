// Feeds arbitrary texts to the table reader and walks what it kept, and where it kept it from.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/tablefile.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::string text = fuzz::contentsText(data, size);
    for (bool skipFirst : {true, false}) {
        CTableFile table;
        table.Open(text.c_str(), skipFirst, "fuzz");
        RecoderItem* header = table.GetRecoder(0);
        for (int i = 0; i < table.GetRecoderCount(); ++i) {
            RecoderItem* row = table.GetRecoder(i);
            for (int c = -1; c <= row->GetGirdCount(); ++c) {
                GirdItem& cell = row->GetValue(c);
                volatile int n = (int)cell;
                volatile double d = (double)cell;
                (void)n;
                (void)d;
                if (header != nullptr && c >= 0 && c < header->GetGirdCount())
                    (void)row->Get((const char*)header->GetValue(c));
            }
        }
        (void)table.FindRecoderById(1);
        (void)table.FindRecoder("name", "");
        // Rows and skipped lines come in file order, all before the line the reading stopped at.
        int last = 0;
        for (int i = 0; i < table.GetRecoderCount(); ++i) {
            if (table.GetRecoder(i)->line() <= last) __builtin_trap();
            last = table.GetRecoder(i)->line();
        }
        for (int line : table.skippedLines()) {
            if (table.stop().line > 0 && line >= table.stop().line) __builtin_trap();
        }
        if (table.stop().line > 0 && table.stop().line <= last) __builtin_trap();
    }
    return 0;
}
