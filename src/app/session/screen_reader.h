// What a screen reader gets after each frame: the semantics tree when it changed, and the
// frame's announcement. A backend with assistive technology (the browser page) asks after each
// frame it shows and passes on what it gets (as JSON for the page).
#pragma once

#include <string>
#include <vector>

#include "app/session/announcer.h"
#include "app/session/semantics_tree.h"
#include "engine/core/math.h"

namespace engine {
class Scene;
}

namespace app {

// A panel the backend draws over the scene (the sponsor panel), with its one button.
struct OverlayView {
    std::string id;  // the dialog's id; its button's is id + "/Close"
    std::string name;
    std::string buttonName;
    engine::Vec2 buttonCentre;  // canvas units, origin at the centre, y up (as taps)
    engine::Vec2 buttonSize;
};

class ScreenReader {
public:
    // Reads the scene after a frame. True when there is something to pass on: the nodes
    // changed since the last call, or there is an announcement. While `overlay` is open it
    // is the screen: a dialog holding its button, and nothing below it.
    bool update(engine::Scene& scene, int lan, const OverlayView* overlay = nullptr);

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
