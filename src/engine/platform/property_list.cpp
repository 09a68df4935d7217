/*
 * Turns the root dictionary of an XML property list into a flat map of texts, pairing each key
 * element with the node right after it.
 */
#include "engine/platform/property_list.h"

#include <pugixml.hpp>

namespace engine {

std::optional<std::map<std::string, std::string, std::less<>>> ReadPropertyList(std::string_view xml) {
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size())) return std::nullopt;
    const pugi::xml_node dictionary = document.child("plist").child("dict");
    if (!dictionary) return std::nullopt;

    std::map<std::string, std::string, std::less<>> values;
    for (const pugi::xml_node key : dictionary.children("key")) {
        const pugi::xml_node value = key.next_sibling();
        // A key with nothing after it gives a null node, whose empty name matches no kind, so it
        // is left out like a nested array or dictionary.
        const std::string_view kind = value.name();
        if (kind == "true" || kind == "false") {
            values[key.child_value()] = kind == "true" ? "True" : "False";
        } else if (kind == "string" || kind == "integer" || kind == "real" || kind == "date") {
            values[key.child_value()] = value.child_value();
        }
    }
    return values;
}

}  // namespace engine
