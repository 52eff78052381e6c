#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_table.h"

// One INI section: its values by key, and the key that the section's own
// conversions read (set when the INI file is indexed with a key).
class IniSection {
public:
    IniSection() = default;
    explicit IniSection(std::string name) : sectionName(std::move(name)) {}

    // The value under key, or TableCell::NIL().
    TableCell& operator[](const char* key);
    TableCell& operator[](const std::string& key) { return (*this)[key.c_str()]; }
    // Stores the value under key; a later value for the same key wins.
    void AddItem(const std::string& key, const std::string& value);

    // The value under currentKey, converted as a cell converts.
    operator int() const { return (int)current(); }
    operator float() const { return (float)current(); }
    operator double() const { return (double)current(); }
    operator char const*() const { return current().c_str(); }

    const std::string& name() const { return sectionName; }
    const std::string& key() const { return currentKey; }
    // Assigned in place: a key read again and again reuses the text's room.
    void setCurrentKey(std::string_view key) { currentKey.assign(key.data(), key.size()); }
    size_t size() const { return values.size(); }

private:
    const TableCell& current() const;

    // Ordered with std::less<> so a key given as text is found without a string made of it.
    std::map<std::string, TableCell, std::less<>> values;
    std::string sectionName;
    std::string currentKey;
};

// The INI file. A key is looked up in the current section, which after reading
// is the section opened last (the "default" section when the file has none);
// earlier sections are reached through their name.
class IniFile {
public:
    IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // False when the reading stopped early (a '[' without ']'); what was read stays.
    // name labels the log line of an early stop.
    bool Open(const char* source, const char* name = nullptr);
    bool Open(const std::string& source, const char* name = nullptr) { return Open(source.c_str(), name); }
    bool ParseRow(const std::string& line);

    // The section of that name, else the current section set to read that key.
    IniSection& operator[](const char* name);
    IniSection& operator[](const std::string& name) { return (*this)[name.c_str()]; }

    IniSection* current() const { return currentSection; }

private:
    IniSection* addSection(const std::string& name);

    IniSection* currentSection = nullptr;
    IniSection defaultSection{"default"};
    std::map<std::string, IniSection*, std::less<>> sections;
    std::vector<std::unique_ptr<IniSection>> owned;
    std::string refusal_;
};
