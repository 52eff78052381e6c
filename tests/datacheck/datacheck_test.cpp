// The data check on the shipped data and on small broken copies of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/saved_columns.h"
#include "datacheck/data_check.h"
#include "datacheck/schema.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The shipped data, found through the source folder set at build time. The tests only read it;
// whatever has to be changed is changed in a DataCopy.
const std::string kShipped = std::string(ZAVEL_SOURCE_DIR) + "/assert";

std::string readText(const fs::path& p) {
    return TempDir::read(p);
}

// The parent folders are made first, since a copy starts with only datas in it and some tests
// write into anim or icon/weapon.
void writeText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    TempDir::write(p, text);
}

// Element i is line i + 1 of the file. Blank lines stay as empty elements, so the numbers hold,
// and a break at the end of the text adds no element.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Every line gets its break, the last one too, so a file written back ends with a break whether or
// not it had one before.
std::string joinLines(const std::vector<std::string>& ls) {
    std::string s;
    for (const auto& l : ls) s += l + "\n";
    return s;
}

// A copy of the shipped data folder in a fresh temporary directory, removed at the end.
class DataCopy {
public:
    // Only the datas folder is copied, so under the asset check a plain copy lacks its pictures
    // and figures. root is read from tmp, which must therefore be declared, and so built, before
    // it.
    DataCopy() : root(tmp.folder()) {
        fs::copy(kShipped + "/datas", root / "datas", fs::copy_options::recursive);
    }

    fs::path file(const std::string& name) const { return root / "datas" / name; }

    // The shipped figure descriptors too, for the rules that read them.
    void withFigures() { fs::copy(kShipped + "/anim", root / "anim", fs::copy_options::recursive); }

    // Replaces the first occurrence of a text in a file below the copy's root.
    void replaceIn(const std::string& path, const std::string& from, const std::string& to) {
        std::string text = readText(root / path);
        size_t at = text.find(from);
        // Without this a changed shipped file would leave the copy unbroken and hide the cause. A
        // failed assertion leaves only this helper: the test is marked as failed and the caller
        // goes on.
        ASSERT_NE(at, std::string::npos) << from << " in " << path;
        writeText(root / path, text.replace(at, from.size(), to));
    }

    // Line number (1-based) of the first line of a data file that starts with prefix.
    int lineOf(const std::string& name, const std::string& prefix) const {
        // The comparison is by prefix, so callers put a tab after an id: without it 2 would also
        // match 21. The title and header lines are searched as well, and -1 means no match.
        auto ls = lines(readText(file(name)));
        for (size_t i = 0; i < ls.size(); ++i)
            if (ls[i].rfind(prefix, 0) == 0) return (int)i + 1;
        return -1;
    }

    // Rewrites every line of a data file through f.
    void editLines(const std::string& name, const std::function<void(std::vector<std::string>&)>& f) {
        // f gets the whole list and may add or drop lines as well as change them. Index 0 is the
        // title of a table and index 1 its header, so rows start at index 2.
        auto ls = lines(readText(file(name)));
        f(ls);
        writeText(file(name), joinLines(ls));
    }

    // Replaces one cell of the row whose id is id.
    void setCell(const std::string& name, const std::string& id, const std::string& column,
                 const std::string& v) {
        editLines(name, [&](std::vector<std::string>& ls) {
            // The column is found by its name in the header line; an unknown name gives col equal
            // to the header size and fails below. at(1) throws if the file has no second line.
            auto header = split(ls.at(1));
            size_t col = std::find(header.begin(), header.end(), column) - header.begin();
            ASSERT_LT(col, header.size()) << column;
            for (size_t i = 2; i < ls.size(); ++i) {
                auto cells = split(ls[i]);
                // The id is the first cell, compared as text, and only the first row that has it
                // is changed.
                if (!cells.empty() && cells[0] == id) {
                    cells.at(col) = v;
                    std::string l;
                    // Empty cells are joined again like the others, so the row keeps its cell
                    // count and does not cut the table. No line is added, so line numbers found
                    // before the call still hold.
                    for (size_t c = 0; c < cells.size(); ++c) l += (c ? "\t" : "") + cells[c];
                    ls[i] = l;
                    return;
                }
            }
            FAIL() << "no row " << id << " in " << name;
        });
    }

    static std::vector<std::string> split(const std::string& line) {
        std::vector<std::string> out;
        // A line with n tabs gives n + 1 cells: a, tab, tab, b gives a, an empty cell and b, and
        // an empty line gives one empty cell. The empty cells keep the later ones under their
        // columns.
        size_t start = 0;
        for (size_t p; (p = line.find('\t', start)) != std::string::npos; start = p + 1)
            out.push_back(line.substr(start, p - start));
        out.push_back(line.substr(start));
        return out;
    }

    DataCheckOptions options() const {
        DataCheckOptions o;
        o.assetsDir = root.string();
        return o;
    }

    TempDir tmp{"zavel-datacheck"};
    fs::path root;
};

std::string dump(const std::vector<DataProblem>& ps) {
    std::string s;
    for (const auto& p : ps) s += p.text() + "\n";
    return s;
}

// True when some problem has this place and its text contains what.
bool reported(const std::vector<DataProblem>& ps, const std::string& file, int line,
              const std::string& column, const std::string& what) {
    // File, line and column have to be equal, while what is only a part of the message. Other
    // problems in the list do not change the answer.
    for (const auto& p : ps)
        if (p.file == file && p.line == line && p.column == column && p.what.find(what) != std::string::npos)
            return true;
    return false;
}

TEST(DataCheck, ShippedDataHasNoProblems) {
    DataCheckOptions o;
    o.assetsDir = kShipped;
    // The other tests lean on this: a problem found in a broken copy can be put down to the change
    // only if the shipped data has none.
    auto problems = DataCheck::run(o);
    EXPECT_TRUE(problems.empty()) << dump(problems);
}

// A column the saves find their rows by is a column the check reads, and never an optional
// one: a row without it would drop the saved record.
TEST(DataCheck, EveryColumnTheSavesAreMatchedByIsARequiredColumn) {
    int tables = 0;
    for (const auto& [table, cols] : datacheck::schema()) {
        for (const char* column : SavedColumns::matchedBy(table)) {
            SCOPED_TRACE(table + "." + column);
            // The names are compared as strings, since comparing two char pointers would compare
            // addresses. The iterator is asserted before it is dereferenced.
            auto it = std::find_if(cols.begin(), cols.end(),
                                   [&](const datacheck::Col& c) { return std::string(c.name) == column; });
            ASSERT_NE(it, cols.end());
            EXPECT_FALSE(it->optional);
        }
        tables += SavedColumns::matchedBy(table).empty() ? 0 : 1;
    }
    EXPECT_EQ(tables, 8);  // every table of the list is a table of the schema
    EXPECT_TRUE(SavedColumns::matchedBy("msg").empty());
}

TEST(DataCheck, ProblemTextNamesFileLineAndColumn) {
    EXPECT_EQ((DataProblem{"game.txt", 4, "monsters", "no monster.txt row with id 9999"}.text()),
              "datas/game.txt:4 monsters: no monster.txt row with id 9999");
    EXPECT_EQ((DataProblem{"gameconfig.ini", 0, "", "missing file"}.text()),
              "datas/gameconfig.ini:0 -: missing file");
}

// One broken copy per case: what is changed, and the problem expected at its place.
struct BrokenCase {
    // Also the last part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::function<void(DataCopy&)> breakIt;
    // file, line (from the copy), column, part of the message
    std::function<std::tuple<std::string, int, std::string, std::string>(const DataCopy&)> expect;
    // Run with --check-assets on a copy that has the shipped figures.
    bool assets = false;
};

constexpr bool kWithAssets = true;

// googletest finds this by the type of the parameter. Without it a case would be printed as the
// bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenData : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenData, IsReportedAtItsPlace) {
    DataCopy copy;
    // The figures go in before the change, because some changes edit files in anim.
    if (GetParam().assets) copy.withFigures();
    GetParam().breakIt(copy);
    // Asked after the change, so the lines are counted in the file that the check will read.
    // DuplicateId needs this: its row is on a line that did not exist before.
    auto [file, line, column, what] = GetParam().expect(copy);
    DataCheckOptions options = copy.options();
    options.checkAssets = GetParam().assets;
    auto problems = DataCheck::run(options);
    EXPECT_TRUE(reported(problems, file, line, column, what))
        << "expected datas/" << file << ":" << line << " " << column << ": ..." << what << "...\ngot:\n"
        << dump(problems);
}

using E = std::tuple<std::string, int, std::string, std::string>;

// Each case makes one change and names the place where the check has to report it. That is often
// not the cell that was changed: when a row loses its target, the row naming the target is
// reported. Lines come from lineOf when the shipped file decides them, and are fixed numbers when
// the change does, with 0 for what has no line.
const BrokenCase kCases[] = {
    {"WaveNamesMissingMonster", [](DataCopy& c) { c.setCell("game.txt", "2", "monsters", "1001_9999|1001"); },
     [](const DataCopy& c) {
         // 1001 exists, so the check has to go past the first entry of the cell to find 9999.
         return E{"game.txt", c.lineOf("game.txt", "2\t"), "monsters", "no monster.txt row with id 9999"};
     }},
    {"MissingKey",
     [](DataCopy& c) {
         c.editLines("gameconfig.ini", [](std::vector<std::string>& ls) {
             // Drops each line that starts with the key. A key that is absent has no line, hence
             // the 0 below.
             std::erase_if(ls, [](const std::string& l) { return l.rfind("anger_max", 0) == 0; });
         });
     },
     [](const DataCopy&) {
         return E{"gameconfig.ini", 0, "anger_max", "missing key"};
     }},
    {"BadLevelFormula", [](DataCopy& c) { c.setCell("monster.txt", "1001", "hp", "60|x_15"); },
     [](const DataCopy& c) {
         return E{"monster.txt", c.lineOf("monster.txt", "1001\t"), "hp", "is not count_delta"};
     }},
    {"BadWholeNumber", [](DataCopy& c) { c.setCell("game.txt", "3", "coin", "1x0"); },
     [](const DataCopy& c) {
         return E{"game.txt", c.lineOf("game.txt", "3\t"), "coin", "expected a whole number"};
     }},
    {"BlankLineCutsTable",
     [](DataCopy& c) {
         c.editLines("skill.txt", [](std::vector<std::string>& ls) { ls.insert(ls.begin() + 4, ""); });
     },
     [](const DataCopy&) {
         return E{"skill.txt", 5, "-", "blank line ends the table"};
     }},
    {"WrongCellCountCutsTable",
     [](DataCopy& c) {
         c.editLines("bullet.txt", [](std::vector<std::string>& ls) { ls.at(3) += "\textra"; });
     },
     [](const DataCopy&) {
         return E{"bullet.txt", 4, "-", "the table ends here"};
     }},
    {"MissingColumn",
     [](DataCopy& c) {
         c.editLines("weapon.txt", [](std::vector<std::string>& ls) {
             // The tabs on both sides make sure a whole column name is matched; the 9 characters
             // are the 7 of nolimit and the two tabs. The number of columns stays the same, so the
             // rows still fit the header.
             auto pos = ls.at(1).find("\tnolimit\t");
             ls.at(1).replace(pos, 9, "\tunlimited\t");
         });
     },
     [](const DataCopy&) {
         return E{"weapon.txt", 2, "nolimit", "missing column"};
     }},
    {"DuplicateId",
     [](DataCopy& c) {
         c.editLines("buff.txt", [](std::vector<std::string>& ls) { ls.push_back(ls.at(2)); });
     },
     [](const DataCopy& c) {
         // The second of the two equal rows is the one reported. It is the last line, so its
         // number is the number of lines in the changed file.
         return E{"buff.txt", (int)lines(readText(c.file("buff.txt"))).size(), "id", "duplicate id"};
     }},
    {"LoadingWaitZeroStalls",
     [](DataCopy& c) {
         c.editLines("gameconfig.ini", [](std::vector<std::string>& ls) {
             for (auto& l : ls)
                 if (l.rfind("loading_wait", 0) == 0) l = "loading_wait = 0";
         });
     },
     [](const DataCopy& c) {
         return E{"gameconfig.ini", c.lineOf("gameconfig.ini", "loading_wait"), "loading_wait", "at least 1"};
     }},
    {"BulletFrameMaxTooSmall",
     [](DataCopy& c) {
         c.editLines("gameconfig.ini", [](std::vector<std::string>& ls) {
             for (auto& l : ls)
                 if (l.rfind("bullet_frame_max", 0) == 0) l = "bullet_frame_max = 5";
         });
     },
     [](const DataCopy& c) {
         return E{"gameconfig.ini", c.lineOf("gameconfig.ini", "bullet_frame_max"), "bullet_frame_max",
                  "at least 10"};
     }},
    {"DropTimeZero", [](DataCopy& c) { c.setCell("game.txt", "4", "drop_time", "0_30"); },
     [](const DataCopy& c) {
         return E{"game.txt", c.lineOf("game.txt", "4\t"), "drop_time", "above 0"};
     }},
    {"BossClassMonsterOnOrdinaryLevel",
     [](DataCopy& c) { c.setCell("game.txt", "5", "monsters", "1001_1101"); },
     [](const DataCopy& c) {
         return E{"game.txt", c.lineOf("game.txt", "5\t"), "monsters", "boss levels only"};
     }},
    {"MissingMessageKey", [](DataCopy& c) { c.setCell("weapon.txt", "2", "des", "no_such_key"); },
     [](const DataCopy& c) {
         return E{"weapon.txt", c.lineOf("weapon.txt", "2\t"), "des", "no msg.txt row named 'no_such_key'"};
     }},
    {"RewardNamesMissingGun", [](DataCopy& c) { c.setCell("game.txt", "1", "reward", "1_0_100|9_77_1"); },
     [](const DataCopy& c) {
         // In an entry that starts with 9 the middle number is looked up in weapon.txt, here 77.
         return E{"game.txt", c.lineOf("game.txt", "1\t"), "reward", "no weapon.txt row with id 77"};
     }},
    {"SkillNamesMissingBullet", [](DataCopy& c) { c.setCell("skill.txt", "3", "bulletid", "99"); },
     [](const DataCopy& c) {
         return E{"skill.txt", c.lineOf("skill.txt", "3\t"), "bulletid", "no bullet.txt row with id 99"};
     }},
    {"BuffFlagLeftOut", [](DataCopy& c) { c.setCell("buff.txt", "15", "damage", "6_1"); },
     [](const DataCopy& c) {
         return E{"buff.txt", c.lineOf("buff.txt", "15\t"), "damage", "write the flag out"};
     }},
    {"DialogueKeyWithUnderscore", [](DataCopy& c) { c.setCell("game.txt", "1", "chat1", "chat_one_2_1"); },
     [](const DataCopy& c) {
         // Cut at the underscores the cell has four parts where key_speaker_side has three, so a
         // key with an underscore of its own does not fit the form.
         return E{"game.txt", c.lineOf("game.txt", "1\t"), "chat1", "key_speaker_side"};
     }},
    {"BossBoxGivesNothing", [](DataCopy& c) { c.setCell("boss_reward.txt", "2", "frist_click", "0_2"); },
     [](const DataCopy& c) {
         return E{"boss_reward.txt", c.lineOf("boss_reward.txt", "2\t"), "frist_click", "never ends"};
     }},
    {"SummonedFigureNotLoaded", [](DataCopy& c) { c.setCell("skill.txt", "21", "call_id", "1004"); },
     [](const DataCopy& c) {
         // The change is in skill.txt, but the problem belongs to the level: a monster of row 10
         // now summons 1004, whose figure that level does not load.
         return E{"game.txt", c.lineOf("game.txt", "10\t"), "monsters",
                  "whose figure this level does not load"};
     }},
    {"NonAsciiName", [](DataCopy& c) { c.setCell("role.txt", "2", "name", "Bru\xc3\xb1o"); },
     [](const DataCopy& c) {
         // The name holds the two UTF-8 bytes of an n with tilde. The problem is placed on the
         // line as a whole, with a dash for the column.
         return E{"role.txt", c.lineOf("role.txt", "2\t"), "-", "non-ASCII"};
     }},
    {"TutorialChainLoops", [](DataCopy& c) { c.setCell("guide.txt", "15", "next", "13"); },
     [](const DataCopy& c) {
         return E{"guide.txt", c.lineOf("guide.txt", "15\t"), "next", "loops back to step 13"};
     }},
    {"LevelCostsMoreThanTheEnergyCap", [](DataCopy& c) { c.setCell("game.txt", "7", "energy", "99"); },
     [](const DataCopy& c) {
         return E{"game.txt", c.lineOf("game.txt", "7\t"), "energy", "can never start"};
     }},
    {"TutorialDropNeverComes",
     [](DataCopy& c) {
         c.editLines("gameconfig.ini", [](std::vector<std::string>& ls) {
             for (auto& l : ls)
                 if (l.rfind("guide_drop_group", 0) == 0) l = "guide_drop_group = 40";
         });
     },
     [](const DataCopy& c) {
         return E{"gameconfig.ini", c.lineOf("gameconfig.ini", "guide_drop_group"), "guide_drop_group",
                  "never comes"};
     }},
    {"MonsterNeverIntroduced", [](DataCopy& c) { c.setCell("game.txt", "3", "reward", "1_0_140"); },
     [](const DataCopy& c) {
         // The reward of this row is what introduces monster 1002, in an entry of the form 13_id_1
         // like those used further down. Without that entry the problem falls on the monsters
         // cell, where 1002 appears.
         return E{"game.txt", c.lineOf("game.txt", "3\t"), "monsters",
                  "monster 1002 appears before any level introduces it"};
     }},
    {"SaucerNeverIntroduced", [](DataCopy& c) { c.setCell("game.txt", "6", "reward", "1_0_200"); },
     [](const DataCopy& c) {
         // The saucer comes in through the row's isUFO cell and not through monsters, so the
         // problem is placed there.
         return E{"game.txt", c.lineOf("game.txt", "6\t"), "isUFO", "monster 4000 appears before"};
     }},
    {"SecondNewMonsterIsNeverDescribed",
     [](DataCopy& c) { c.setCell("game.txt", "7", "reward", "1_0_220|13_1004_1|13_1005_1"); },
     [](const DataCopy& c) {
         return E{"game.txt", c.lineOf("game.txt", "7\t"), "reward", "monster 1005 gets a map icon"};
     }},
    {"AllyIntroducedAsNewMonster",
     [](DataCopy& c) { c.setCell("game.txt", "2", "reward", "1_0_120|13_2001_1|8_3_3"); },
     [](const DataCopy& c) {
         return E{"game.txt", c.lineOf("game.txt", "2\t"), "reward", "monster 2001 is not one"};
     }},
    {"MissingTable", [](DataCopy& c) { fs::remove(c.file("change.txt")); },
     [](const DataCopy&) {
         return E{"change.txt", 0, "-", "missing file"};
     }},
    {"SectionHeaderInSettings",
     [](DataCopy& c) {
         c.editLines("gameconfig.ini",
                     [](std::vector<std::string>& ls) { ls.insert(ls.begin() + 3, "[battle]"); });
     },
     [](const DataCopy&) {
         return E{"gameconfig.ini", 4, "-", "keep the file flat"};
     }},
    {"TableAboveTheSizeLimit",
     [](DataCopy& c) { writeText(c.file("guide.txt"), std::string(9 * 1024 * 1024, '\t')); },
     [](const DataCopy&) {
         // 9 times 1024 times 1024 is 9437184, one MiB above the limit of 8388608. The file is
         // refused whole, so its contents play no part and there is no line to name.
         return E{"guide.txt", 0, "-", "9437184 bytes, above the 8388608 a table may have"};
     }},
    // Effects, buffs and what the code names.
    {"CallbackBeyondTheLastFrame", [](DataCopy& c) { c.setCell("effect.txt", "11", "callback", "7"); },
     [](const DataCopy& c) {
         return E{"effect.txt", c.lineOf("effect.txt", "11\t"), "callback", "beyond the last frame"};
     }},
    // Frame numbers the effect's set-up would try billions of names for, and a shot of a
    // million bullets: each at its own cell.
    {"EffectEndBeyondFourDigits", [](DataCopy& c) { c.setCell("effect.txt", "11", "end", "99999999999"); },
     [](const DataCopy& c) {
         return E{"effect.txt", c.lineOf("effect.txt", "11\t"), "end", "frame numbers have four digits"};
     }},
    {"EffectStartAtTheIntMinimum", [](DataCopy& c) { c.setCell("effect.txt", "11", "start", "-2147483648"); },
     [](const DataCopy& c) {
         return E{"effect.txt", c.lineOf("effect.txt", "11\t"), "start", "frame numbers start at 1"};
     }},
    {"EffectEndBelowOne", [](DataCopy& c) { c.setCell("effect.txt", "11", "end", "0"); },
     [](const DataCopy& c) {
         return E{"effect.txt", c.lineOf("effect.txt", "11\t"), "end", "frame numbers start at 1"};
     }},
    {"AMillionBulletsAShot", [](DataCopy& c) { c.setCell("weapon.txt", "2", "bulletnum", "1000000"); },
     [](const DataCopy& c) {
         return E{"weapon.txt", c.lineOf("weapon.txt", "2\t"), "bulletnum", "at most 100 bullets a shot"};
     }},
    {"CallbackBelowZero", [](DataCopy& c) { c.setCell("effect.txt", "11", "callback", "-1"); },
     [](const DataCopy& c) {
         return E{"effect.txt", c.lineOf("effect.txt", "11\t"), "callback", "below 0"};
     }},
    {"FlyersBurnWithoutTheirPicture",
     [](DataCopy& c) {
         c.editLines("effect.txt", [](std::vector<std::string>& ls) {
             // The row removed is in effect.txt, while the problem is reported at the buff that
             // names it.
             std::erase_if(ls, [](const std::string& l) { return l.rfind("34\t", 0) == 0; });
         });
     },
     [](const DataCopy& c) {
         return E{"buff.txt", c.lineOf("buff.txt", "1\t"), "effect_monster", "no effect.txt row with id 34"};
     }},
    {"SaveWarningWithoutItsMessage",
     [](DataCopy& c) {
         c.editLines("msg.txt", [](std::vector<std::string>& ls) {
             std::erase_if(ls,
                           [](const std::string& l) { return l.find("\tui_nosave\t") != std::string::npos; });
         });
     },
     [](const DataCopy&) {
         return E{"msg.txt", 0, "name", "no message named 'ui_nosave'"};
     }},
    // Monsters.
    {"HitAndRunWithoutABand",
     [](DataCopy& c) { c.setCell("monster.txt", "1007", "birthpos", "1340_270_60_0"); },
     [](const DataCopy& c) {
         return E{"monster.txt", c.lineOf("monster.txt", "1007\t"), "birthpos", "(hitrun)"};
     }},
    {"SheepWithoutItsOwnPicture", [](DataCopy& c) { c.setCell("monster.txt", "1001", "thunderbuff", "0"); },
     [](const DataCopy& c) {
         return E{"monster.txt", c.lineOf("monster.txt", "1001\t"), "thunderbuff",
                  "monster 2003 can turn it into a sheep"};
     }},
    {"SaucerWithoutSpeed", [](DataCopy& c) { c.setCell("skill.txt", "12", "speed", "0"); },
     [](const DataCopy& c) {
         // The speed changed is that of skill 12; the problem is at the saucer, monster 4000,
         // whose skill cell names it.
         return E{"monster.txt", c.lineOf("monster.txt", "4000\t"), "skill", "the saucer never crosses"};
     }},
    // Bullets, guns and tools.
    {"BulletOfUnknownType", [](DataCopy& c) { c.setCell("bullet.txt", "3", "type", "2"); },
     [](const DataCopy& c) {
         return E{"bullet.txt", c.lineOf("bullet.txt", "3\t"), "type", "it never moves"};
     }},
    {"BulletWithoutSpeed", [](DataCopy& c) { c.setCell("bullet.txt", "3", "speed", "0"); },
     [](const DataCopy& c) {
         return E{"bullet.txt", c.lineOf("bullet.txt", "3\t"), "speed", "speed above 0"};
     }},
    {"SpreadBelowOne", [](DataCopy& c) { c.setCell("bullet.txt", "6", "offset", "0_0.5"); },
     [](const DataCopy& c) {
         return E{"bullet.txt", c.lineOf("bullet.txt", "6\t"), "offset", "below 1 nothing spreads"};
     }},
    {"GunAttackWithoutSpeed", [](DataCopy& c) { c.setCell("weapon.txt", "2", "atk_speed", "0"); },
     [](const DataCopy& c) {
         return E{"weapon.txt", c.lineOf("weapon.txt", "2\t"), "atk_speed", "above 0"};
     }},
    {"GunReloadWithoutSpeed", [](DataCopy& c) { c.setCell("weapon.txt", "2", "load_speed", "0"); },
     [](const DataCopy& c) {
         return E{"weapon.txt", c.lineOf("weapon.txt", "2\t"), "load_speed", "above 0"};
     }},
    {"ToolWithoutSpeed", [](DataCopy& c) { c.setCell("tool.txt", "1", "speed", "0"); },
     [](const DataCopy& c) {
         return E{"tool.txt", c.lineOf("tool.txt", "1\t"), "speed", "flight speed above 0"};
     }},
    {"ThunderCloudWithoutSkill", [](DataCopy& c) { c.setCell("tool.txt", "6", "skillid", "999"); },
     [](const DataCopy& c) {
         return E{"tool.txt", c.lineOf("tool.txt", "6\t"), "skillid", "no skill.txt row with id 999"};
     }},
    {"TurretWithoutBullet", [](DataCopy& c) { c.setCell("skill.txt", "201", "bulletid", "0"); },
     [](const DataCopy& c) {
         return E{"tool.txt", c.lineOf("tool.txt", "5\t"), "skillid", "it never fires"};
     }},
    {"BarrelWithOneDamagePicture",
     [](DataCopy& c) { c.setCell("tool.txt", "3", "broke_pic", "icon/tool/barrel_broke1.png"); },
     [](const DataCopy& c) {
         return E{"tool.txt", c.lineOf("tool.txt", "3\t"), "broke_pic", "needs two pictures"};
     }},
    {"ToolExplodesIntoMissingEffect", [](DataCopy& c) { c.setCell("tool.txt", "4", "explode", "99"); },
     [](const DataCopy& c) {
         return E{"tool.txt", c.lineOf("tool.txt", "4\t"), "explode", "no effect.txt row with id 99"};
     }},
    {"MineBlinksWithMissingEffect", [](DataCopy& c) { c.setCell("tool.txt", "4", "body_effect", "98"); },
     [](const DataCopy& c) {
         return E{"tool.txt", c.lineOf("tool.txt", "4\t"), "body_effect", "no effect.txt row with id 98"};
     }},
    // Figures (under --check-assets): every movement the battle plays, and where reloads start.
    {"EnragedBruteWithoutItsIdle",
     [](DataCopy& c) { c.replaceIn("anim/brute.json", "\"idle_s\"", "\"idle_x\""); },
     [](const DataCopy& c) {
         // The quotes in the replaced text keep it to a whole name. A missing movement is reported
         // at the avatar.txt row that uses the figure, not in the descriptor file.
         return E{"avatar.txt", c.lineOf("avatar.txt", "109\t"), "xml",
                  "figure 'brute' has no movement 'idle_s'"};
     },
     kWithAssets},
    {"DasherWithoutItsSecondRun",
     [](DataCopy& c) { c.replaceIn("anim/dasher.json", "\"run2\"", "\"run9\""); },
     [](const DataCopy& c) {
         return E{"avatar.txt", c.lineOf("avatar.txt", "102\t"), "xml",
                  "figure 'dasher' has no movement 'run2'"};
     },
     kWithAssets},
    {"CrabWithoutItsThirdShot", [](DataCopy& c) { c.replaceIn("anim/crab.json", "\"atk3\"", "\"atk9\""); },
     [](const DataCopy& c) {
         return E{"avatar.txt", c.lineOf("avatar.txt", "122\t"), "xml",
                  "figure 'crab' has no movement 'atk3'"};
     },
     kWithAssets},
    {"HeroWithoutAGunsReload", [](DataCopy& c) { c.replaceIn("anim/hero2.json", "\"load3\"", "\"load9\""); },
     [](const DataCopy& c) {
         return E{"avatar.txt", c.lineOf("avatar.txt", "2\t"), "xml",
                  "figure 'hero2' has no movement 'load3'"};
     },
     kWithAssets},
    {"DescriptorTheGameCannotRead", [](DataCopy& c) { writeText(c.root / "anim/saucer.json", "{}"); },
     [](const DataCopy& c) {
         // An empty object is valid JSON, so the check has to go beyond parsing.
         return E{"avatar.txt", c.lineOf("avatar.txt", "200\t"), "xml", "the game cannot read"};
     },
     kWithAssets},
    {"DescriptorOfAnotherSkeleton",
     [](DataCopy& c) { c.replaceIn("anim/grunt.json", "\"name\": \"grunt\"", "\"name\": \"grunt2\""); },
     [](const DataCopy& c) {
         // The replaced text relies on the one space after the colon in the shipped file. The
         // descriptor can still be read, so the problem is in the role column and not in xml.
         return E{"avatar.txt", c.lineOf("avatar.txt", "101\t"), "role", "holds the skeleton 'grunt2'"};
     },
     kWithAssets},
    {"ReloadStartsPastItsMovement", [](DataCopy& c) { c.setCell("weapon.txt", "3", "load_index", "18"); },
     [](const DataCopy& c) {
         // With 18 frames counted from 0 the last is 17, so 18 is the first value outside.
         return E{"weapon.txt", c.lineOf("weapon.txt", "3\t"), "load_index",
                  "outside the 18 frames (0 to 17) of movement 'load3' of 'hero1'"};
     },
     kWithAssets},
};

// A case runs as Cases/BrokenData.IsReportedAtItsPlace/ followed by its name instead of an index,
// so one can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenData, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DataCheck, ReportEndsWithTheCountAndFailsOnProblems) {
    DataCopy copy;
    copy.setCell("game.txt", "2", "monsters", "1001_9999");
    char* buf = nullptr;
    size_t size = 0;
    // The stream writes into memory it allocates itself. buf and size are sure to be set only
    // after a flush or close, so the text is taken after fclose, and the caller frees the buffer.
    FILE* out = open_memstream(&buf, &size);
    int rc = DataCheck::report(copy.options(), out);
    std::fclose(out);
    std::string text(buf, size);
    std::free(buf);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(text.find("datas/game.txt:4 monsters: no monster.txt row with id 9999\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\n1 errors\n"), std::string::npos) << text;

    DataCheckOptions shipped;
    shipped.assetsDir = kShipped;
    out = open_memstream(&buf, &size);
    rc = DataCheck::report(shipped, out);
    std::fclose(out);
    text.assign(buf, size);
    std::free(buf);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(text, "0 errors\n");
}

TEST(DataCheck, CommandLineRefusesUnknownOptions) {
    // Writable arrays, because argv takes char pointers and not literals. There is no null pointer
    // after the last one as there is in main, so the options have to be read by the count of 3.
    char a0[] = "zavel", a1[] = "--check-data", a2[] = "--bogus";
    char* argv[] = {a0, a1, a2};
    testing::internal::CaptureStderr();
    // 2 keeps a wrong command line apart from 1, which is the answer for data with problems.
    EXPECT_EQ(DataCheck::runFromArgs(3, argv), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--bogus"), std::string::npos);
}

TEST(DataCheck, AssetsResolveToFilesOrTheManifest) {
    DataCopy copy;
    DataCheckOptions o = copy.options();
    o.checkAssets = true;
    int gun1 = copy.lineOf("weapon.txt", "1\t"), gun2 = copy.lineOf("weapon.txt", "2\t");
    auto problems = DataCheck::run(o);
    EXPECT_TRUE(reported(problems, "weapon.txt", gun1, "icon", "'icon/weapon/gun1.png'")) << dump(problems);
    EXPECT_TRUE(reported(problems, "weapon.txt", gun2, "icon", "'icon/weapon/gun2.png'")) << dump(problems);

    // Three letters are no picture; it is enough that a file of that name exists.
    writeText(copy.root / "icon/weapon/gun1.png", "png");
    // A manifest in a form the game does not read lists nothing.
    writeText(copy.root / "art_manifest.json", R"({"icon/weapon/gun2.png": [64, 64]})");
    EXPECT_TRUE(reported(DataCheck::run(o), "weapon.txt", gun2, "icon", "gun2.png"));
    writeText(copy.root / "art_manifest.json", R"({"art": {"icon/weapon/gun2.png": [64, 64]}})");
    // gun1 is now found as a file and gun2 through the manifest. The test looks at these two and
    // leaves the rest of the list open, as the copy has no figures.
    problems = DataCheck::run(o);
    EXPECT_FALSE(reported(problems, "weapon.txt", gun1, "icon", "gun1.png")) << dump(problems);
    EXPECT_FALSE(reported(problems, "weapon.txt", gun2, "icon", "gun2.png")) << dump(problems);
    // Without the switch no asset is looked at.
    EXPECT_TRUE(DataCheck::run(copy.options()).empty());
}

// A manifest that was named but cannot be read, or is not JSON, is said in the log, not
// only through the assets it would have listed.
TEST(DataCheck, AnUnreadableArtManifestIsSaid) {
    DataCopy copy;
    DataCheckOptions o = copy.options();
    o.checkAssets = true;
    // Named in the options, unlike the art_manifest.json that is picked up from the root in the
    // test above. The file does not exist yet and is written later.
    o.artManifest = (copy.root / "no_such_manifest.json").string();
    {
        // Ends with the block, before the second capture starts: the end of a capture clears the
        // sink, so one that ended later would cut off the other.
        LogCapture log;
        DataCheck::run(o);
        EXPECT_EQ(log.count("cannot read the art manifest " + o.artManifest), 1);
    }
    writeText(copy.root / "no_such_manifest.json", "{not json");
    LogCapture log;
    DataCheck::run(o);
    EXPECT_EQ(log.count("art manifest " + o.artManifest + " is not JSON"), 1);
}

TEST(DataCheck, AttackAnimationMustOutlastItsWait) {
    DataCopy copy;
    DataCheckOptions o = copy.options();
    o.checkAssets = true;
    int grunt = copy.lineOf("monster.txt", "1001\t");
    // The grunt's attack wait is 0.3 s: 6 frames at 24 fps (0.25 s) are too short, 12 (0.5 s) are fine.
    writeText(copy.root / "anim/grunt.json", R"({"fps": 24, "movements": [{"name": "atk", "frames": 6}]})");
    EXPECT_TRUE(
        reported(DataCheck::run(o), "monster.txt", grunt, "skill", "not longer than the attack wait"));
    writeText(copy.root / "anim/grunt.json", R"({"fps": 24, "movements": [{"name": "atk", "frames": 12}]})");
    auto problems = DataCheck::run(o);
    EXPECT_FALSE(reported(problems, "monster.txt", grunt, "skill", "grunt")) << dump(problems);
}

TEST(DataCheck, VolleyAndRageAttacksOutlastTheirWaits) {
    DataCopy copy;
    DataCheckOptions o = copy.options();
    o.checkAssets = true;
    // The crab fires one to three shots 0.35 s apart after a 0.3 s wait: atk3 must outlast 1.0 s.
    int crab = copy.lineOf("monster.txt", "1102\t");
    // For n shots the time needed is 0.3 + (n - 1) x 0.35 s: 0.3, 0.65 and 1.0. At 24 fps the
    // movements last 12 / 24 = 0.5, 18 / 24 = 0.75 and 20 / 24 = 0.83 s, so the first two are long
    // enough and only atk3 is reported.
    writeText(copy.root / "anim/crab.json",
              R"({"fps": 24, "movements": [{"name": "atk1", "frames": 12}, {"name": "atk2", "frames": 18},)"
              R"( {"name": "atk3", "frames": 20}]})");
    auto problems = DataCheck::run(o);
    EXPECT_TRUE(reported(problems, "monster.txt", crab, "skill", "movement 'atk3' of 'crab' lasts 0.8"))
        << dump(problems);
    EXPECT_FALSE(reported(problems, "monster.txt", crab, "skill", "'atk2'")) << dump(problems);
    EXPECT_FALSE(reported(problems, "monster.txt", crab, "skill", "'atk1'")) << dump(problems);

    // The enraged overlord attacks with its second skill (a 0.3 s wait) and plays "atk_s".
    writeText(
        copy.root / "anim/overlord.json",
        R"({"fps": 24, "movements": [{"name": "atk", "frames": 14}, {"name": "atk_s", "frames": 14}]})");
    // Both movements last 14 / 24 = 0.58 s, which outlasts a wait of 0.3 s. Raising the wait of
    // skill 24, the second skill, makes atk_s too short and leaves atk as it was.
    copy.setCell("skill.txt", "24", "atk_wait", "2");
    int overlord = copy.lineOf("monster.txt", "1103\t");
    problems = DataCheck::run(o);
    EXPECT_TRUE(reported(problems, "monster.txt", overlord, "skill_s", "movement 'atk_s' of 'overlord'"))
        << dump(problems);
    EXPECT_FALSE(reported(problems, "monster.txt", overlord, "skill", "overlord")) << dump(problems);
}

}  // namespace
