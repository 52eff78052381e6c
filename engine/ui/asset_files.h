#pragma once

// The one place where the UI layer reads asset files, through the platform's
// search roots (engine/platform/files.h). Names are relative to the roots and
// never leave them: an absolute name, a name with a ".." part or a backslash is
// refused with a log line.

#include <string>
#include <string_view>

namespace engine::ui {

// True when the name is a relative path that stays inside a search root.
bool isSafeAssetName(std::string_view name);

// Reads the whole asset; false (and *out empty) when the name is refused or no
// root holds it. `resolved` gets the full path that was read, when given.
bool readAsset(std::string_view name, std::string* out, std::string* resolved = nullptr);

// The first `bytes` bytes of the asset (fewer for a shorter file); false as
// for readAsset.
bool readAssetHead(std::string_view name, std::size_t bytes, std::string* out,
                   std::string* resolved = nullptr);

// True when some search root holds the asset.
bool assetExists(std::string_view name);

}  // namespace engine::ui
