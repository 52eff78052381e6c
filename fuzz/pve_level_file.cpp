// The level file's "pve" text: any input is read without a crash, and what the manager
// writes back reads back to the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/common_config.h"
#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "progression/pve_manager.h"

namespace {

PveManager* setUp() {
    engine::setLogSink([](engine::LogLevel, std::string_view) {});
    // An empty writable folder: the manager finds no level file and writes none.
    char tmpl[] = "/tmp/zavel_fuzz_pve_XXXXXX";
    const char* dir = mkdtemp(tmpl);
    engine::files::setWritableFolder(dir ? dir : "/tmp");
    CommonConfig* config = Singleton<CommonConfig>::GetSingleton();
    config->gameTable.Open("t\nid\tcoin\tisboss\treward\n1\t10\t0\t\n2\t10\t0\t13_4_1\n", true);
    config->storeTable.Open("t\nid\ttype\tothertype\tgoods\texpend\tprop\n1\t5\t1\t3\t0\t20\n", true);
    return Singleton<PveManager>::GetSingleton();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PveManager* pve = setUp();
    pve->readData(std::string(reinterpret_cast<const char*>(data), size));
    std::string written = pve->writeData();
    pve->readData(written);
    if (pve->writeData() != written) std::abort();
    return 0;
}
