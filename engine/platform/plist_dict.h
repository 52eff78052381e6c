#pragma once

// Property-list dictionaries of strings (the save files' outer form), read and
// written through libplist. Files are written in the XML form through the
// crash-safe save primitive; the binary form (other tools' files) is read too.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/save_file.h"

namespace engine::plist {

using Dict = std::map<std::string, std::string>;

enum class DictStatus {
    Ok,
    Missing,        // no such file
    Unreadable,     // the file exists but cannot be read
    NotDictionary,  // read, but not a property list whose top is a dictionary
};

// Reads the dictionary at path. A missing, unreadable or damaged file gives an
// empty map and says which it was; a damaged or unreadable one is logged with the
// path. Entries whose value is not a string are skipped (and logged). A save of
// path still waiting for the save writer is finished first, so the read sees it.
Dict readDict(const std::string& path, DictStatus* status = nullptr);

// Parses a property list held in memory (what readDict does after reading).
// Returns Ok or NotDictionary; an XML file must end with its closing </plist> (a file cut
// short after its last </dict> is damaged). The keys of entries skipped because their value is
// not a string (a dictionary, a number) go to notStrings when given.
DictStatus parseDict(const char* data, std::size_t size, Dict* out,
                     std::vector<std::string>* notStrings = nullptr);

// True when the file at path reads as a property-list dictionary (the check that
// keeps a damaged file from replacing the last good backup).
bool isDictFile(const std::string& path);

// The XML text of a dictionary. Keys and values that are not valid UTF-8 are written with
// U+FFFD in place of each bad sequence, so every property-list reader takes the file.
std::string toXml(const Dict& dict);

// True when an XML property list in memory ends with "</plist>" (trailing white space
// aside).
bool xmlIsClosed(const char* data, std::size_t size);

// Writes the dictionary to path in the XML form through files::saveFile. The
// current file is kept as "<path>.bak" only when it reads as a dictionary, so a
// damaged file never replaces the last good backup.
files::SaveResult writeDict(const Dict& dict, const std::string& path);

}  // namespace engine::plist
