/*
 * Turns a scene subtree into text lines and quotes strings for JSON. The recursion in
 * dumpElementsText gathers the lines, taking each from describeElement, and dumpElements streams
 * the finished string. An element's text goes through jsonString, so a line break inside it cannot
 * split its line.
 */
#include "app/session/element_dump.h"

#include <cstdio>

#include "app/session/number_text.h"
#include "engine/core/element.h"
#include "engine/ui/graphics.h"

namespace app {

std::string describeElement(const engine::Element& element) {
    const engine::Vec3 centre = element.worldPosition();
    std::string line = "element " + element.path();
    line += element.activeInHierarchy() ? " shown" : " hidden";
    line += " at " + formatNumber(centre.x) + " " + formatNumber(centre.y);
    if (const auto* text = element.getComponent<engine::Text>()) {
        line += " text " + jsonString(text->text());
    }
    return line;
}

void dumpElements(const engine::Element& top, std::ostream& out) {
    out << dumpElementsText(top);
}

std::string dumpElementsText(const engine::Element& top) {
    std::string lines;
    // A null parent marks the scene root, so an element passed without a parent gets no line
    // either, though its children still do.
    if (top.parent() != nullptr) lines += describeElement(top) + '\n';
    for (const auto& child : top.children())
        lines += dumpElementsText(*child);
    return lines;
}

std::string jsonString(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                json += "\\\"";
                break;
            case '\\':
                json += "\\\\";
                break;
            case '\b':
                json += "\\b";
                break;
            case '\f':
                json += "\\f";
                break;
            case '\n':
                json += "\\n";
                break;
            case '\r':
                json += "\\r";
                break;
            case '\t':
                json += "\\t";
                break;
            default:
                // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be
                // negative there and wrongly count as control characters.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    json += escaped;
                } else {
                    json += c;
                }
        }
    }
    return json + "\"";
}

}  // namespace app
