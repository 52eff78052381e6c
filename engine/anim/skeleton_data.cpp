/*
 * Reads a JSON armature description into a SkeletonData and looks up bones and movements by name.
 * parseSkeletonDescriptor parses the text, then fills the data in dependency order: header values,
 * bones, then movements, whose events and tracks refer to bones by name. The readers use the
 * partly built skeleton to resolve names and spot duplicates, so that order must be kept. A shared
 * Reader holds the first error while false returns unwind to the top. The caller receives either a
 * complete, read-only skeleton or null with a message.
 */
#include "engine/anim/skeleton_data.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/base/log.h"

namespace engine::anim {

// Exact match, first hit. The pointer leads into the movements vector, so it stops being valid if
// that vector grows.
const MovementData* SkeletonData::findMovement(std::string_view movement) const {
    for (const auto& m : movements) {
        if (m.name == movement) return &m;
    }
    return nullptr;
}

// Returns the position in bones, or -1. Parents and tracks store this index instead of a pointer,
// so it stays right while more bones are appended.
int SkeletonData::findBone(std::string_view bone) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == bone) return static_cast<int>(i);
    }
    return -1;
}

namespace {

constexpr const char* kFormatName = "zavel-armature";

// Collects the first error with its place; every check returns false once one is set.
class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    // The false result lets a check end with "return fail(...)". Once a message is set, later ones
    // are dropped, so the innermost and most precise reason is what the caller sees.
    bool fail(const std::string& place, const std::string& what) {
        if (error_.empty()) error_ = source_ + ": " + place + ": " + what;
        return false;
    }
    const std::string& error() const { return error_; }

    // The set is shared by all parses in the process, and the lock lets them run on several
    // threads. It remembers the key without its place, so the same key in another file or object
    // is not reported again.
    void unknownKey(const std::string& place, const std::string& key) {
        static std::mutex mu;
        static std::set<std::string> warned;
        std::lock_guard<std::mutex> lock(mu);
        if (warned.insert(key).second) {
            logf(LogLevel::Warning, "%s: %s: unknown key \"%s\" skipped", source_.c_str(), place.c_str(),
                 key.c_str());
        }
    }

    // Warns about keys of `obj` that are not in `known`.
    void checkKeys(const Json::Value& obj, const std::string& place,
                   std::initializer_list<const char*> known) {
        for (const auto& key : obj.getMemberNames()) {
            bool found = false;
            for (const char* k : known) {
                if (key == k) {
                    found = true;
                    break;
                }
            }
            if (!found) unknownKey(place, key);
        }
    }

    // A missing key reads as a JSON null in jsoncpp, so it fails the first test and a required
    // name needs no separate check. Length is counted in bytes, and *out is untouched on failure.
    bool name(const Json::Value& v, const std::string& place, std::string* out, bool allowEmpty = false) {
        if (!v.isString()) return fail(place, "must be a text");
        std::string s = v.asString();
        if (s.size() > kMaxNameLength) return fail(place, "is longer than 128 characters");
        if (!allowEmpty && s.empty()) return fail(place, "must not be empty");
        // Read as unsigned so that UTF-8 bytes from 0x80 up do not turn negative and count as
        // control characters.
        for (unsigned char c : s) {
            if (c < 0x20 || c == 0x7f) return fail(place, "holds a control character");
        }
        *out = std::move(s);
        return true;
    }

    bool number(const Json::Value& v, const std::string& place, float lo, float hi, float* out) {
        if (!v.isNumeric() || v.isBool()) return fail(place, "must be a number");
        double d = v.asDouble();
        // The range is tested on the double, before narrowing to float, and NaN has to be caught
        // by isfinite because it compares false with both limits.
        if (!std::isfinite(d) || d < lo || d > hi) {
            std::ostringstream os;
            os << "must be a number from " << lo << " to " << hi;
            return fail(place, os.str());
        }
        *out = static_cast<float>(d);
        return true;
    }

    bool integer(const Json::Value& v, const std::string& place, int lo, int hi, int* out) {
        // isInt in jsoncpp goes by value, so 3.0 passes while 3.5 does not, nor does a number
        // beyond the range of int.
        if (!v.isInt() || v.isBool()) {
            std::ostringstream os;
            os << "must be an integer from " << lo << " to " << hi;
            return fail(place, os.str());
        }
        int i = v.asInt();
        if (i < lo || i > hi) {
            std::ostringstream os;
            os << "must be an integer from " << lo << " to " << hi;
            return fail(place, os.str());
        }
        *out = i;
        return true;
    }

    bool boolean(const Json::Value& v, const std::string& place, bool* out) {
        if (!v.isBool()) return fail(place, "must be true or false");
        *out = v.asBool();
        return true;
    }

    // Stops at the first bad element. If the second one fails, *a has already been written.
    bool pair(const Json::Value& v, const std::string& place, float lo, float hi, float* a, float* b) {
        if (!v.isArray() || v.size() != 2) return fail(place, "must be an array of two numbers");
        return number(v[0u], place + "[0]", lo, hi, a) && number(v[1u], place + "[1]", lo, hi, b);
    }

private:
    const std::string& source_;
    std::string error_;
};

// Bounds positions, rotations and the armature size.
constexpr float kCoord = 1.0e6f;

// The optional place, turn and scale keys of a bone or a key frame; an absent key keeps the
// value out holds.
template <class T>
bool readTransform(Reader& r, const Json::Value& v, const std::string& place, T* out) {
    // Presence is tested first because an absent key would read as null and be refused as "must be
    // a number". That is how the caller's defaults in *out survive.
    if (v.isMember("x") && !r.number(v["x"], place + ".x", -kCoord, kCoord, &out->x)) return false;
    if (v.isMember("y") && !r.number(v["y"], place + ".y", -kCoord, kCoord, &out->y)) return false;
    if (v.isMember("rotation") &&
        !r.number(v["rotation"], place + ".rotation", -kCoord, kCoord, &out->rotation))
        return false;
    if (v.isMember("scaleX") && !r.number(v["scaleX"], place + ".scaleX", -1000, 1000, &out->scaleX))
        return false;
    if (v.isMember("scaleY") && !r.number(v["scaleY"], place + ".scaleY", -1000, 1000, &out->scaleY))
        return false;
    return true;
}

// Reads one bone into *out, which is not part of sk yet. The name checks therefore see just the
// bones that came before it.
bool readBone(Reader& r, const Json::Value& v, const std::string& place, SkeletonData& sk, BoneData* out) {
    if (!v.isObject()) return r.fail(place, "must be an object");
    r.checkKeys(v, place,
                {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "z", "displays", "display"});
    if (!r.name(v["name"], place + ".name", &out->name)) return false;
    // Names must be unique because parents, events and tracks refer to bones by name.
    if (sk.findBone(out->name) >= 0)
        return r.fail(place + ".name", "bone \"" + out->name + "\" is given twice");
    if (v.isMember("parent")) {
        std::string parent;
        if (!r.name(v["parent"], place + ".parent", &parent, true)) return false;
        if (!parent.empty()) {
            // The search covers earlier bones alone, so a parent's index is lower than its
            // child's, and neither a cycle nor a bone that is its own parent can arise. An empty
            // parent text counts as no parent.
            out->parent = sk.findBone(parent);
            if (out->parent < 0) return r.fail(place + ".parent", "names no earlier bone");
        }
    }
    if (!readTransform(r, v, place, out)) return false;
    if (v.isMember("z") && !r.integer(v["z"], place + ".z", -100000, 100000, &out->z)) return false;
    if (v.isMember("displays")) {
        const Json::Value& d = v["displays"];
        if (!d.isArray()) return r.fail(place + ".displays", "must be an array of texts");
        if (d.size() > static_cast<unsigned>(kMaxDisplaysPerBone))
            return r.fail(place + ".displays", "has more than 64 entries");
        for (Json::ArrayIndex i = 0; i < d.size(); ++i) {
            std::string s;
            if (!r.name(d[i], place + ".displays[" + std::to_string(i) + "]", &s)) return false;
            out->displays.push_back(std::move(s));
        }
    }
    // Without a "display" key the first display is shown, or none (-1) if the list is empty.
    out->display = out->displays.empty() ? -1 : 0;
    if (v.isMember("display")) {
        // With three displays the allowed range is -1 to 2. With none, maxIndex is -1 and -1 is
        // the single value accepted.
        int maxIndex = static_cast<int>(out->displays.size()) - 1;
        if (!r.integer(v["display"], place + ".display", -1, maxIndex, &out->display)) return false;
    }
    return true;
}

// Reads one key frame of a track. The frame count of the movement must already be known, as it
// limits "frame".
bool readKey(Reader& r, const Json::Value& v, const std::string& place, const BoneData& bone, int frames,
             BoneKey* out) {
    if (!v.isObject()) return r.fail(place, "must be an object");
    r.checkKeys(v, place, {"frame", "x", "y", "rotation", "scaleX", "scaleY", "display"});
    // A key starts from the bone's own pose, and not from the key before it. With a bone at x 10,
    // y 20, a key that gives just y 5 ends up at x 10, y 5.
    out->x = bone.x;
    out->y = bone.y;
    out->rotation = bone.rotation;
    out->scaleX = bone.scaleX;
    out->scaleY = bone.scaleY;
    if (!r.integer(v["frame"], place + ".frame", 0, frames - 1, &out->frame)) return false;
    if (!readTransform(r, v, place, out)) return false;
    if (v.isMember("display")) {
        // The limit is the general maximum per bone and not the length of this bone's list, so an
        // index past the displays in the file is accepted.
        int maxIndex = kMaxDisplaysPerBone - 1;
        if (!r.integer(v["display"], place + ".display", -1, maxIndex, &out->display)) return false;
    }
    return true;
}

// Reads one movement against a skeleton whose bones are complete. "frames" comes before events and
// tracks because it sets the highest frame they may use.
bool readMovement(Reader& r, const Json::Value& v, const std::string& place, const SkeletonData& sk,
                  MovementData* out) {
    if (!v.isObject()) return r.fail(place, "must be an object");
    r.checkKeys(v, place, {"name", "frames", "loop", "blend", "events", "tracks"});
    if (!r.name(v["name"], place + ".name", &out->name)) return false;
    // *out joins the skeleton after this function succeeds, so the search cannot find the movement
    // itself.
    if (sk.findMovement(out->name))
        return r.fail(place + ".name", "movement \"" + out->name + "\" is given twice");
    if (!r.integer(v["frames"], place + ".frames", 1, kMaxFrames, &out->frames)) return false;
    if (v.isMember("loop") && !r.boolean(v["loop"], place + ".loop", &out->loop)) return false;
    if (v.isMember("blend") && !r.integer(v["blend"], place + ".blend", 0, kMaxFrames, &out->blend))
        return false;
    if (v.isMember("events")) {
        const Json::Value& ev = v["events"];
        if (!ev.isArray()) return r.fail(place + ".events", "must be an array");
        if (ev.size() > static_cast<unsigned>(kMaxEventsPerMovement))
            return r.fail(place + ".events", "has more than 1024 entries");
        for (Json::ArrayIndex i = 0; i < ev.size(); ++i) {
            std::string p = place + ".events[" + std::to_string(i) + "]";
            const Json::Value& e = ev[i];
            if (!e.isObject()) return r.fail(p, "must be an object");
            r.checkKeys(e, p, {"frame", "name", "bone"});
            FrameEventData fe;
            // Frames count from 0, so a movement of 10 frames takes events at 0 to 9.
            if (!r.integer(e["frame"], p + ".frame", 0, out->frames - 1, &fe.frame)) return false;
            if (!r.name(e["name"], p + ".name", &fe.name)) return false;
            if (e.isMember("bone")) {
                if (!r.name(e["bone"], p + ".bone", &fe.bone, true)) return false;
                // An empty bone text is allowed and means the event names no bone; other names
                // must exist.
                if (!fe.bone.empty() && sk.findBone(fe.bone) < 0) return r.fail(p + ".bone", "names no bone");
            }
            out->events.push_back(std::move(fe));
        }
        // Events may be listed in any order in the file. The stable sort keeps the file's order
        // for events on the same frame: frames 5, 2, 5 become 2, then the first 5, then the
        // second.
        std::stable_sort(out->events.begin(), out->events.end(),
                         [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
    }
    if (v.isMember("tracks")) {
        const Json::Value& tr = v["tracks"];
        if (!tr.isObject()) return r.fail(place + ".tracks", "must be an object of bone names");
        // The tracks object is keyed by bone name, and the parser's strict mode refuses repeated
        // keys, so a bone has at most one track per movement.
        for (const auto& boneName : tr.getMemberNames()) {
            std::string p = place + ".tracks." + boneName;
            BoneTrack track;
            track.bone = sk.findBone(boneName);
            if (track.bone < 0) return r.fail(p, "names no bone");
            const Json::Value& keys = tr[boneName];
            // Refusing an empty array guarantees that a stored track has at least one key.
            if (!keys.isArray() || keys.empty()) return r.fail(p, "must be a non-empty array of keys");
            if (keys.size() > static_cast<unsigned>(kMaxKeysPerTrack))
                return r.fail(p, "has more than 4096 keys");
            // The index was checked just above, so the cast cannot turn -1 into a huge number. The
            // bone supplies the defaults for its keys.
            const BoneData& bone = sk.bones[static_cast<size_t>(track.bone)];
            for (Json::ArrayIndex i = 0; i < keys.size(); ++i) {
                BoneKey key;
                std::string kp = p + "[" + std::to_string(i) + "]";
                if (!readKey(r, keys[i], kp, bone, out->frames, &key)) return false;
                // A key may name a display slot that the game fills at run time (addDisplay).
                if (!track.keys.empty() && key.frame <= track.keys.back().frame)
                    return r.fail(kp + ".frame", "must come after the previous key's frame");
                // Keys are stored in strictly rising frame order as written, without sorting: 0,
                // 5, 9 is accepted, while 0, 5, 5 and 0, 9, 5 are refused.
                track.keys.push_back(key);
            }
            out->tracks.push_back(std::move(track));
        }
    }
    return true;
}

}  // namespace

// The skeleton is filled through a mutable pointer and handed out as const, so holders can share
// it without changing it. *error is written on failure alone.
std::shared_ptr<const SkeletonData> parseSkeletonDescriptor(std::string_view text, const std::string& source,
                                                            std::string* error) {
    Reader r(source);
    // Single exit for success and failure. When ok is false the data is dropped even if partly
    // filled, so a caller cannot receive half a skeleton.
    auto finish = [&](bool ok, std::shared_ptr<SkeletonData> data) -> std::shared_ptr<const SkeletonData> {
        if (ok) return data;
        if (error) *error = r.error();
        return nullptr;
    };

    Json::CharReaderBuilder builder;
    // Must come before the two settings below, since it sets both of them itself. Strict mode also
    // refuses repeated keys and trailing text after the root.
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder["allowComments"] = true;
    // Limits nesting depth, so deeply nested input ends in an error instead of exhausting the call
    // stack.
    builder["stackLimit"] = 64;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string jsonErrors;
    bool parsed = false;
    // jsoncpp throws when the nesting limit is passed; the text of the exception then takes the
    // place of the parser's messages.
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &root, &jsonErrors);
    } catch (const std::exception& e) {
        jsonErrors = e.what();
        parsed = false;
    }
    if (!parsed) {
        // The parser's report spans several lines. Trailing breaks are cut and the inner ones
        // become spaces, so the final message fits on one line.
        while (!jsonErrors.empty() && (jsonErrors.back() == '\n' || jsonErrors.back() == ' '))
            jsonErrors.pop_back();
        for (char& c : jsonErrors) {
            if (c == '\n') c = ' ';
        }
        r.fail("not valid JSON", jsonErrors);
        return finish(false, nullptr);
    }

    auto data = std::make_shared<SkeletonData>();
    // Kept in a lambda so that each check can simply return false, while one try block below
    // covers all of the conversions.
    auto read = [&]() -> bool {
        // Comes first because the member lookups that follow need an object.
        if (!root.isObject()) return r.fail("top level", "must be an object");
        r.checkKeys(root, "top level",
                    {"format", "version", "name", "size", "anchor", "fps", "bones", "movements"});
        if (!root.isMember("format") || !root["format"].isString() ||
            root["format"].asString() != kFormatName)
            return r.fail("format", std::string("must be \"") + kFormatName + "\"");
        int version = 0;
        if (!r.integer(root["version"], "version", 1, 1, &version)) return false;
        if (!r.name(root["name"], "name", &data->name)) return false;
        if (!r.pair(root["size"], "size", 0, kCoord, &data->width, &data->height)) return false;
        if (root.isMember("anchor") &&
            !r.pair(root["anchor"], "anchor", -100, 100, &data->anchorX, &data->anchorY))
            return false;
        if (root.isMember("fps")) {
            if (!r.number(root["fps"], "fps", 0, kMaxFps, &data->fps)) return false;
            // The range above includes 0, so zero is refused here. So is a value too small for a
            // float: 1e-60 passes the double check but is stored as 0.
            if (!(data->fps > 0)) return r.fail("fps", "must be above 0");
        }
        if (root.isMember("bones")) {
            const Json::Value& bones = root["bones"];
            if (!bones.isArray()) return r.fail("bones", "must be an array");
            if (bones.size() > static_cast<unsigned>(kMaxBones))
                return r.fail("bones", "has more than 256 bones");
            // Each bone is appended before the next is read, which is what lets a later bone name
            // it as its parent.
            for (Json::ArrayIndex i = 0; i < bones.size(); ++i) {
                BoneData b;
                if (!readBone(r, bones[i], "bones[" + std::to_string(i) + "]", *data, &b)) return false;
                data->bones.push_back(std::move(b));
            }
        }
        // Unlike "bones", this key is required: when absent it reads as null and fails the array
        // test. An empty array passes.
        const Json::Value& movements = root["movements"];
        if (!movements.isArray()) return r.fail("movements", "must be an array");
        if (movements.size() > static_cast<unsigned>(kMaxMovements))
            return r.fail("movements", "has more than 1024 movements");
        // Movements are appended one at a time for the same reason as bones: the duplicate check
        // in readMovement looks at those already stored.
        for (Json::ArrayIndex i = 0; i < movements.size(); ++i) {
            MovementData m;
            if (!readMovement(r, movements[i], "movements[" + std::to_string(i) + "]", *data, &m))
                return false;
            data->movements.push_back(std::move(m));
        }
        return true;
    };
    bool ok = false;
    try {
        ok = read();
    } catch (const std::exception& e) {
        // jsoncpp throws on a few conversions; treat it as a malformed file.
        ok = r.fail("top level", e.what());
    }
    // After an exception data may be partly filled; ok is false then, so finish returns null and
    // the memory goes with the last pointer.
    return finish(ok, data);
}

}  // namespace engine::anim
