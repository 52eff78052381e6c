#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/tablefile.h"

// One INI section: its values by key, and the key that the section's own
// conversions read (set when the INI file is indexed with a key).
class CSessionItem {
public:
    CSessionItem() = default;
    explicit CSessionItem(std::string name) : sectionName(std::move(name)) {}

    // The value under key, or GirdItem::NIL().
    GirdItem& operator[](const char* key);
    GirdItem& operator[](const std::string& key) { return (*this)[key.c_str()]; }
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
    const GirdItem& current() const;

    // Ordered with std::less<> so a key given as text is found without a string made of it.
    std::map<std::string, GirdItem, std::less<>> values;
    std::string sectionName;
    std::string currentKey;
};

// The INI file. A key is looked up in the current section, which after reading
// is the section opened last (the "default" section when the file has none);
// earlier sections are reached through their name.
class CIniFile {
public:
    CIniFile();
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    // False when the reading stopped early (a '[' without ']'); what was read stays.
    // name labels the log line of an early stop.
    bool Open(const char* source, const char* name = nullptr);
    bool Open(const std::string& source, const char* name = nullptr) { return Open(source.c_str(), name); }
    bool ParseRecoder(const std::string& line);

    // The section of that name, else the current section set to read that key.
    CSessionItem& operator[](const char* name);
    CSessionItem& operator[](const std::string& name) { return (*this)[name.c_str()]; }

    CSessionItem* current() const { return currentSection; }

private:
    CSessionItem* addSection(const std::string& name);

    CSessionItem* currentSection = nullptr;
    CSessionItem defaultSection{"default"};
    std::map<std::string, CSessionItem*, std::less<>> sections;
    std::vector<std::unique_ptr<CSessionItem>> owned;
    std::string refusal_;
};
