// Feeds arbitrary texts to the INI reader and looks up what it kept.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/inifile.h"
#include "engine/base/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::setLogLevel(engine::LogLevel::Off);
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\n') == std::string::npos) text += '\n';
    CIniFile ini;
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
