/*
 * Checks where the catalog takes a picture's size from and which names, manifests and PNG headers
 * are refused. The catalog is one shared instance and the search paths are global, so a test that
 * uses them clears the catalog before loading and resets the paths afterwards. Refusals are
 * counted through captured log lines.
 */
#include "engine/ui/art_catalog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "engine/ui/asset_files.h"
#include "support/log_capture.h"

using namespace engine::ui;

namespace {

// Builds only the first 29 bytes of a PNG: 8 of signature, 4 of chunk length, 4 of chunk type, 8
// of size and 5 zeros. A reader that wants just the size needs no more.
std::string pngHeader(uint32_t w, uint32_t h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    // The explicit length keeps the zero bytes, which would otherwise end the string at once.
    b += std::string("\0\0\0\x0d", 4);
    b += "IHDR";
    // PNG stores numbers high byte first, so 300 becomes 0, 0, 1, 44.
    for (uint32_t v : {w, h}) {
        b += static_cast<char>(v >> 24);
        b += static_cast<char>((v >> 16) & 255);
        b += static_cast<char>((v >> 8) & 255);
        b += static_cast<char>(v & 255);
    }
    b += std::string(5, '\0');
    return b;
}

}  // namespace

TEST(AssetNames, StayInsideTheSearchRoots) {
    EXPECT_TRUE(isSafeAssetName("gui/icon/bread.png"));
    EXPECT_TRUE(isSafeAssetName("a..b/c.png"));
    for (const char* bad : {"", "/etc/passwd", "../secret", "gui/../../x", "gui/..", "a\\b.png"}) {
        EXPECT_FALSE(isSafeAssetName(bad)) << bad;
    }
    LogCapture log;
    // Starts non-empty so that the check below proves a refused read clears the output.
    std::string out = "stale";
    EXPECT_FALSE(readAsset("../../etc/passwd", &out));
    EXPECT_TRUE(out.empty());
    ASSERT_EQ(log.lines.size(), 1u);
}

TEST(ArtCatalog, SizesComeFromTheFileThenTheManifestThenTheDefault) {
    std::string dir = std::string(ZAVEL_BINARY_DIR) + "/art_catalog_test";
    std::string cmd = "mkdir -p '" + dir + "/gui'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    {
        FILE* f = std::fopen((dir + "/gui/real.png").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::string b = pngHeader(300, 40);
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
    engine::files::setSearchPaths({dir});

    ArtCatalog& art = ArtCatalog::instance();
    art.clear();
    // The 1 by 1 entry contradicts the 300 by 40 file on purpose, so the answer shows which source
    // won.
    ASSERT_TRUE(art.loadManifestText(
        R"({"default": [32, 16], "art": {"gui/real.png": [1, 1], "gui/listed.png": [120, 80]}})", "test"));
    ArtInfo info;
    ASSERT_TRUE(art.describe("gui/real.png", &info));
    EXPECT_EQ(info.source, ArtInfo::Source::File);
    EXPECT_EQ(info.width, 300);
    EXPECT_EQ(info.height, 40);
    ASSERT_TRUE(art.describe("gui/listed.png", &info));
    EXPECT_EQ(info.source, ArtInfo::Source::Manifest);
    EXPECT_EQ(info.width, 120);
    ASSERT_TRUE(art.describe("gui/unknown.png", &info));
    EXPECT_EQ(info.source, ArtInfo::Source::Default);
    EXPECT_EQ(info.height, 16);

    LogCapture log;
    art.setMissingArtIsError(true);
    EXPECT_TRUE(art.describe("gui/real.png", &info));
    // With the flag on, a manifest entry no longer stands in for the file.
    EXPECT_FALSE(art.describe("gui/listed.png", &info));
    EXPECT_FALSE(art.describe("../gui/real.png", &info));
    EXPECT_EQ(log.lines.size(), 2u);
    // The flag lives in the shared instance and would otherwise carry over into later tests.
    art.setMissingArtIsError(false);
    engine::files::resetForTests();
}

TEST(ArtCatalog, ShippedManifestLoadsAndBadOnesAreReported) {
    engine::files::setSearchPaths({std::string(ZAVEL_SOURCE_DIR) + "/assert"});
    ArtCatalog& art = ArtCatalog::instance();
    art.clear();
    EXPECT_TRUE(art.loadManifest());
    EXPECT_TRUE(art.hasEntry("gui/bar/load_bar.png"));
    engine::files::resetForTests();

    LogCapture log;
    EXPECT_FALSE(art.loadManifestText("{", "broken"));
    EXPECT_FALSE(art.loadManifestText(R"({"art": {"a.png": [1]}})", "short"));
    EXPECT_FALSE(art.loadManifestText(R"({"default": "big"})", "default"));
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_NE(log.lines[1].find("a.png"), std::string::npos);
}

TEST(ArtCatalog, PngHeaderReader) {
    int w = 0, h = 0;
    EXPECT_TRUE(readPngSize(pngHeader(7, 9), &w, &h));
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 9);
    // Twenty bytes end right after the width, so the height is cut off.
    EXPECT_FALSE(readPngSize(pngHeader(7, 9).substr(0, 20), &w, &h));
    EXPECT_FALSE(readPngSize("GIF89a.................................", &w, &h));
    EXPECT_FALSE(readPngSize(pngHeader(0, 9), &w, &h));
}
