// Feeds arbitrary texts to the INI reader and looks up what it kept.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ini_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::string text = fuzz::contentsText(data, size);
    IniFile ini;
    ini.Open(text.c_str(), "fuzz");
    for (const char* key : {"anger_max", "default", "a", "", "s"}) {
        volatile int n = (int)ini[key];
        volatile float f = (float)ini[key];
        const char* t = (const char*)ini[key];
        (void)n;
        (void)f;
        (void)t;
        (void)(int)ini["default"][key];
    }
    return 0;
}
