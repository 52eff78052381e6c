/*
 * Turns the bytes of an XML property list into a SheetData: a texture name, a texture size and one
 * flat list of named rectangles. parseSheet checks the raw bytes, parses them, then reads the
 * top-level keys in a fixed order, with explicit frames before sequences. Both kinds append to the
 * same frame list and record their names in one shared set, which is how a sequence notices a name
 * that is already taken. A Reader travels through all the steps and keeps the first error; helpers
 * return false, the callers unwind, and parseSheet copies the message out.
 */
#include "engine/anim/sheet_data.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>

#include "engine/base/log.h"

namespace engine::anim {

// A negative number is treated as 0. Padding is a minimum width and cuts nothing off: number 12345
// with 4 digits stays "12345".
std::string sequenceFrameName(std::string_view prefix, int number, int digits, std::string_view suffix) {
    std::string n = std::to_string(number < 0 ? 0 : number);
    std::string out(prefix);
    // The size test also keeps the subtraction below from wrapping: "7" with 4 digits appends 4 -
    // 1 = 3 zeros.
    if (digits > 0 && static_cast<int>(n.size()) < digits)
        out.append(static_cast<size_t>(digits) - n.size(), '0');
    out += n;
    out += suffix;
    return out;
}

namespace {

constexpr const char* kFormatName = "zavel-sheet";
// Upper bound for the numbers as they stand in the file; positions computed for a sequence are not
// held to it.
constexpr double kMaxCoord = 65536.0;

// Lets a unique_ptr own the parsed tree. Freeing the root frees its child nodes too, so nodes
// fetched from it are borrowed and must not outlive it.
struct PlistDeleter {
    void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};

// Typed access to plist nodes with range checks and one error slot. It keeps a reference to the
// source name, so that string must outlive the Reader.
class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    // Returns false so that a check can end with "return fail(...)". A later message is dropped,
    // so an outer, vaguer failure cannot hide the precise one set further in.
    bool fail(const std::string& place, const std::string& what) {
        if (error_.empty()) error_ = source_ + ": " + place + ": " + what;
        return false;
    }
    const std::string& error() const { return error_; }

    // An unknown key leads to a warning and not to a failure. The set of reported keys is static,
    // so a key is logged once per process, with the file and place where it was first met.
    void checkKeys(plist_t dict, const std::string& place, std::initializer_list<const char*> known) {
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(dict, &it);
        if (!it) return;
        for (;;) {
            char* key = nullptr;
            plist_t val = nullptr;
            // libplist hands out a copy of the key that the caller has to free, while the value
            // still belongs to the dictionary. A null value marks the end.
            plist_dict_next_item(dict, it, &key, &val);
            if (!val) {
                std::free(key);
                break;
            }
            bool found = false;
            for (const char* k : known) {
                if (key && std::string_view(key) == k) found = true;
            }
            if (!found && key) {
                static std::set<std::string> warned;
                if (warned.insert(key).second) {
                    logf(LogLevel::Warning, "%s: %s: unknown key \"%s\" skipped", source_.c_str(),
                         place.c_str(), key);
                }
            }
            std::free(key);
        }
        std::free(it);
    }

    // Length is counted in bytes, and *out is written after all checks have passed, so a default
    // in it survives a failure.
    bool text(plist_t node, const std::string& place, std::string* out, bool allowEmpty) {
        if (!node || plist_get_node_type(node) != PLIST_STRING) return fail(place, "must be a string");
        uint64_t len = 0;
        const char* p = plist_get_string_ptr(node, &len);
        std::string s(p ? p : "", p ? static_cast<size_t>(len) : 0);
        if (s.size() > 1024) return fail(place, "is longer than 1024 characters");
        if (!allowEmpty && s.empty()) return fail(place, "must not be empty");
        // The unsigned type matters: as a signed char, a UTF-8 byte of 0x80 or more would be
        // negative and count as a control character.
        for (unsigned char c : s) {
            if (c < 0x20 || c == 0x7f) return fail(place, "holds a control character");
        }
        *out = std::move(s);
        return true;
    }

    // Takes integer and real nodes alike. A null node, which is what a missing dictionary key
    // yields, fails here, so required keys need no test of their own.
    bool number(plist_t node, const std::string& place, double lo, double hi, double* out) {
        double d = 0;
        if (node && plist_get_node_type(node) == PLIST_UINT) {
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            // Going through int64_t restores the sign of a negative integer: 18446744073709551615
            // becomes -1 and is then refused when lo is 0.
            d = static_cast<double>(static_cast<int64_t>(u));
        } else if (node && plist_get_node_type(node) == PLIST_REAL) {
            plist_get_real_val(node, &d);
        } else {
            return fail(place, "must be a number");
        }
        // NaN compares false with both limits and would slip through the range test, hence the
        // isfinite check first.
        if (!std::isfinite(d) || d < lo || d > hi) {
            return fail(place, "must be a number from " + std::to_string(static_cast<long long>(lo)) +
                                   " to " + std::to_string(static_cast<long long>(hi)));
        }
        *out = d;
        return true;
    }

    // A real node is refused even when its value is whole, such as 3.0. The range check runs in
    // number(), so the cast to int afterwards loses nothing.
    bool integer(plist_t node, const std::string& place, int lo, int hi, int* out) {
        double d = 0;
        if (!node || plist_get_node_type(node) != PLIST_UINT)
            return fail(place, "must be an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
        if (!number(node, place, lo, hi, &d)) return false;
        *out = static_cast<int>(d);
        return true;
    }

    // An array of `n` numbers.
    bool numbers(plist_t node, const std::string& place, size_t n, double lo, double hi, double* out) {
        // The count must match exactly. If a later element fails, the earlier ones have already
        // been written to out.
        if (!node || plist_get_node_type(node) != PLIST_ARRAY || plist_array_get_size(node) != n)
            return fail(place, "must be an array of " + std::to_string(n) + " numbers");
        for (uint32_t i = 0; i < n; ++i) {
            if (!number(plist_array_get_item(node, i), place + "[" + std::to_string(i) + "]", lo, hi,
                        &out[i]))
                return false;
        }
        return true;
    }

private:
    const std::string& source_;
    std::string error_;
};

// Reads the dictionary of explicit frames, where the key is the frame name and "rect" is required.
// Errors set ok and break instead of returning, because the iterator must still be freed at the
// end.
bool readFrames(Reader& r, plist_t frames, SheetData* out, std::set<std::string>* names) {
    if (plist_get_node_type(frames) != PLIST_DICT) return r.fail("frames", "must be a dictionary");
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(frames, &it);
    if (!it) return true;
    bool ok = true;
    while (ok) {
        char* key = nullptr;
        plist_t val = nullptr;
        plist_dict_next_item(frames, it, &key, &val);
        if (!val) {
            std::free(key);
            break;
        }
        // Takes over the key so that each break below, as well as the normal end of a round, frees
        // it.
        std::unique_ptr<char, decltype(&std::free)> keyOwner(key, &std::free);
        std::string name = key ? key : "";
        std::string place = "frames." + name;
        if (name.empty() || name.size() > 1024) {
            ok = r.fail("frames", "holds an empty or over-long frame name");
            break;
        }
        // Tested before adding, so frame number 10000 is accepted and the next one is refused.
        if (static_cast<int>(out->frames.size()) >= kMaxSheetFrames) {
            ok = r.fail("frames", "has more than 10000 frames");
            break;
        }
        if (plist_get_node_type(val) != PLIST_DICT) {
            ok = r.fail(place, "must be a dictionary");
            break;
        }
        r.checkKeys(val, place, {"rect"});
        double rect[4] = {0, 0, 0, 0};
        if (!r.numbers(plist_dict_get_item(val, "rect"), place + ".rect", 4, 0, kMaxCoord, rect)) {
            ok = false;
            break;
        }
        names->insert(name);
        out->frames.push_back({name, static_cast<float>(rect[0]), static_cast<float>(rect[1]),
                               static_cast<float>(rect[2]), static_cast<float>(rect[3])});
    }
    std::free(it);
    return ok;
}

// Expands a numbered run into frames laid out on a grid. Prefix, first, last, width and height are
// required; the other keys fall back to the defaults set here. A suffix that is given may be
// empty, which leaves the name without an extension.
bool readSequence(Reader& r, plist_t seq, const std::string& place, SheetData* out,
                  std::set<std::string>* names) {
    if (plist_get_node_type(seq) != PLIST_DICT) return r.fail(place, "must be a dictionary");
    r.checkKeys(seq, place,
                {"prefix", "first", "last", "digits", "suffix", "width", "height", "columns", "x", "y"});
    std::string prefix, suffix = ".png";
    if (!r.text(plist_dict_get_item(seq, "prefix"), place + ".prefix", &prefix, false)) return false;
    if (plist_t s = plist_dict_get_item(seq, "suffix"); s && !r.text(s, place + ".suffix", &suffix, true))
        return false;
    int first = 0, last = 0, digits = 4, columns = 8;
    if (!r.integer(plist_dict_get_item(seq, "first"), place + ".first", 0, 99999999, &first)) return false;
    // Using first as the lower limit means the run holds at least one frame.
    if (!r.integer(plist_dict_get_item(seq, "last"), place + ".last", first, 99999999, &last)) return false;
    if (plist_t d = plist_dict_get_item(seq, "digits"); d && !r.integer(d, place + ".digits", 0, 9, &digits))
        return false;
    if (plist_t c = plist_dict_get_item(seq, "columns");
        c && !r.integer(c, place + ".columns", 1, 10000, &columns))
        return false;
    double w = 0, h = 0, x0 = 0, y0 = 0;
    if (!r.number(plist_dict_get_item(seq, "width"), place + ".width", 0, kMaxCoord, &w)) return false;
    if (!r.number(plist_dict_get_item(seq, "height"), place + ".height", 0, kMaxCoord, &h)) return false;
    if (plist_t x = plist_dict_get_item(seq, "x"); x && !r.number(x, place + ".x", 0, kMaxCoord, &x0))
        return false;
    if (plist_t y = plist_dict_get_item(seq, "y"); y && !r.number(y, place + ".y", 0, kMaxCoord, &y0))
        return false;
    // Checked before the loop, so a run such as 0 to 99999999 is refused without building a single
    // name.
    long long count = static_cast<long long>(last) - first + 1;
    if (count + static_cast<long long>(out->frames.size()) > kMaxSheetFrames)
        return r.fail(place, "makes the sheet hold more than 10000 frames");
    // k counts from 0 whatever first is, and fills the grid row by row. With first 5, 8 columns
    // and 64x32 cells, n = 14 gives k = 9, so column 1, row 1 and the position x0 + 64, y0 + 32.
    for (int n = first, k = 0; n <= last; ++n, ++k) {
        std::string name = sequenceFrameName(prefix, n, digits, suffix);
        // The set already holds the explicit frames and the earlier sequences, so a clash with
        // either is an error.
        if (!names->insert(name).second)
            return r.fail(place, "gives the frame \"" + name + "\" a second time");
        out->frames.push_back({std::move(name), static_cast<float>(x0 + (k % columns) * w),
                               static_cast<float>(y0 + (k / columns) * h), static_cast<float>(w),
                               static_cast<float>(h)});
    }
    return true;
}

}  // namespace

// Runs the cheap checks on the raw bytes first, then the parser, then the keys. *error is written
// on failure alone, and a partly filled sheet is dropped.
std::optional<SheetData> parseSheet(std::string_view bytes, const std::string& source, std::string* error) {
    Reader r(source);
    auto failed = [&]() -> std::optional<SheetData> {
        if (error) *error = r.error();
        return std::nullopt;
    };
    // The limit also keeps the length within the uint32_t that the parser takes.
    if (bytes.size() > 16u * 1024 * 1024) {
        r.fail("file", "is larger than 16 MB");
        return failed();
    }
    // Only the XML form is ours; refuse anything that does not look like it
    // before handing the bytes to the property-list parser.
    size_t start = bytes.find_first_not_of(" \t\r\n");
    // Leading whitespace is tolerated. A binary property list starts with "bplist" and is turned
    // away here.
    if (start == std::string_view::npos || bytes[start] != '<') {
        r.fail("file", "is not an XML property list");
        return failed();
    }
    plist_t rootRaw = nullptr;
    plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &rootRaw);
    // Owns the tree until the function returns, on the error paths too; the node pointers used
    // below point into it.
    std::unique_ptr<void, PlistDeleter> root(rootRaw);
    if (!rootRaw) {
        r.fail("file", "is not a readable XML property list");
        return failed();
    }
    if (plist_get_node_type(rootRaw) != PLIST_DICT) {
        r.fail("top level", "must be a dictionary");
        return failed();
    }
    r.checkKeys(rootRaw, "top level", {"format", "version", "texture", "textureSize", "frames", "sequences"});
    std::string format;
    plist_t f = plist_dict_get_item(rootRaw, "format");
    // If text() has already recorded a reason, such as a control character, that message stays and
    // the general one below is ignored.
    if (!f || plist_get_node_type(f) != PLIST_STRING || !r.text(f, "format", &format, true) ||
        format != kFormatName) {
        r.fail("format", std::string("must be \"") + kFormatName + "\"");
        return failed();
    }
    int version = 0;
    if (!r.integer(plist_dict_get_item(rootRaw, "version"), "version", 1, 1, &version)) return failed();

    SheetData sheet;
    if (plist_t t = plist_dict_get_item(rootRaw, "texture"); t && !r.text(t, "texture", &sheet.texture, true))
        return failed();
    std::set<std::string> names;
    if (plist_t frames = plist_dict_get_item(rootRaw, "frames");
        frames && !readFrames(r, frames, &sheet, &names))
        return failed();
    if (plist_t seqs = plist_dict_get_item(rootRaw, "sequences")) {
        if (plist_get_node_type(seqs) != PLIST_ARRAY) {
            r.fail("sequences", "must be an array");
            return failed();
        }
        uint32_t n = plist_array_get_size(seqs);
        for (uint32_t i = 0; i < n; ++i) {
            if (!readSequence(r, plist_array_get_item(seqs, i), "sequences[" + std::to_string(i) + "]",
                              &sheet, &names))
                return failed();
        }
    }
    // A declared size is taken as it is, without comparing frames to it. Otherwise it comes from
    // the furthest right and bottom edges: rectangles 0,0,64,32 and 64,32,64,32 give 128 by 64.
    // With no frames it is 0 by 0.
    double size[2] = {0, 0};
    if (plist_t ts = plist_dict_get_item(rootRaw, "textureSize")) {
        if (!r.numbers(ts, "textureSize", 2, 0, kMaxCoord, size)) return failed();
    } else {
        // Without a declared size the texture is just large enough for every frame.
        for (const auto& fr : sheet.frames) {
            size[0] = std::max(size[0], static_cast<double>(fr.x + fr.width));
            size[1] = std::max(size[1], static_cast<double>(fr.y + fr.height));
        }
    }
    sheet.textureWidth = static_cast<float>(size[0]);
    sheet.textureHeight = static_cast<float>(size[1]);
    return sheet;
}

}  // namespace engine::anim
