/*
 * Turns property lists into string maps and back through libplist. Reading first lets a queued
 * save of the same path finish, then hands the bytes to the parser, which turns binary input into
 * XML text and runs itself once more on that, so the entries are collected in one place. Writing
 * serializes in memory and passes the text to the save primitive, with the same parser as the test
 * of whether the current file deserves to become the backup.
 */
#include "engine/platform/plist_dict.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <plist/plist.h>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/charset.h"
#include "engine/platform/files.h"
#include "engine/platform/save_writer.h"

namespace engine::plist {

namespace {

struct PlistFree {
    void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

}  // namespace

// Trailing NULs are trimmed along with white space. For "</plist>\n" the size drops from 9 to 8,
// which equals kCloseSize, so the comparison starts at offset 0 and succeeds.
bool xmlIsClosed(const char* data, std::size_t size) {
    static constexpr char kClose[] = "</plist>";
    constexpr std::size_t kCloseSize = sizeof kClose - 1;
    while (size > 0) {
        char c = data[size - 1];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\0') break;
        --size;
    }
    return size >= kCloseSize && std::memcmp(data + size - kCloseSize, kClose, kCloseSize) == 0;
}

// Clears out before anything else, and adds entries only after the last check that can fail, so
// NotDictionary always comes with an empty map.
DictStatus parseDict(const char* data, std::size_t size, Dict* out, std::vector<std::string>* notStrings) {
    out->clear();
    // libplist takes 32-bit lengths; a larger size would be cut by the casts below.
    if (data == nullptr || size == 0 || size > std::numeric_limits<std::uint32_t>::max()) {
        return DictStatus::NotDictionary;
    }
    plist_t raw = nullptr;
    if (plist_is_binary(data, static_cast<std::uint32_t>(size))) {
        // The binary reader of the libplist we build against gives trees that its
        // own getters abort on (texts with a NUL inside); taken through its XML
        // writer and our XML path, such a file reads as damaged or with cut keys.
        plist_from_bin(data, static_cast<std::uint32_t>(size), &raw);
        PlistPtr bin(raw);
        if (!bin || plist_get_node_type(bin.get()) != PLIST_DICT) return DictStatus::NotDictionary;
        char* xml = nullptr;
        std::uint32_t length = 0;
        plist_to_xml(bin.get(), &xml, &length);
        if (xml == nullptr) return DictStatus::NotDictionary;
        // The text ends at the first NUL. When that NUL sat inside a value, the closing tag is
        // lost and the second pass reports NotDictionary.
        const void* nul = std::memchr(xml, 0, length);
        std::string text(xml, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - xml) : length);
        plist_to_xml_free(xml);
        // Only non-binary text goes into the recursive call, so it takes the XML path and the
        // recursion is one level deep.
        if (text.empty() || plist_is_binary(text.data(), static_cast<std::uint32_t>(text.size()))) {
            return DictStatus::NotDictionary;
        }
        return parseDict(text.data(), text.size(), out, notStrings);
    }
    // The XML reader takes a file cut off after its last </dict> as whole; such a file is
    // damaged all the same.
    if (!xmlIsClosed(data, size)) return DictStatus::NotDictionary;
    plist_from_xml(data, static_cast<std::uint32_t>(size), &raw);
    PlistPtr root(raw);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return DictStatus::NotDictionary;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(root.get(), &iter);
    if (iter == nullptr) return DictStatus::Ok;
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(root.get(), iter, &key, &value);
        // A null key marks the end of the dictionary. Each key handed out is a copy this loop must
        // free, whether its entry was kept or skipped.
        if (key == nullptr) break;
        if (value != nullptr && plist_get_node_type(value) == PLIST_STRING) {
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(value, &length);
            (*out)[key] = text ? std::string(text, static_cast<std::size_t>(length)) : std::string();
        } else {
            logf(LogLevel::Warning, "plist: the entry '%s' is not a string; skipped", key);
            if (notStrings) notStrings->push_back(key);
        }
        std::free(key);
    }
    std::free(iter);
    return DictStatus::Ok;
}

Dict readDict(const std::string& path, DictStatus* status) {
    Dict dict;
    // Must come before the read: a save still in the queue would otherwise leave the older content
    // to be returned.
    files::waitForSave(path);
    std::vector<std::uint8_t> bytes;
    files::ReadStatus read = files::readBytesAt(path, &bytes);
    DictStatus result = DictStatus::Ok;
    if (read == files::ReadStatus::Missing) {
        result = DictStatus::Missing;
    } else if (read == files::ReadStatus::Unreadable) {
        result = DictStatus::Unreadable;
        logf(LogLevel::Warning, "plist: '%s' cannot be read", path.c_str());
    } else {
        result = parseDict(reinterpret_cast<const char*>(bytes.data()), bytes.size(), &dict);
        if (result != DictStatus::Ok) {
            logf(LogLevel::Warning, "plist: '%s' is damaged (not a property-list dictionary)", path.c_str());
        }
    }
    if (status) *status = result;
    return dict;
}

std::string toXml(const Dict& dict) {
    PlistPtr root(plist_new_dict());
    // Texts that are not valid UTF-8 (a nickname or a gift code typed with stray bytes) are
    // written with U+FFFD in their place: other readers refuse the whole file otherwise.
    for (const auto& [key, value] : dict) {
        plist_dict_set_item(root.get(), engine::charset::validUtf8(key).c_str(),
                            plist_new_string(engine::charset::validUtf8(value).c_str()));
    }
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    std::string text = xml ? std::string(xml, length) : std::string();
    if (xml) plist_to_xml_free(xml);
    return text;
}

files::SaveResult writeDict(const Dict& dict, const std::string& path) {
    std::string xml = toXml(dict);
    // The default result has ok false and error 0, so a failure here carries no errno, and the
    // file at path is not touched.
    if (xml.empty()) {
        logf(LogLevel::Error, "plist: cannot serialize the dictionary for '%s'", path.c_str());
        return files::SaveResult{};
    }
    files::SaveOptions options;
    options.isGood = isDictFile;
    return files::saveFile(path, xml, options);
}

// Reads the file directly, without waiting for a queued save as readDict does. saveFile calls it
// through isGood to judge the file about to be replaced. Entries that are not strings do not make
// a file bad.
bool isDictFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (files::readBytesAt(path, &bytes) != files::ReadStatus::Ok) return false;
    Dict scratch;
    return parseDict(reinterpret_cast<const char*>(bytes.data()), bytes.size(), &scratch) == DictStatus::Ok;
}

}  // namespace engine::plist
