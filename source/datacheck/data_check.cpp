/*
 * Runs the whole data check and turns its outcome into text and an exit status. Control goes from
 * runFromArgs, which fills the options, through report, which prints, to run, which does the work.
 * One CheckRun carries the loaded files, the gathered keys and assets and the problems from step
 * to step, so the order of the calls in run matters.
 */
#include "datacheck/data_check.h"

#include <sstream>

#include "datacheck/checks.h"
#include "engine/base/log.h"

std::string DataProblem::text() const {
    std::ostringstream s;
    s << "datas/" << file << ":" << line << " " << (column.empty() ? "-" : column) << ": " << what;
    return s.str();
}

std::vector<DataProblem> DataCheck::run(const DataCheckOptions& options) {
    // The readers log where a table stops; the check reports the same with its place.
    engine::LogLevel level = engine::logLevel();
    // Only ever raises the threshold: a level already at Error or above is left as it is.
    if (level < engine::LogLevel::Error) engine::setLogLevel(engine::LogLevel::Error);

    using namespace datacheck;
    CheckRun run(options);
    run.loadIni();
    // All tables are loaded before the first check, because a check may look up rows in other
    // domains' tables.
    for (const auto& t : schema()) run.loadTable(t.first, t.second);
    // Fills the message keys that msgRef() compares against, so it must stay ahead of the checks
    // that use them.
    checkMessages(run);
    checkIni(run);
    checkSounds(run);
    checkEffects(run);
    checkAvatars(run);
    checkRoles(run);
    checkBuffs(run);
    checkBullets(run);
    checkSkills(run);
    checkWeapons(run);
    checkTools(run);
    checkMonsters(run);
    checkLevels(run);
    checkGuide(run);
    checkStore(run);
    checkLoginRewards(run);
    checkCodes(run);
    checkBossRewards(run);
    checkChanges(run);
    // Adds to the asset list and therefore has to come before checkAssetPaths resolves it.
    gatherIcons(run);
    if (options.checkAssets) {
        checkAssetPaths(run);
        checkAttackAnimations(run);
        checkFigureMovements(run);
    }

    engine::setLogLevel(level);
    return run.takeProblems();
}

int DataCheck::report(const DataCheckOptions& options, FILE* out) {
    std::vector<DataProblem> problems = run(options);
    for (const auto& p : problems) std::fprintf(out, "%s\n", p.text().c_str());
    std::fprintf(out, "%d errors\n", (int)problems.size());
    return problems.empty() ? 0 : 1;
}

int DataCheck::runFromArgs(int argc, char** argv, const std::string& defaultAssets) {
    DataCheckOptions options;
    options.assetsDir = defaultAssets;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The switch that selects this mode may be among the arguments and is passed over.
        if (a == "--check-data") continue;
        if (a == "--check-assets") {
            options.checkAssets = true;
        } else if ((a == "--assets" || a == "--art-manifest") && i + 1 < argc && argv[i + 1][0] != '\0') {
            (a == "--assets" ? options.assetsDir : options.artManifest) = argv[++i];
        } else {
            // Also reached when --assets or --art-manifest is last or followed by an empty
            // argument, so the option itself is then named as wrong.
            std::fprintf(stderr,
                         "zavel: --check-data takes [--assets DIR] [--check-assets] [--art-manifest FILE], "
                         "not '%s'\n",
                         a.c_str());
            return 2;
        }
    }
    return report(options, stdout);
}
