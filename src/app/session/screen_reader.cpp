/*
 * Keeps a copy of what is on screen as semantics nodes and reports changes to it as JSON. Each
 * update takes the nodes from the overlay or the scene, compares them with the kept ones and asks
 * the announcer for a text to say; json then writes the result of that latest update.
 */
#include "app/session/screen_reader.h"

#include <cmath>

#include "app/session/element_dump.h"
#include "engine/render/draw_list.h"

namespace app {

namespace {

// Describes an overlay as a dialog covering the whole canvas and its one button, which names the
// dialog as its parent and holds the focus.
std::vector<SemanticsNode> overlayNodes(const OverlayView& overlay) {
    SemanticsNode dialog;
    dialog.id = overlay.id;
    dialog.role = SemanticsRole::Dialog;
    dialog.name = overlay.name;
    dialog.width = static_cast<int>(engine::kCanvasWidth);
    dialog.height = static_cast<int>(engine::kCanvasHeight);
    SemanticsNode button;
    button.id = overlay.id + "/Close";
    button.role = SemanticsRole::Button;
    button.name = overlay.buttonName;
    button.parent = overlay.id;
    button.width = static_cast<int>(std::lround(overlay.buttonSize.x));
    button.height = static_cast<int>(std::lround(overlay.buttonSize.y));
    // Overlay positions are measured from the canvas centre with y upwards, while nodes use the
    // top left corner with y downwards. A button 100 wide centred at x 0 thus starts 50 left of
    // the middle.
    button.left = static_cast<int>(
        std::lround(overlay.buttonCentre.x - overlay.buttonSize.x / 2 + engine::kCanvasWidth / 2));
    button.top = static_cast<int>(
        std::lround(engine::kCanvasHeight / 2 - overlay.buttonCentre.y - overlay.buttonSize.y / 2));
    button.focused = true;
    return {dialog, button};
}

}  // namespace

bool ScreenReader::update(engine::Scene& scene, int lan, const OverlayView* overlay) {
    // An overlay replaces the scene's nodes entirely, so the elements behind it are not listed.
    std::vector<SemanticsNode> nodes = overlay ? overlayNodes(*overlay) : readSemantics(scene, lan);
    // The first update counts as a change even when there are no nodes.
    nodesChanged_ = !started_ || nodes != nodes_;
    started_ = true;
    if (nodesChanged_) nodes_ = std::move(nodes);
    // The announcer observes the scene under an overlay too.
    announcement_ = announcer_.observe(scene, lan);
    return nodesChanged_ || !announcement_.empty();
}

// Call this after each update that returns true: the next update resets the change flag, and node
// changes not yet read would then come out as null.
std::string ScreenReader::json() const {
    std::string out = "{\"nodes\":";
    // Null means the nodes are as before, whereas an empty array means there are none now.
    if (!nodesChanged_) {
        out += "null";
    } else {
        out += '[';
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            const SemanticsNode& node = nodes_[i];
            if (i > 0) out += ',';
            out +=
                "{\"id\":" + jsonString(node.id) + ",\"role\":\"" + roleName(node.role) +
                "\",\"name\":" + jsonString(node.name) + ",\"parent\":" + jsonString(node.parent) +
                ",\"row\":" + std::to_string(node.row) +
                ",\"column\":" + std::to_string(node.column) +
                ",\"left\":" + std::to_string(node.left) + ",\"top\":" + std::to_string(node.top) +
                ",\"width\":" + std::to_string(node.width) +
                ",\"height\":" + std::to_string(node.height) +
                ",\"focused\":" + (node.focused ? "true" : "false") + '}';
        }
        out += ']';
    }
    return out + ",\"say\":" + jsonString(announcement_) + '}';
}

}  // namespace app
