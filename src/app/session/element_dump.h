// The script's `dump`: one line per element, for tools and tests that read the scene as text.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace engine {
class Element;
}

namespace app {

// "element PATH shown|hidden at X Y" plus ` text "..."` when the element carries a text.
// Shown means the element and every parent are shown; X Y is the world position of its centre
// in canvas units.
std::string describeElement(const engine::Element& element);

// Writes the line of `top` and of every element below it, depth-first in draw order, each
// ending in a newline. The scene root has no path and gets no line of its own.
void dumpElements(const engine::Element& top, std::ostream& out);
std::string dumpElementsText(const engine::Element& top);  // the same lines as one string

// `text` as a JSON string literal: quotes, backslashes and control characters escaped, other
// bytes (UTF-8) kept as they are.
std::string jsonString(std::string_view text);

}  // namespace app
