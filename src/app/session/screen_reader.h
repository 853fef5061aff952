// What a screen reader gets after each frame: the semantics tree when it changed, and the
// frame's announcement. A backend with assistive technology (the browser page) asks after each
// frame it shows and passes on what it gets (as JSON for the page).
#pragma once

#include <string>
#include <vector>

#include "app/session/announcer.h"
#include "app/session/semantics_tree.h"

namespace engine {
class Scene;
}

namespace app {

class ScreenReader {
public:
    // Reads the scene after a frame. True when there is something to pass on: the nodes
    // changed since the last call, or there is an announcement.
    bool update(engine::Scene& scene, int lan);

    const std::vector<SemanticsNode>& nodes() const { return nodes_; }
    bool nodesChanged() const { return nodesChanged_; }
    // The last update's announcement (empty: none).
    const std::string& announcement() const { return announcement_; }

    // {"nodes":[...]|null,"say":"..."}: the nodes only when they changed (null otherwise), each
    // {"id","role","name","parent","row","column","left","top","width","height","focused"}.
    std::string json() const;

private:
    Announcer announcer_;
    std::vector<SemanticsNode> nodes_;
    bool nodesChanged_ = false;
    bool started_ = false;
    std::string announcement_;
};

}  // namespace app
