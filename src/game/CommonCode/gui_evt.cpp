/*
 * Reuses an element's relay so that handlers added by separate callers share one.
 */
#include "game/CommonCode/gui_evt.h"

#include "engine/core/element.h"

namespace CommonCode {

GuiEvt& GuiEvtEx::onGui(engine::Element& element) {
    if (auto* relay = element.getComponent<GuiEvt>()) return *relay;
    return element.addComponent<GuiEvt>();
}

}  // namespace CommonCode
