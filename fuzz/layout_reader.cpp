// Layout files come with the game's data; a broken or hostile one must give a
// clean null, never a crash or a leak. Each input is parsed and, when it
// parses, built into widgets, which are then dropped.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/ref.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widget.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ui::Widget* root = engine::ui::LayoutReader::loadFromText(text, "fuzz.json");
    if (root) {
        // Walk what was built: clone it and look a name up.
        engine::ui::Widget* copy = root->clone();
        (void)engine::ui::findWidget(copy ? copy : root, "bg");
    }
    engine::AutoreleasePool::instance().drain();
    return 0;
}
