/*
 * Checks the dictionary files that hold a save: string keys mapped to string values, where a value
 * is often itself a JSON text. writeDict() and readDict() are tried against each other and against
 * Python's plistlib, which acts as an independent reader and writer. Damaged inputs follow, where
 * the status tells a missing, an unreadable and a malformed file apart. The last test covers the
 * backup that writeDict() keeps beside the file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/json.h"
#include "engine/platform/plist_dict.h"
#include "support/temp_dir.h"

namespace plist = engine::plist;
using plist::DictStatus;

namespace {

class Plist : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([this](engine::LogLevel, std::string_view t) { logs.emplace_back(t); });
    }
    // Drops the lambda that points to this fixture before logs is destroyed.
    void TearDown() override { engine::setLogSink({}); }
    // Looks for the text anywhere in a captured line, so tests depend on the path or key named and
    // not on the wording of the message.
    bool mentioned(const std::string& text) const {
        for (const auto& l : logs) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }
    TempDir dir;
    std::vector<std::string> logs;
};

// The five sections of a player save, as compact JSON texts.
plist::Dict playerSave() {
    // The values hold quotes, a backslash, angle brackets, an ampersand and closing line breaks,
    // which XML must escape or preserve. The "null\n" entry is an ordinary string to this layer,
    // not an absent value.
    return {
        {"player", "{\"coin\":120,\"guide\":1,\"last_energy_add_time\":1766738400.25,\"nickname\":\"\"}\n"},
        {"role", "{\"hp_max\":0.0,\"id\":1.0}\n"},
        {"ally", "null\n"},
        {"role_list", "[{\"id\":1,\"isNewUnlock\":0,\"isUse\":1}]\n"},
        {"code", "[\"GIFT<&>'\\\"2026\"]\n"},
    };
}

}  // namespace

TEST_F(Plist, DictionaryOfJsonTextsRoundTripsUnchanged) {
    std::string path = dir / "data_player_0.dat";
    plist::Dict saved = playerSave();
    // An XML parser turns a literal carriage return and line feed into one line feed, so this
    // value comes back unchanged only if the carriage return is written in another form.
    saved["utf8"] = "\xe4\xb8\xad\xe6\x96\x87 text\twith\ttabs\r\nand lines";
    // An empty key and an empty value are real entries and must not be dropped.
    saved[""] = "an empty key";
    saved["empty"] = "";
    ASSERT_TRUE(plist::writeDict(saved, path));
    DictStatus status = DictStatus::Missing;
    EXPECT_EQ(plist::readDict(path, &status), saved);
    EXPECT_EQ(status, DictStatus::Ok);

    // Each value still parses as the JSON that was written.
    Json::Value player;
    // The dictionary returned here is a temporary that lives until the end of the full expression,
    // so its string is valid for the parse but must not be referred to later.
    ASSERT_TRUE(engine::json::parse(plist::readDict(path)["player"], &player));
    EXPECT_EQ(engine::json::getInt(player, "coin"), 120);
    EXPECT_DOUBLE_EQ(engine::json::getDouble(player, "last_energy_add_time"), 1766738400.25);

    // An empty dictionary is a valid file too.
    ASSERT_TRUE(plist::writeDict({}, path));
    // The result is empty on failure as well, so only the status shows that this read succeeded.
    EXPECT_TRUE(plist::readDict(path, &status).empty());
    EXPECT_EQ(status, DictStatus::Ok);
}

TEST_F(Plist, ReadsWhatPythonWritesAndPythonReadsWhatWeWrite) {
    // Python writes a fixture in both of its forms; we read them.
    ASSERT_EQ(dir.python(R"(import plistlib, sys
d = {"weapons": '[{"amm":45,"id":1}]\n', "pve": 'null\n', "text": "<&>\u4e2d"}
with open(sys.argv[1] + "py.xml", "wb") as f: plistlib.dump(d, f, fmt=plistlib.FMT_XML)
with open(sys.argv[1] + "py.bin", "wb") as f: plistlib.dump(d, f, fmt=plistlib.FMT_BINARY)
)"),
              0);
    plist::Dict expected = {
        {"weapons", "[{\"amm\":45,\"id\":1}]\n"}, {"pve", "null\n"}, {"text", "<&>\xe4\xb8\xad"}};
    // The same call reads both forms, so the caller need not know whether a file is XML or binary.
    EXPECT_EQ(plist::readDict(dir / "py.xml"), expected);
    EXPECT_EQ(plist::readDict(dir / "py.bin"), expected);

    // We write; Python reads it back and checks every entry.
    ASSERT_TRUE(plist::writeDict(playerSave(), dir / "ours.dat"));
    // A failed Python assert ends the script with a non-zero exit code, which fails this
    // comparison. The final check on the sorted keys also catches surplus entries.
    EXPECT_EQ(dir.python(R"(import plistlib, sys
d = plistlib.load(open(sys.argv[1] + "ours.dat", "rb"))
assert d["ally"] == "null\n", d
assert d["code"] == '["GIFT<&>\'\\"2026"]\n', d
assert d["role_list"] == '[{"id":1,"isNewUnlock":0,"isUse":1}]\n', d
assert sorted(d) == ["ally", "code", "player", "role", "role_list"], d
)"),
              0);
}

// A nickname or a gift code typed with stray bytes is written with U+FFFD in their place, so
// other readers take the file; the rest of the text stays as it was.
TEST_F(Plist, TextsThatAreNotUtf8AreWrittenSoEveryReaderTakesThem) {
    std::string path = dir / "ours.dat";
    ASSERT_TRUE(plist::writeDict(
        {{"player", "{\"nickname\":\"Ann\xff\xc3\"}\n"}, {"code", "[\"GIFT\xe4\xb8\"]\n"}, {"k\x80", "v"}},
        path));
    plist::Dict d = plist::readDict(path);
    // The two stray bytes \xff and \xc3 are separate pieces and give two replacement characters,
    // whereas \xe4\xb8 in the code entry is one character cut short and gives one.
    EXPECT_EQ(d["player"], "{\"nickname\":\"Ann\xef\xbf\xbd\xef\xbf\xbd\"}\n");
    EXPECT_EQ(d["code"], "[\"GIFT\xef\xbf\xbd\"]\n");
    // Keys are repaired like values, so the entry is found under its new name and not under the
    // one passed in.
    EXPECT_EQ(d["k\xef\xbf\xbd"], "v");
    EXPECT_EQ(dir.python(R"(import plistlib, sys
d = plistlib.load(open(sys.argv[1] + "ours.dat", "rb"))
assert d["player"] == '{"nickname":"Ann\ufffd\ufffd"}\n', d
assert d["code"] == '["GIFT\ufffd"]\n', d
)"),
              0);
}

// The XML reader takes a file cut off after its last </dict>; it is damaged all the same.
TEST_F(Plist, AFileWithoutItsClosingTagIsDamaged) {
    std::string whole = plist::toXml(playerSave());
    plist::Dict out;
    EXPECT_EQ(plist::parseDict(whole.data(), whole.size(), &out), DictStatus::Ok);
    // White space after the closing tag is allowed, so the check cannot simply compare the last
    // bytes of the file.
    std::string spaced = whole + "\n \t\n";
    EXPECT_EQ(plist::parseDict(spaced.data(), spaced.size(), &out), DictStatus::Ok);
    // The cuts fall just before the closing tag, after its first three characters, and two bytes
    // before the end of the text. In each the dictionary is already complete and only the closing
    // tag is missing or broken.
    for (std::size_t cut : {whole.rfind("</plist>"), whole.rfind("</plist>") + 3, whole.size() - 2}) {
        std::string bytes = whole.substr(0, cut);
        EXPECT_EQ(plist::parseDict(bytes.data(), bytes.size(), &out), DictStatus::NotDictionary) << bytes;
        TempDir::write(dir / "cut.dat", bytes);
        EXPECT_FALSE(plist::isDictFile(dir / "cut.dat"));
    }
}

TEST_F(Plist, TellsNoFileFromADamagedFile) {
    struct Case {
        const char* name;
        // A std::string with its length, because some cases contain zero bytes that would end a C
        // string early.
        std::string bytes;
        DictStatus expected;
    } cases[] = {
        {"empty.dat", "", DictStatus::NotDictionary},
        {"garbage.dat", "this is not a property list", DictStatus::NotDictionary},
        {"truncated.dat", plist::toXml(playerSave()).substr(0, 200), DictStatus::NotDictionary},
        {"array.dat",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>a</string></array></plist>",
         DictStatus::NotDictionary},
        {"binary_cut.dat", std::string("bplist00\xd1\x01\x02", 11), DictStatus::NotDictionary},
        {"binary_nul_key.dat",
         std::string("bplist00\xd1\x01\x02Sa\0b\x51x\x08\x0b\x0f\0\0\0\0\0\0\x01\x01\0\0\0\0\0\0\0\x03"
                     "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x11",
                     50),
         DictStatus::NotDictionary},
        {"nul_ref.dat",
         "<?xml version=\"1.0\"?><plist "
         "version=\"1.0\"><dict><key>a&#0;b</key><string>x</string></dict></plist>",
         DictStatus::NotDictionary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir / c.name;
        TempDir::write(path, c.bytes);
        // Without this, a message left by an earlier step could satisfy the check for this path.
        logs.clear();
        // Begins as Ok so that a status left untouched would fail the comparison.
        DictStatus status = DictStatus::Ok;
        EXPECT_TRUE(plist::readDict(path, &status).empty());
        EXPECT_EQ(status, c.expected);
        EXPECT_TRUE(mentioned(path));
    }

    logs.clear();
    DictStatus status = DictStatus::Ok;
    EXPECT_TRUE(plist::readDict(dir / "none.dat", &status).empty());
    EXPECT_EQ(status, DictStatus::Missing);
    EXPECT_TRUE(logs.empty());  // a first start is not worth a warning

    EXPECT_TRUE(plist::readDict(dir.path(), &status).empty());
    // A folder exists but cannot be read as a file, so it must not be reported as Missing, which
    // would look like a first start.
    EXPECT_EQ(status, DictStatus::Unreadable);
}

TEST_F(Plist, NonStringEntriesAreSkipped) {
    std::string path = dir / "mixed.dat";
    TempDir::write(path,
                   "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                   "<key>a</key><string>1</string><key>n</key><integer>7</integer>"
                   "<key>d</key><dict/><key>b</key><string>2</string></dict></plist>");
    DictStatus status = DictStatus::Missing;
    // The integer under "n" and the dictionary under "d" are left out, while "b" after them is
    // still read. Skipping entries does not count as damage, so the status stays Ok.
    EXPECT_EQ(plist::readDict(path, &status), (plist::Dict{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(status, DictStatus::Ok);
    // The quotes matter: a bare n would match almost any message.
    EXPECT_TRUE(mentioned("'n'"));
}

TEST_F(Plist, SavingOverADamagedSaveKeepsItsGoodBackup) {
    std::string path = dir / "data_pve_0.dat";
    ASSERT_TRUE(plist::writeDict({{"pve", "{\"curLevel\":5}\n"}}, path));
    // The second write moves the previous content aside: the file now holds level 6 and the .bak
    // file level 5.
    ASSERT_TRUE(plist::writeDict({{"pve", "{\"curLevel\":6}\n"}}, path));
    TempDir::write(path, "<?xml version=\"1.0\"?><plist><dict><key>pve</key><str");  // torn

    DictStatus status = DictStatus::Ok;
    // readDict() reports the damage and does not turn to the backup by itself; the caller has to
    // read the .bak path.
    EXPECT_TRUE(plist::readDict(path, &status).empty());
    EXPECT_EQ(status, DictStatus::NotDictionary);
    EXPECT_EQ(plist::readDict(path + ".bak")["pve"], "{\"curLevel\":5}\n");

    // Saving over the damaged file keeps the good backup rather than the damage.
    ASSERT_TRUE(plist::writeDict({{"pve", "{\"curLevel\":5}\n"}}, path));
    EXPECT_EQ(plist::readDict(path + ".bak")["pve"], "{\"curLevel\":5}\n");
}
