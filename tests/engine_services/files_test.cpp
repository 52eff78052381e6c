/*
 * Checks how file names become paths and how reads report failure, using real files in a temporary
 * folder. Environment variables and the game name decide the writable folder unless an override is
 * set. Names are looked up through the search paths, in order, with relative ones resolved against
 * the resource base, while the "At" functions take an exact path and return a status. Overrides
 * and search paths are shared state, so the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/base/log.h"
#include "engine/director/application.h"
#include "engine/platform/files.h"
#include "support/temp_dir.h"

namespace files = engine::files;

namespace {

// Restores one environment variable at the end of the scope, also when an ASSERT leaves the test
// early. Declare it before the first setenv on that variable, as the constructor takes the value
// to restore.
struct EnvGuard {
    std::string name;
    std::string old;
    // Tells a variable that was unset from one that was set but empty; restoring the first as an
    // empty string would change what getenv returns.
    bool had;
    explicit EnvGuard(const char* n) : name(n) {
        const char* v = std::getenv(n);
        had = v != nullptr;
        // Copied, because the pointer from getenv may become invalid once the variable is changed.
        if (had) old = v;
    }
    ~EnvGuard() {
        if (had) {
            ::setenv(name.c_str(), old.c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
};

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        files::resetForTests();
        engine::setLogSink([this](engine::LogLevel, std::string_view t) { logs.emplace_back(t); });
    }
    void TearDown() override {
        // The sink writes into logs, so it is removed while the fixture still exists.
        engine::setLogSink({});
        files::resetForTests();
    }
    TempDir dir;
    std::vector<std::string> logs;
};

}  // namespace

// The folder is worked out anew from the environment: each setenv shows in the next call without a
// reset in between.
TEST_F(Files, WritableFolderFollowsXdgRulesAndOverride) {
    EnvGuard xdg("XDG_DATA_HOME");
    EnvGuard home("HOME");
    ::setenv("HOME", "/home/player", 1);
    engine::Application::setGameName("Zavel", "zavel");

    ::setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(files::defaultWritableFolder(), "/srv/data/zavel/");
    ::setenv("XDG_DATA_HOME", "/srv/data/", 1);
    // The trailing slash in the variable must not lead to a double one in the result.
    EXPECT_EQ(files::writableFolder(), "/srv/data/zavel/");
    // A relative XDG_DATA_HOME is ignored, as is an empty one.
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(files::writableFolder(), "/home/player/.local/share/zavel/");
    ::setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(files::writableFolder(), "/home/player/.local/share/zavel/");

    files::setWritableFolder("/tmp/override");
    // An override only gains its closing slash; the game's folder name is not added to it.
    EXPECT_EQ(files::writableFolder(), "/tmp/override/");
    files::setWritableFolder("");
    EXPECT_EQ(files::writableFolder(), "/home/player/.local/share/zavel/");
}

TEST_F(Files, TheWritableFolderIsNamedByTheGame) {
    EnvGuard xdg("XDG_DATA_HOME");
    EnvGuard home("HOME");
    ::setenv("HOME", "/home/player", 1);
    ::unsetenv("XDG_DATA_HOME");
    // The engine names no game of its own: until the game names itself there is no default.
    engine::Application::setGameName("", "");
    EXPECT_EQ(files::defaultWritableFolder(), "");
    engine::Application::setGameName("Other Game", "othergame");
    EXPECT_EQ(files::writableFolder(), "/home/player/.local/share/othergame/");
    files::setWritableFolder("/tmp/override");
    // The override replaces the whole path, so the game's name has no part in it.
    EXPECT_EQ(files::writableFolder(), "/tmp/override/");
    files::setWritableFolder("");
}

// The same name exists under both roots with different contents, so the text that comes back tells
// which root was used. A file found only in the later root is still reached.
TEST_F(Files, SearchOrderPutsTheWritableFolderFirst) {
    std::string writable = dir / "doc/";
    ASSERT_TRUE(files::makeDirs(writable + "datas"));
    ASSERT_TRUE(files::makeDirs(dir / "assert/datas"));
    TempDir::write(dir / "assert/datas/msg.txt", "shipped");
    TempDir::write(dir / "assert/datas/only.txt", "only shipped");
    TempDir::write(writable + "datas/msg.txt", "replaced");

    files::setResourceBase(dir.path());
    // One absolute and one relative entry: the first is used as it stands, the second is taken
    // from the resource base.
    files::setSearchPaths({writable, "assert"});
    ASSERT_EQ(files::searchPaths().size(), 2u);
    // The entry is stored with a slash added but still relative; the base is joined on at lookup.
    EXPECT_EQ(files::searchPaths()[1], "assert/");

    EXPECT_EQ(files::fullPathFor("datas/msg.txt"), writable + "datas/msg.txt");
    EXPECT_EQ(files::readText("datas/msg.txt"), "replaced");
    EXPECT_EQ(files::fullPathFor("datas/only.txt"), dir / "assert/datas/only.txt");
    EXPECT_EQ(files::readText("datas/only.txt"), "only shipped");
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(files::readBytes("datas/only.txt", &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "only shipped");

    // Missing files read as nothing; a folder is not a file.
    EXPECT_EQ(files::fullPathFor("datas/none.txt"), "");
    EXPECT_EQ(files::readText("datas/none.txt"), "");
    // bytes still holds the 12 bytes of the earlier read, so the check after this shows that a
    // failed read empties it.
    EXPECT_FALSE(files::readBytes("datas/none.txt", &bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(files::fullPathFor("datas"), "");
}

TEST_F(Files, NamesFromDataStayInsideTheSearchRoots) {
    ASSERT_TRUE(files::makeDirs(dir / "assert/gui"));
    // This file really exists one level above the search root, so an empty result below means the
    // name was refused, not that nothing was there.
    TempDir::write(dir / "secret.txt", "outside");
    TempDir::write(dir / "assert/gui/a..b.json", "dots in a name are fine");
    files::setResourceBase(dir.path());
    files::setSearchPaths({"assert"});

    // The rule looks at whole path components: ".." as a component is refused even at the end,
    // while "a..b" is an ordinary name. Absolute names, backslashes and embedded zero bytes are
    // refused too. The zero-byte case needs its explicit length, or the string would stop at "a".
    struct Case {
        std::string name;
        bool safe;
    } cases[] = {
        {"gui/MainUI.json", true},
        {"./gui/x.png", true},
        {"gui/a..b.json", true},
        {"", false},
        {"/etc/passwd", false},
        {"../secret.txt", false},
        {"gui/../../secret.txt", false},
        {"gui/..", false},
        {"..", false},
        {"gui\\..\\x", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files::isSafeName(c.name), c.safe) << c.name;
    }
    EXPECT_EQ(files::readText("gui/a..b.json"), "dots in a name are fine");

    // Cleared so that the count of two below covers exactly the two refused reads.
    logs.clear();
    EXPECT_EQ(files::readText("../secret.txt"), "");
    EXPECT_EQ(files::readText((dir / "secret.txt")), "");
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0].find("../secret.txt"), std::string::npos);
}

TEST_F(Files, ReadsAtExactPathsAndMakesFolders) {
    std::string file = dir / "data/data_player_0.dat";
    // Starts as the opposite of the expected result, which proves that the call sets it.
    files::ReadStatus status = files::ReadStatus::Ok;
    EXPECT_EQ(files::readTextAt(file, &status), "");
    EXPECT_EQ(status, files::ReadStatus::Missing);
    EXPECT_FALSE(files::fileExists(file));

    EXPECT_TRUE(files::makeDir(dir / "data"));
    EXPECT_TRUE(files::makeDir(dir / "data"));  // already there
    EXPECT_TRUE(files::dirExists(dir / "data"));
    TempDir::write(file, std::string("a\0b", 3));
    EXPECT_TRUE(files::fileExists(file));
    // All three bytes come back, so the length is taken from the file and not from a zero byte.
    EXPECT_EQ(files::readTextAt(file, &status), std::string("a\0b", 3));
    EXPECT_EQ(status, files::ReadStatus::Ok);

    // A folder in place of the file is unreadable, not missing; a file in the way
    // of a folder makes makeDir fail.
    EXPECT_EQ(files::readTextAt(dir / "data", &status), "");
    EXPECT_EQ(status, files::ReadStatus::Unreadable);
    // Opening a FIFO for reading normally blocks until a writer appears. None does here, so a
    // plain blocking open would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo.dat").c_str(), 0600), 0);
    EXPECT_EQ(files::readTextAt(dir / "fifo.dat", &status), "");  // returns at once
    EXPECT_EQ(status, files::ReadStatus::Unreadable);
    EXPECT_FALSE(files::makeDir(file));
    // A regular file stands where a parent folder is needed, so nothing can be made beneath it.
    EXPECT_FALSE(files::makeDirs(file + "/sub"));
    EXPECT_TRUE(files::makeDirs(dir / "a/b/c/"));
    EXPECT_TRUE(files::dirExists(dir / "a/b/c"));
}

TEST_F(Files, UnreadableFileIsToldApartFromMissing) {
    // Permission bits do not stop root from reading, so the chmod below would have no effect.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    std::string file = dir / "locked.dat";
    TempDir::write(file, "x");
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    files::ReadStatus status = files::ReadStatus::Ok;
    EXPECT_EQ(files::readTextAt(file, &status), "");
    EXPECT_EQ(status, files::ReadStatus::Unreadable);
}
