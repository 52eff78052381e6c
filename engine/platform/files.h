#pragma once

// File utilities: the writable folder, the search roots the game reads its data
// from, and plain reads of whole files. Every call returns an empty or false
// result on failure; nothing throws.
//
// Two kinds of names:
// - Names from data (tables, layout files, sound rows) are relative names such as
//   "datas/msg.txt". They are looked up in the search roots in order and must stay
//   inside them: an absolute name or one with a ".." component is refused with a
//   log line (see isSafeName).
// - Paths the game builds itself (the save files under the writable folder) are
//   used as they stand: fileExists, readTextAt, readBytesAt, makeDir.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {

// ---- writable folder ----

// $XDG_DATA_HOME/<name>/ when XDG_DATA_HOME is set to an absolute path, else
// $HOME/.local/share/<name>/ (a relative XDG_DATA_HOME is ignored, as the XDG rules
// say), <name> being the game's (Application::setGameName). "" when neither can be
// worked out or the game has not named itself. Always ends with '/'.
std::string defaultWritableFolder();
// The host sets this from --data-dir. A '/' is added when missing; "" goes back to
// the default.
void setWritableFolder(std::string_view folder);
// The folder set above, else the default. Ends with '/'. The folder itself is not
// created here (makeDir does that).
std::string writableFolder();

// ---- search roots ----

// The roots relative names are looked up in, first match wins. The game sets the
// writable folder first, then "assert". A relative root is taken relative to the
// resource base folder below. A '/' is added to each root when missing.
void setSearchPaths(const std::vector<std::string>& roots);
std::vector<std::string> searchPaths();
// The folder relative roots hang from (default: the current directory). The host
// points it at the folder holding "assert/".
void setResourceBase(std::string_view folder);
std::string resourceBase();

// True for a non-empty relative name without "..", NUL or backslash components,
// e.g. "datas/msg.txt" or "gui/MainUI.json".
bool isSafeName(std::string_view name);
// Full path of the first root that holds a regular file called name; "" when none
// does, or when the name is refused (logged once per call).
std::string fullPathFor(std::string_view name);
// Full paths of every root that holds a regular file called name, in search order (the
// first is fullPathFor's; the ones after it are the files it stands in for). Empty when
// none does or the name is refused.
std::vector<std::string> allPathsFor(std::string_view name);

// Whole text of a data file found through the search roots; "" when it is missing
// or refused.
std::string readText(std::string_view name);
// Bytes of a data file found through the search roots; false when missing/refused.
bool readBytes(std::string_view name, std::vector<std::uint8_t>* out);

// ---- paths the game builds itself ----

enum class ReadStatus { Ok, Missing, Unreadable };
const char* readStatusName(ReadStatus status);

// True when path names an existing regular file.
bool fileExists(const std::string& path);
// True when path names an existing directory.
bool dirExists(const std::string& path);
// Whole file as text; "" when missing or unreadable (status says which).
std::string readTextAt(const std::string& path, ReadStatus* status = nullptr);
// Whole file as bytes; the returned status says why it failed.
ReadStatus readBytesAt(const std::string& path, std::vector<std::uint8_t>* out);
// Makes one folder with mode 0777 (less the umask); true when it was made or
// already exists as a folder.
bool makeDir(const std::string& path);
// Makes the folder and its missing parents; true when the whole path exists.
bool makeDirs(const std::string& path);

// Restores the defaults (no writable folder override, no search roots, current
// directory as resource base). For tests.
void resetForTests();

}  // namespace engine::files
