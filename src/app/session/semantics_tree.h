// The semantics tree: what a screen reader finds on the screen, read from the scene after a
// frame. Every shown element that takes taps (what keyboard focus can rest on) becomes a node,
// the cells of a board a grid of them; every shown text becomes a text node; a panel on top
// becomes a dialog holding its own nodes, and nothing below it counts while it shows. Names say
// what a sighted player sees, in the game's language. Every backend can read it; the browser
// page keeps real DOM nodes from it (web/page/semantics.js).
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Scene;
}

namespace app {

enum class SemanticsRole { Grid, GridCell, Button, Dialog, Text };

struct SemanticsNode {
    std::string id;  // the element's path
    SemanticsRole role = SemanticsRole::Text;
    std::string name;
    std::string parent;  // the id of the grid or dialog that holds the node; empty: the screen
    int row = 0;         // a grid cell's row and column, from 1, top left first
    int column = 0;
    // The node's box in whole canvas units: origin at the canvas's top left corner, y down.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool focused = false;  // keyboard focus is on it

    bool operator==(const SemanticsNode&) const = default;
};

// The nodes of the screen as it is now, in reading order (containers before what they hold),
// named in language code `lan`.
std::vector<SemanticsNode> readSemantics(engine::Scene& scene, int lan);

// The role as ARIA names it: "grid", "gridcell", "button", "dialog", "text".
const char* roleName(SemanticsRole role);

}  // namespace app
