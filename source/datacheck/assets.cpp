// The files that cells name (pictures, sheets, figures, sounds) and the attack animations
// of the figures, measured against the waits of their attacks. Gathering runs with every
// check; the files are looked at only when assets are checked.
#include <json/json.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "battle/figure_movements.h"
#include "battle/moveable.h"
#include "core/base_function.h"
#include "core/cell_parser.h"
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

// Whether asset paths are files or manifest entries, each path looked at once however many
// cells name it.
class Resolver {
public:
    explicit Resolver(CheckRun& run) : run_(run) { loadManifest(run, manifest_); }
    bool resolves(const std::string& path) {
        auto [it, added] = known_.try_emplace(path, false);
        if (added)
            it->second =
                manifest_.hasEntry(path) || BaseFunction::isFileExist(run_.options().assetsDir + "/" + path);
        return it->second;
    }

private:
    CheckRun& run_;
    engine::ui::ArtCatalog manifest_;
    std::unordered_map<std::string, bool> known_;
};

// Movement lengths in seconds from an animation descriptor, by movement name.
std::map<std::string, double> readMovements(CheckRun& run, const std::string& path, std::string* error) {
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

// The movement lengths of each descriptor, read once however many rows name its figure.
struct Lengths {
    std::map<std::string, double> byName;
    std::string error;
};
using LengthCache = std::map<std::string, Lengths>;

const Lengths& movements(CheckRun& run, LengthCache& cache, const std::string& path) {
    auto [it, added] = cache.try_emplace(path);
    if (added) it->second.byName = readMovements(run, path, &it->second.error);
    return it->second;
}

void attackLength(CheckRun& run, LengthCache& cache, const Table* t, int i, const char* col, int avatarId,
                  const std::vector<std::string>& names, double wait) {
    TableRow* av = run.find("avatar", avatarId);
    if (!av) return;
    const Lengths& lengths = movements(run, cache, cell(*av, "xml"));
    const std::map<std::string, double>& mv = lengths.byName;
    const std::string& error = lengths.error;
    if (!error.empty()) {
        run.add({t, i, col}, "animation descriptor '" + cell(*av, "xml") + "': " + error);
        return;
    }
    double speed = 1.0;
    if (run.hasKey("default_ani_speed")) CellParser::readStringData(run.iniText("default_ani_speed"), speed);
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
    run.rows("chat_role", [&](int i, TableRow& r) { run.asset({t, i, "iconpath"}, cell(r, "iconpath")); });
    Table* p = run.table("perbattlebuff");
    run.rows("perbattlebuff", [&](int i, TableRow& r) { run.asset({p, i, "icon"}, cell(r, "icon")); });
}

void checkAssetPaths(CheckRun& run) {
    Resolver files(run);
    for (const auto& a : run.assets())
        if (!formatProblem(Kind::Path, a.path).empty() || !files.resolves(a.path))
            run.add(a.file, a.line, a.column,
                    "asset '" + a.path + "' is neither a file nor in the art manifest");
    for (const auto& a : run.frameSheets())
        if (!files.resolves(a.path))
            run.add(a.file, a.line, a.column, "sprite sheet '" + a.path + "' is missing");
    for (const auto& a : run.effectSheets())
        for (const char* ext : {".plist", ".png"})
            if (!files.resolves(a.path + ext))
                run.add(a.file, a.line, a.column, "sprite sheet '" + a.path + ext + "' is missing");
}

void checkAttackAnimations(CheckRun& run) {
    LengthCache cache;
    Table* m = run.table("monster");
    run.rows("monster", [&](int i, TableRow& r) {
        int kind = icell(r, "isAlly");
        if (kind != 0 && kind != 1 && kind != 2) return;
        if (icell(r, "toolid") >= 1 || icell(r, "id") == 4000) return;
        TableRow* sk = run.find("skill", icell(r, "skill"));
        if (!sk) return;
        int avatar = icell(r, "avatar");
        // A multi-shot attack plays "atk" + the number of shots (never with "_s") and fires them
        // "continue_cd" seconds apart after the wait, so the animation outlasts the whole volley.
        auto check = [&](const char* col, TableRow& skill, const char* plain) {
            double wait = ncell(skill, "atk_wait");
            if (icell(skill, "sptype") != 2) {
                attackLength(run, cache, m, i, col, avatar, {plain}, wait);
                return;
            }
            int shots = 0;
            for (const auto& w : CellParser::splitFields(cell(skill, "call_pos"))) shots += w.empty() ? 0 : 1;
            double gap = ncell(skill, "continue_cd");
            for (int k = 1; k <= std::clamp(shots, 1, 9); ++k)
                attackLength(run, cache, m, i, col, avatar, {"atk" + str(k)}, wait + (k - 1) * gap);
        };
        check("skill", *sk, "atk");
        // An enraged monster switches to its "skill_s" skill (when it has one) and plays "atk_s".
        if (icell(r, "hurt_change_percent") > 0) {
            TableRow* rage = run.find("skill", icell(r, "skill_s"));
            check(rage ? "skill_s" : "skill", rage ? *rage : *sk, "atk_s");
        }
    });
    Table* w = run.table("weapon");
    run.rows("weapon", [&](int i, TableRow& gunRow) {
        double wait = ncell(gunRow, "atk_wait");
        double ratio = ncell(gunRow, "atk_speed");
        if (ratio <= 0) return;
        run.rows("role", [&](int, TableRow& role) {
            attackLength(run, cache, w, i, "atk_wait", icell(role, "avatar"), {"atk" + cell(gunRow, "id")},
                         wait);
        });
    });
}

// Every movement the battle can play on a figure is in its descriptor, as the game reads it
// (a movement that is not there plays the engine's half-second stand-in, and whatever waits
// for its end runs on the wrong time); and every gun's reload starts inside the reload
// movement of every hero.
void checkFigureMovements(CheckRun& run) {
    Table* av = run.table("avatar");
    std::vector<battle::FigureMovements> figures =
        battle::movementsPlayed({run.table("role")->reader, run.table("weapon")->reader, av->reader,
                                  run.table("monster")->reader, run.table("skill")->reader});
    // Reported in the order of the avatar rows.
    std::sort(figures.begin(), figures.end(), [&](const auto& a, const auto& b) {
        return run.find("avatar", a.avatarId)->line() < run.find("avatar", b.avatarId)->line();
    });
    for (const auto& f : figures) {
        TableRow* row = run.find("avatar", f.avatarId);
        const Figure& figure = run.figure(cell(*row, "xml"));
        const std::string& role = cell(*row, "role");
        if (figure.missing) {
            continue;  // the asset rule names a missing file
        } else if (!figure.data) {
            run.add({av, row, "xml"}, figure.error);
        } else if (figure.data->name != role) {
            run.add({av, row, "role"}, "the descriptor '" + cell(*row, "xml") + "' holds the skeleton '" +
                                           figure.data->name + "', not '" + role + "'");
        } else {
            for (const auto& name : f.names)
                if (!figure.data->findMovement(name))
                    run.add({av, row, "xml"}, "figure '" + role + "' has no movement '" + name + "'");
        }
    }

    // The reload jumps to frame "load_index" (counted from 0) of the hero's "load" movement.
    Table* w = run.table("weapon");
    run.rows("weapon", [&](int i, TableRow& gun) {
        int start = icell(gun, "load_index");
        battle::AniNameRules rules;
        rules.weaponSuffix = true;
        rules.weaponId = icell(gun, "id");
        run.rows("role", [&](int, TableRow& hero) {
            TableRow* row = run.find("avatar", icell(hero, "avatar"));
            if (!row) return;
            const Figure& figure = run.figure(cell(*row, "xml"));
            if (!figure.data || figure.data->name != cell(*row, "role")) return;
            std::string name = battle::Moveable::buildAniName(battle::ANI_LOAD, rules);
            const engine::anim::MovementData* load = figure.data->findMovement(name);
            if (load && (start < 0 || start >= load->frames))
                run.add({w, i, "load_index"}, "the reload starts at frame " + str(start) + ", outside the " +
                                                  str(load->frames) + " frames (0 to " +
                                                  str(load->frames - 1) + ") of movement '" + name +
                                                  "' of '" + cell(*row, "role") + "'");
        });
    });
}

}  // namespace datacheck
