// Aux_BtnAni: gives a button four sets of tweens (entrance, exit, tap reaction, idle) and plays
// them in order: the entrance when the button is first shown, the idle after the entrance and
// after every tap reaction. Buttons register under a tag so that a whole group can be sent in or
// out together, with one callback when every member has finished.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/element.h"
#include "engine/core/math.h"
#include "game/CommonCode/gui_evt.h"
#include "game/CommonCode/tween.h"

namespace CommonCode {

class Aux_BtnAni;

// The members of one registry tag: each component once, enumerated in the order in which the
// members registered (so group operations visit buttons in a predictable order).
class BtnAniSet {
public:
    // False when `member` is already in the set.
    bool add(Aux_BtnAni* member);
    // False when `member` is not in the set.
    bool erase(Aux_BtnAni* member);
    bool contains(const Aux_BtnAni* member) const;
    std::size_t size() const { return members_.size(); }
    bool empty() const { return members_.empty(); }
    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }
    const std::vector<Aux_BtnAni*>& members() const { return members_; }

private:
    std::vector<Aux_BtnAni*> members_;
};

class Aux_BtnAni : public engine::Component {
public:
    using Callback = std::function<void()>;

    // The registry: tag -> its members. A tag's set is created by the first registration and
    // stays (possibly empty) when members leave.
    static std::unordered_map<std::string, BtnAniSet> _glbList;

    std::string _tag;  // empty registers under "base"
    std::vector<Tween*> _in;
    std::vector<Tween*> _out;
    std::vector<Tween*> _default;
    std::vector<Tween*> _click;
    bool _autoStart = true;
    // The four lists joined (_in, _out, _default, _click), built by the first disableAll().
    std::optional<std::vector<Tween*>> _allTween;
    bool _inTween = false;

    bool rInTween() const { return _inTween; }

    static void reg(Aux_BtnAni* btnAni);
    static void remove(Aux_BtnAni* btnAni);
    // ui_in / ui_out on every member of `tag` (used as is: "" is not "base"); `endCall` runs
    // when the number of finished members equals the set's size at that moment.
    static void grpIn(std::string_view tag, Callback endCall);
    static void grpOut(std::string_view tag, Callback endCall);
    static void grpClick(std::string_view tag);

    // Plays the entrance; `endCall` (may be empty) runs when it has finished.
    void ui_in(Callback endCall);
    // Plays the exit; `endCall` (may be empty) runs when it has finished.
    void ui_out(Callback endCall);
    // Plays the tap reaction; the event is not used.
    void ui_onClick(PointerEventData& event);
    // Stops every tween of the four lists; with `reset`, snaps each running one to its start.
    void disableAll(bool reset);

    // Also plays the tap reaction for completed taps on `other` (for buttons whose taps are
    // taken by child faces rather than by the button's own element).
    void alsoReactToTapsOn(engine::Element& other);

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    struct Sequence;
    struct TapSource {
        engine::ElementRef element;
        GuiEvt* relay = nullptr;
    };

    void initTween(std::vector<Tween*>& tweens);
    Tween* copyOntoThisElement(Tween& source);
    // Attaches one listener per tween to its end event, then replays the tweens in order.
    // `complete` runs at the end event that brings the count to the number of tweens.
    void startSequence(const std::vector<Tween*>& tweens, Callback complete);
    void onSequenceEnd(const std::shared_ptr<Sequence>& sequence);
    void detach(Sequence& sequence);
    void detachAllSequences();
    void stopListeningForTaps();
    void restorePose();
    static void replayAll(const std::vector<Tween*>& tweens);
    static void playGroup(std::string_view tag, Callback endCall, bool entrance);

    std::vector<std::shared_ptr<Sequence>> sequences_;  // started and not yet completed
    std::vector<TapSource> tapSources_;
    engine::Vec3 startPosition_{};
    engine::Vec3 startEulerAngles_{};
    engine::Vec3 startScale_{1, 1, 1};
};

}  // namespace CommonCode
