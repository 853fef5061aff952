#include "app/session/screen_reader.h"

#include "app/session/element_dump.h"

namespace app {

bool ScreenReader::update(engine::Scene& scene, int lan) {
    std::vector<SemanticsNode> nodes = readSemantics(scene, lan);
    nodesChanged_ = !started_ || nodes != nodes_;
    started_ = true;
    if (nodesChanged_) nodes_ = std::move(nodes);
    announcement_ = announcer_.observe(scene, lan);
    return nodesChanged_ || !announcement_.empty();
}

std::string ScreenReader::json() const {
    std::string out = "{\"nodes\":";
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
