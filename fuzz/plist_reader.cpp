// Feeds arbitrary bytes to the save files' property-list reader: it must never
// crash, and whatever it reads back must survive a write and a second read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/platform/plist_dict.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    engine::plist::Dict dict;
    auto status = engine::plist::parseDict(reinterpret_cast<const char*>(data), size, &dict);
    if (status != engine::plist::DictStatus::Ok) {
        if (!dict.empty()) std::abort();
        return 0;
    }
    std::string xml = engine::plist::toXml(dict);
    engine::plist::Dict again;
    if (engine::plist::parseDict(xml.data(), xml.size(), &again) != engine::plist::DictStatus::Ok)
        std::abort();
    return 0;
}
