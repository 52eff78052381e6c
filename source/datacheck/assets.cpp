// The files that cells name (pictures, sheets, figures, sounds) and the attack animations
// of the figures, measured against the waits of their attacks. Gathering runs with every
// check; the files are looked at only when assets are checked.
#include <json/json.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "core/basefunction.h"
#include "core/strparse.h"
#include "datacheck/checks.h"
#include "engine/base/log.h"
#include "engine/platform/json.h"
#include "engine/ui/art_catalog.h"

namespace datacheck {

namespace {

// The manifest is read by the game's own art catalogue, so the check passes exactly
// the entries the game will size its placeholders from.
void loadManifest(CheckRun& run, engine::ui::ArtCatalog& manifest) {
    std::string path = run.options().artManifest.empty() ? run.options().assetsDir + "/art_manifest.json"
                                                         : run.options().artManifest;
    std::ifstream in(path, std::ios::binary);
    // Without a manifest every asset must be a file; one that was named but cannot be
    // read is said on stderr (the check runs with the log at errors only).
    if (!in) {
        if (!run.options().artManifest.empty())
            engine::logf(engine::LogLevel::Error, "data check: cannot read the art manifest %s",
                         path.c_str());
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json::Value root;
    if (!engine::json::parse(text.str(), &root)) {
        engine::logf(engine::LogLevel::Error, "data check: art manifest %s is not JSON", path.c_str());
        return;
    }
    manifest.loadManifestText(text.str(), path);
}

bool resolves(CheckRun& run, const engine::ui::ArtCatalog& manifest, const std::string& path) {
    return manifest.hasEntry(path) || BaseFunction::isFileExist(run.options().assetsDir + "/" + path);
}

// Movement lengths in seconds from an animation descriptor, by movement name.
std::map<std::string, double> movements(CheckRun& run, const std::string& path, std::string* error) {
    std::map<std::string, double> out;
    std::ifstream in(run.options().assetsDir + "/" + path, std::ios::binary);
    if (!in) {
        *error = "missing";
        return out;
    }
    Json::Value root;
    Json::CharReaderBuilder b;
    std::string errs;
    if (!Json::parseFromStream(b, in, &root, &errs) || !root.isObject()) {
        *error = "not a JSON object";
        return out;
    }
    double fps = 24;
    for (const char* key : {"fps", "frameRate", "frames_per_second"})
        if (root.isMember(key) && root[key].isNumeric()) fps = root[key].asDouble();
    const Json::Value& mv = root["movements"];
    auto one = [&](const std::string& name, const Json::Value& m) {
        if (m.isMember("duration") && m["duration"].isNumeric()) {
            out[name] = m["duration"].asDouble();
            return;
        }
        for (const char* key : {"frames", "frame_count", "frameCount"})
            if (m.isMember(key) && m[key].isNumeric() && fps > 0) out[name] = m[key].asDouble() / fps;
    };
    if (mv.isArray()) {
        for (const auto& m : mv)
            if (m.isObject() && m["name"].isString()) one(m["name"].asString(), m);
    } else if (mv.isObject()) {
        for (const auto& name : mv.getMemberNames())
            if (mv[name].isObject()) one(name, mv[name]);
    }
    if (out.empty()) *error = "no movements with frame counts";
    return out;
}

void attackLength(CheckRun& run, const Table* t, int i, const char* col, int avatarId,
                  const std::vector<std::string>& names, double wait) {
    RecoderItem* av = run.find("avatar", avatarId);
    if (!av) return;
    std::string error;
    auto mv = movements(run, cell(*av, "xml"), &error);
    if (!error.empty()) {
        run.add({t, i, col}, "animation descriptor '" + cell(*av, "xml") + "': " + error);
        return;
    }
    double speed = 1.0;
    if (run.hasKey("default_ani_speed")) CStrParse::readStringData(run.iniText("default_ani_speed"), speed);
    if (speed <= 0) speed = 1.0;
    for (const auto& name : names) {
        auto it = mv.find(name);
        if (it == mv.end()) {
            run.add({t, i, col}, "figure '" + cell(*av, "role") + "' has no movement '" + name + "'");
        } else if (it->second / speed <= wait) {
            std::ostringstream s;
            s << "movement '" << name << "' of '" << cell(*av, "role") << "' lasts " << it->second / speed
              << " s, not longer than the attack wait " << wait << " s";
            run.add({t, i, col}, s.str());
        }
    }
}

}  // namespace

// The portraits of the dialogue speakers and the icons of the pre-battle buffs.
void gatherIcons(CheckRun& run) {
    Table* t = run.table("chat_role");
    run.rows("chat_role", [&](int i, RecoderItem& r) { run.asset({t, i, "iconpath"}, cell(r, "iconpath")); });
    Table* p = run.table("perbattlebuff");
    run.rows("perbattlebuff", [&](int i, RecoderItem& r) { run.asset({p, i, "icon"}, cell(r, "icon")); });
}

void checkAssetPaths(CheckRun& run) {
    engine::ui::ArtCatalog manifest;
    loadManifest(run, manifest);
    for (const auto& a : run.assets())
        if (!formatProblem(Kind::Path, a.path).empty() || !resolves(run, manifest, a.path))
            run.add(a.file, a.line, a.column,
                    "asset '" + a.path + "' is neither a file nor in the art manifest");
    for (const auto& a : run.frameSheets())
        if (!resolves(run, manifest, a.path))
            run.add(a.file, a.line, a.column, "sprite sheet '" + a.path + "' is missing");
    for (const auto& a : run.effectSheets())
        for (const char* ext : {".plist", ".png"})
            if (!resolves(run, manifest, a.path + ext))
                run.add(a.file, a.line, a.column, "sprite sheet '" + a.path + ext + "' is missing");
}

void checkAttackAnimations(CheckRun& run) {
    Table* m = run.table("monster");
    run.rows("monster", [&](int i, RecoderItem& r) {
        int kind = icell(r, "isAlly");
        if (kind != 0 && kind != 1 && kind != 2) return;
        if (icell(r, "toolid") >= 1 || icell(r, "id") == 4000) return;
        RecoderItem* sk = run.find("skill", icell(r, "skill"));
        if (!sk) return;
        int avatar = icell(r, "avatar");
        // A multi-shot attack plays "atk" + the number of shots (never with "_s") and fires them
        // "continue_cd" seconds apart after the wait, so the animation outlasts the whole volley.
        auto check = [&](const char* col, RecoderItem& skill, const char* plain) {
            double wait = ncell(skill, "atk_wait");
            if (icell(skill, "sptype") != 2) {
                attackLength(run, m, i, col, avatar, {plain}, wait);
                return;
            }
            int shots = 0;
            for (const auto& w : CStrParse::splitFields(cell(skill, "call_pos"))) shots += w.empty() ? 0 : 1;
            double gap = ncell(skill, "continue_cd");
            for (int k = 1; k <= std::clamp(shots, 1, 9); ++k)
                attackLength(run, m, i, col, avatar, {"atk" + str(k)}, wait + (k - 1) * gap);
        };
        check("skill", *sk, "atk");
        // An enraged monster switches to its "skill_s" skill (when it has one) and plays "atk_s".
        if (icell(r, "hurt_change_percent") > 0) {
            RecoderItem* rage = run.find("skill", icell(r, "skill_s"));
            check(rage ? "skill_s" : "skill", rage ? *rage : *sk, "atk_s");
        }
    });
    Table* w = run.table("weapon");
    run.rows("weapon", [&](int i, RecoderItem& gunRow) {
        double wait = ncell(gunRow, "atk_wait");
        double ratio = ncell(gunRow, "atk_speed");
        if (ratio <= 0) return;
        run.rows("role", [&](int, RecoderItem& role) {
            attackLength(run, w, i, "atk_wait", icell(role, "avatar"), {"atk" + cell(gunRow, "id")}, wait);
        });
    });
}

}  // namespace datacheck
