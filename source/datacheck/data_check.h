#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The data check: loads "gameconfig.ini" and the 22 tables of a data folder through the
// game's own readers and proves that they hang together: every key and column the game
// reads is there, every table is read to its end, every cell has the form its reader
// expects, every id named in a cell has its row, and the values cannot stall the game.

// One problem, at its place: the file under "datas/", its 1-based line (0 for the file
// as a whole) and the column or key it concerns ("-" when none).
struct DataProblem {
    std::string file;
    int line = 0;
    std::string column;
    std::string what;

    // "datas/<file>:<line> <column>: <what>"
    std::string text() const;
};

struct DataCheckOptions {
    // The folder that holds "datas/" (the shipped data lives in "assert").
    std::string assetsDir = "assert";
    // Also resolve every asset path named in a cell (a file under assetsDir or an entry
    // of the art manifest) and compare attack animations with their attack waits, from
    // the animation descriptors the avatar table names. Off until the art is complete.
    bool checkAssets = false;
    // The art manifest; empty means "<assetsDir>/art_manifest.json" when that exists.
    std::string artManifest;
};

class DataCheck {
public:
    // Every problem found, in file order within each check.
    static std::vector<DataProblem> run(const DataCheckOptions& options);
    // Runs the check, prints one line per problem and then "N errors" to out; returns
    // the exit status: 0 without problems, 1 otherwise.
    static int report(const DataCheckOptions& options, FILE* out);
    // The host's "--check-data" command line: [--assets DIR] [--check-assets]
    // [--art-manifest FILE]; without --assets it reads defaultAssets. Returns the exit
    // status (2 for a wrong option).
    static int runFromArgs(int argc, char** argv, const std::string& defaultAssets = "assert");
};
