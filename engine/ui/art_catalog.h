#pragma once

// What size a piece of art has, whether or not its file ships. The game's logic
// (hit boxes, map geometry, list spacing) depends on picture sizes, so a missing
// picture still has a known size: the one the art manifest lists for its path,
// else the manifest's default. Real PNG files give their own size.

#include <map>
#include <string>
#include <string_view>

namespace engine::ui {

struct ArtInfo {
    enum class Source { File, Manifest, Default };
    Source source = Source::Default;
    float width = 0;
    float height = 0;
    std::string resolvedPath;  // the file read, when there is one
};

class ArtCatalog {
public:
    static ArtCatalog& instance();

    // Reads "art_manifest.json" (or the given asset) through the search paths.
    // False with one log line when it is missing or malformed; the entries read
    // so far are kept either way.
    bool loadManifest(std::string_view name = "art_manifest.json");
    bool loadManifestText(std::string_view text, std::string_view label);
    void clear();

    void setDefaultSize(float width, float height);
    float defaultWidth() const { return defaultWidth_; }
    float defaultHeight() const { return defaultHeight_; }
    // Tests of the paths that must fail switch placeholders off: then a picture
    // whose file is missing is an error.
    void setMissingArtIsError(bool on) { strict_ = on; }
    bool missingArtIsError() const { return strict_; }

    void setEntry(std::string_view path, float width, float height);
    bool hasEntry(std::string_view path) const;

    // Size of the art at `path`. False only when the name is refused (it leaves
    // the search roots) or, with missing art as an error, when no file holds it;
    // both log one line.
    bool describe(std::string_view path, ArtInfo* out) const;

private:
    std::map<std::string, std::pair<float, float>, std::less<>> entries_;
    float defaultWidth_ = 64;
    float defaultHeight_ = 64;
    bool strict_ = false;
};

// Width and height from a PNG header; false when the bytes are not a PNG.
bool readPngSize(std::string_view bytes, int* width, int* height);

}  // namespace engine::ui
