/*
 * Reads ini text row by row into named sections of key and value cells. Open starts a section
 * called default, then ParseRow switches the current section at each header and adds pairs to it,
 * so row order decides where a key lands. A missed key gives a nil cell, while a missed section
 * name still gives a section, to be read through current().
 */
#include "core/ini_file.h"

#include "core/base_function.h"
#include "core/source_lines.h"
#include "engine/base/log.h"

TableCell& IniSection::operator[](const char* key) {
    if (key == nullptr) return TableCell::NIL();
    auto it = values.find(std::string_view(key));
    return it == values.end() ? TableCell::NIL() : it->second;
}

void IniSection::AddItem(const std::string& key, const std::string& value) {
    // A repeated key keeps its last value.
    values.insert_or_assign(key, TableCell(value));
}

const TableCell& IniSection::current() const {
    auto it = values.find(currentKey);
    return it == values.end() ? TableCell::NIL() : it->second;
}

IniFile::IniFile() = default;

IniSection* IniFile::addSection(const std::string& name) {
    // Each section has its own allocation, so the raw pointers in sections and currentSection stay
    // valid while owned grows.
    owned.push_back(std::make_unique<IniSection>(name));
    IniSection* section = owned.back().get();
    sections[name] = section;
    currentSection = section;
    return section;
}

bool IniFile::Open(const char* source, const char* name) {
    addSection("default");
    SourceLines src = SourceLines::Get(source);
    const char* label = name != nullptr ? name : (src.fromFile ? source : "ini text");
    for (const SourceLine& line : src.lines) {
        if (!ParseRow(line.text)) {
            engine::logf(engine::LogLevel::Warning, "ini %s: reading stopped at line %d: %s", label,
                         line.number, refusal_.c_str());
            // Rows read before the refusal stay loaded.
            return false;
        }
    }
    if (src.readError) {
        engine::logf(engine::LogLevel::Warning, "ini %s: read error after line %d", label,
                     src.lines.empty() ? 0 : src.lines.back().number);
        return false;
    }
    return true;
}

bool IniFile::ParseRow(const std::string& raw) {
    if (raw.empty()) return true;
    std::string line = BaseFunction::MakeStringClean(raw);
    if (line.empty()) return true;
    char first = line[0];
    if (first == ';' || first == '#') return true;
    if (first == '[') {
        size_t close = line.find(']');
        if (close == std::string::npos) {
            refusal_ = "section header without ']'";
            return false;
        }
        // For "[video]" close is 6, so five characters from position 1 give video; text after the
        // bracket is ignored.
        addSection(line.substr(1, close - 1));
        return true;
    }
    if ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) return true;
        if (currentSection == nullptr) addSection("default");
        // The cut is at the first '=', so a=b=c gives key a and value b=c.
        currentSection->AddItem(BaseFunction::MakeStringClean(line.substr(0, eq)),
                                BaseFunction::MakeStringClean(line.substr(eq + 1)));
        return true;
    }
    return true;
}

IniSection& IniFile::operator[](const char* name) {
    if (name == nullptr) name = "";
    auto it = sections.find(std::string_view(name));
    if (it != sections.end()) return *it->second;
    if (currentSection != nullptr) {
        // No section has this name, so it is taken as a key of the section opened last, and
        // current() then looks that key up.
        currentSection->setCurrentKey(name);
        return *currentSection;
    }
    return defaultSection;
}
