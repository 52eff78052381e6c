// Feeds arbitrary bytes to the skeleton descriptor reader: it must return a
// skeleton or an error, never crash, hang or read out of bounds, and what it
// returns must keep the promises the runtime relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/anim/skeleton_data.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto sk = engine::anim::parseSkeletonDescriptor(text, "fuzz.json", &error);
    if (!sk) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (sk->name.empty() || !(sk->fps > 0) || sk->fps > engine::anim::kMaxFps) std::abort();
    for (size_t i = 0; i < sk->bones.size(); ++i) {
        const auto& b = sk->bones[i];
        if (b.parent >= static_cast<int>(i)) std::abort();
        if (b.display >= static_cast<int>(b.displays.size())) std::abort();
    }
    for (const auto& m : sk->movements) {
        if (m.frames < 1 || m.frames > engine::anim::kMaxFrames) std::abort();
        for (const auto& e : m.events) {
            if (e.frame < 0 || e.frame >= m.frames) std::abort();
        }
        for (const auto& t : m.tracks) {
            if (t.bone < 0 || t.bone >= static_cast<int>(sk->bones.size()) || t.keys.empty()) std::abort();
            for (size_t k = 1; k < t.keys.size(); ++k) {
                if (t.keys[k].frame <= t.keys[k - 1].frame) std::abort();
            }
        }
        if (sk->findMovement(m.name) != &m) std::abort();
    }
    return 0;
}
