#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/layout.h"
#include "engine/ui/layout_schema.h"

namespace engine::ui {

// Builds widget trees from layout files (docs/layout-format.md).
class LayoutReader {
public:
    // Builds the root of a file; the game passes one that makes its own Layout
    // subclass (through its create(), so autoreleased), so the window hears the
    // root entering and leaving the scene. The file's root must then be a "Layout".
    using RootFactory = std::function<Layout*()>;

    // Reads the file through the search paths ("gui/Battle.json") and builds its
    // tree, autoreleased. Null for a missing or malformed file, with one error
    // line naming the file and the place; unknown keys are warned about once per
    // file and skipped.
    static Widget* load(const std::string& file, const RootFactory& rootFactory = {});
    // The same from a text in memory; `label` names it in the log.
    static Widget* loadFromText(std::string_view text, const std::string& label,
                                const RootFactory& rootFactory = {});
    // Builds a parsed tree. Null (logged) when the root factory fails or a
    // picture is missing while missing art is an error.
    static Widget* build(const LayoutSpec& spec, const std::string& label,
                         const RootFactory& rootFactory = {});
};

}  // namespace engine::ui
