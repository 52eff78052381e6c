// The shipped assets: every asset the data names resolves, every effect of the sound
// table is a 16-bit PCM WAV file at CD rate and every music row an Ogg Vorbis file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datacheck/data_check.h"

namespace fs = std::filesystem;

namespace {

const fs::path kShipped = fs::path(ZAVEL_SOURCE_DIR) / "assert";

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

uint32_t le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

uint16_t le16(const std::string& b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

struct Wav {
    std::string error;  // empty when the file is a PCM WAV with samples
    double seconds = 0;
    uint32_t rate = 0;
    int bits = 0;
};

// Walks the RIFF chunks: a "fmt " chunk of PCM (format 1) with 1 or 2 channels, a usual
// rate and 8 or 16 bits, and a "data" chunk that is not empty and lies inside the file.
Wav readWav(const std::string& b) {
    Wav w;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        w.error = "not a RIFF WAVE file";
        return w;
    }
    uint16_t channels = 0, bits = 0;
    uint32_t rate = 0, dataBytes = 0;
    bool fmt = false, data = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id = b.substr(at, 4);
        uint32_t size = le32(b, at + 4);
        if (size > b.size() - at - 8) {
            w.error = "chunk '" + id + "' runs past the end of the file";
            return w;
        }
        if (id == "fmt " && size >= 16) {
            if (le16(b, at + 8) != 1) {
                w.error = "not PCM";
                return w;
            }
            channels = le16(b, at + 10);
            rate = le32(b, at + 12);
            bits = le16(b, at + 22);
            fmt = true;
        } else if (id == "data") {
            dataBytes = size;
            data = true;
        }
        at += 8 + size + (size & 1);
    }
    if (!fmt || !data) {
        w.error = "no fmt or data chunk";
    } else if (channels < 1 || channels > 2 || rate < 8000 || rate > 48000 || (bits != 8 && bits != 16)) {
        w.error = "unusual format";
    } else if (dataBytes == 0) {
        w.error = "no samples";
    } else {
        w.seconds = double(dataBytes) / (double(channels) * (bits / 8) * rate);
        w.rate = rate;
        w.bits = bits;
    }
    return w;
}

struct Ogg {
    std::string error;  // empty when the file opens with a Vorbis identification header
    int channels = 0;
    uint32_t rate = 0;
};

// The first page of an Ogg stream carries the Vorbis identification packet: type 1,
// "vorbis", the version (0), then the channels and the sample rate.
Ogg readOgg(const std::string& b) {
    Ogg o;
    if (b.size() < 58 || b.compare(0, 4, "OggS") != 0) {
        o.error = "not an Ogg file";
        return o;
    }
    size_t packet = 27 + uint8_t(b[26]);  // past the page header and its segment table
    if (packet + 16 > b.size() || b[packet] != 1 || b.compare(packet + 1, 6, "vorbis") != 0 ||
        le32(b, packet + 7) != 0) {
        o.error = "no Vorbis identification header";
        return o;
    }
    o.channels = uint8_t(b[packet + 11]);
    o.rate = le32(b, packet + 12);
    if (o.channels < 1 || o.channels > 2 || o.rate < 8000 || o.rate > 48000) o.error = "unusual format";
    return o;
}

struct SoundRow {
    int id;
    std::string path;
};

// The rows of the shipped sound table: one ignored line, the header, then tab-separated rows.
std::vector<SoundRow> soundRows() {
    std::vector<SoundRow> out;
    std::istringstream in(readBytes(kShipped / "datas/sound.txt"));
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    while (std::getline(in, line) && !line.empty()) {
        if (line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::istringstream l(line);
        for (std::string c; std::getline(l, c, '\t');) cells.push_back(c);
        if (cells.size() >= 3) out.push_back({std::atoi(cells[0].c_str()), cells[2]});
    }
    return out;
}

TEST(ShippedAssets, EveryNamedAssetResolves) {
    DataCheckOptions o;
    o.assetsDir = kShipped.string();
    o.checkAssets = true;
    auto problems = DataCheck::run(o);
    std::string text;
    for (const auto& p : problems) text += p.text() + "\n";
    EXPECT_TRUE(problems.empty()) << text;
}

// The sounds are made by tools/make_sounds.py, whose --check looks at the samples too
// (clipping, clicks, loudness); this holds the formats the game's mixer is given.
TEST(ShippedAssets, EverySoundIsAPlayableFileAtCdRate) {
    auto rows = soundRows();
    ASSERT_GE(rows.size(), 17u);
    uintmax_t total = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE("sound " + std::to_string(row.id) + " " + row.path);
        fs::path file = kShipped / row.path;
        ASSERT_TRUE(fs::is_regular_file(file));
        total += fs::file_size(file);
        if (row.id == 1001 || row.id == 1002) {
            // Music: a stereo Ogg Vorbis tune of over a minute, well beyond a short loop.
            ASSERT_EQ(file.extension(), ".ogg");
            Ogg o = readOgg(readBytes(file));
            ASSERT_EQ(o.error, "");
            EXPECT_GE(o.rate, 44100u);
            EXPECT_EQ(o.channels, 2);
            EXPECT_GE(fs::file_size(file), 200u * 1024u);
        } else {
            Wav w = readWav(readBytes(file));
            ASSERT_EQ(w.error, "");
            EXPECT_GE(w.rate, 44100u);
            EXPECT_EQ(w.bits, 16);
            EXPECT_LE(w.seconds, 6.0);  // effects are short; the longest is the comic's closing chord
        }
    }
    EXPECT_LE(total, 8u * 1024u * 1024u) << "the sounds ship with the game; the tool's budget keeps them under 8 MB";
}

TEST(ShippedAssets, WavReaderRefusesBrokenFiles) {
    std::string good = readBytes(kShipped / "sounds/click.wav");
    ASSERT_EQ(readWav(good).error, "");
    EXPECT_NE(readWav("").error, "");
    EXPECT_NE(readWav("RIFF\0\0\0\0WAVX").error, "");
    EXPECT_NE(readWav(good.substr(0, good.size() / 2)).error, "");  // data chunk cut short
    std::string notPcm = good;
    notPcm[20] = 3;  // format tag of the first chunk ("fmt " right after the header)
    EXPECT_EQ(readWav(notPcm).error, "not PCM");
}

TEST(ShippedAssets, OggReaderRefusesBrokenFiles) {
    std::string good = readBytes(kShipped / "sounds/bgm.ogg");
    ASSERT_EQ(readOgg(good).error, "");
    EXPECT_EQ(readOgg("").error, "not an Ogg file");
    EXPECT_EQ(readOgg(readBytes(kShipped / "sounds/click.wav")).error, "not an Ogg file");
    std::string notVorbis = good;
    notVorbis[27 + uint8_t(good[26]) + 1] = 'V';  // "Vorbis": some other codec's header
    EXPECT_EQ(readOgg(notVorbis).error, "no Vorbis identification header");
}

}  // namespace
