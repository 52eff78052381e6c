#include "engine/platform/charset.h"

#include <cerrno>
#include <iconv.h>
#include <map>
#include <mutex>
#include <vector>

namespace engine::charset {

namespace {

struct Cache {
    std::mutex mutex;
    std::map<std::string, int> byPair;
    std::vector<iconv_t> handles;  // index = handle; closed slots hold (iconv_t)-1

    // Converters still open at exit are closed with the cache (leak checks see them).
    ~Cache() {
        for (iconv_t h : handles) {
            if (h != reinterpret_cast<iconv_t>(-1)) iconv_close(h);
        }
    }
};

Cache& cache() {
    static Cache c;
    return c;
}

const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);

void closeAllLocked(Cache& c) {
    for (iconv_t& h : c.handles) {
        if (h != kClosed) iconv_close(h);
        h = kClosed;
    }
    c.handles.clear();
    c.byPair.clear();
}

}  // namespace

int openConverter(const char* from, const char* to) {
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (from == nullptr && to == nullptr) {
        closeAllLocked(c);
        return -1;
    }
    if (from == nullptr || to == nullptr) return -1;
    std::string key = std::string(from) + "_" + to;
    auto it = c.byPair.find(key);
    if (it != c.byPair.end()) return it->second;
    iconv_t h = iconv_open(to, from);
    if (h == kClosed) return -1;
    int handle = static_cast<int>(c.handles.size());
    c.handles.push_back(h);
    c.byPair.emplace(std::move(key), handle);
    return handle;
}

bool convert(int handle, std::string_view input, char* out, std::size_t outSize, std::size_t* written) {
    if (written) *written = 0;
    if (out == nullptr || outSize == 0) return false;
    out[0] = '\0';
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (handle < 0 || static_cast<std::size_t>(handle) >= c.handles.size()) return false;
    iconv_t h = c.handles[static_cast<std::size_t>(handle)];
    if (h == kClosed) return false;
    // Back to the initial shift state, so a failed conversion never leaks into the next.
    iconv(h, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* dst = out;
    std::size_t room = outSize - 1;  // keep one byte for the terminating zero
    std::size_t outLeft = room;
    bool ok = iconv(h, inLeft ? &in : nullptr, inLeft ? &inLeft : nullptr, &dst, &outLeft) !=
              static_cast<std::size_t>(-1);
    // Flush the shift state of stateful targets.
    if (ok) ok = iconv(h, nullptr, nullptr, &dst, &outLeft) != static_cast<std::size_t>(-1);
    if (!ok || inLeft != 0) {
        out[0] = '\0';
        return false;
    }
    std::size_t len = room - outLeft;
    out[len] = '\0';
    if (written) *written = len;
    return true;
}

void closeAll() {
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    closeAllLocked(c);
}

std::size_t openCount() {
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.byPair.size();
}

bool gb2312ToUtf8(std::string_view input, std::string* out) {
    out->clear();
    int h = openConverter("GB2312", "UTF-8");
    if (h < 0) return false;
    // A GB2312 character is at most 2 bytes and becomes at most 3 in UTF-8.
    std::vector<char> buf(input.size() * 2 + 4);
    std::size_t len = 0;
    if (!convert(h, input, buf.data(), buf.size(), &len)) return false;
    out->assign(buf.data(), len);
    return true;
}

std::string validUtf8(std::string_view text) {
    static const char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // How many continuation bytes follow the lead byte, and the range of the first one.
        int need = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            need = 1;
        } else if (c == 0xE0) {
            need = 2;
            lo = 0xA0;
        } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
            need = 2;
        } else if (c == 0xED) {
            need = 2;
            hi = 0x9F;  // no surrogates
        } else if (c == 0xF0) {
            need = 3;
            lo = 0x90;
        } else if (c >= 0xF1 && c <= 0xF3) {
            need = 3;
        } else if (c == 0xF4) {
            need = 3;
            hi = 0x8F;  // nothing above U+10FFFF
        } else {
            out += kReplacement;
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        int got = 0;
        while (got < need && j < n && s[j] >= lo && s[j] <= hi) {
            lo = 0x80;
            hi = 0xBF;
            ++j;
            ++got;
        }
        if (got == need)
            out.append(text.data() + i, j - i);
        else
            out += kReplacement;  // the lead byte and the continuation bytes that fitted
        i = j;
    }
    return out;
}

}  // namespace engine::charset
