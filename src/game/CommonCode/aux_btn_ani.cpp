#include "game/CommonCode/aux_btn_ani.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "game/CommonCode/ex_generic.h"

namespace CommonCode {

namespace {

constexpr std::string_view kBaseTag = "base";

std::unordered_map<std::string, BtnAniSet> makeRegistry() {
    std::unordered_map<std::string, BtnAniSet> registry;
    registry.reserve(32);
    return registry;
}

std::string registryKey(const Aux_BtnAni& btnAni) {
    return btnAni._tag.empty() ? std::string(kBaseTag) : btnAni._tag;
}

// A new tween of the same concrete class as `source` on `element`; null for a class this
// component does not know (such a template is then left in its list as it is).
Tween* addTweenLike(const Tween& source, engine::Element& element) {
    const std::type_info& type = typeid(source);
    if (type == typeid(TweenAlpha_uGui)) return &element.addComponent<TweenAlpha_uGui>();
    if (type == typeid(TweenColor_uGui)) return &element.addComponent<TweenColor_uGui>();
    if (type == typeid(TweenPos)) return &element.addComponent<TweenPos>();
    if (type == typeid(TweenRot)) return &element.addComponent<TweenRot>();
    if (type == typeid(TweenScale)) return &element.addComponent<TweenScale>();
    return nullptr;
}

template <class T>
bool anyOf(const std::vector<Tween*>& tweens) {
    return std::any_of(tweens.begin(), tweens.end(),
                       [](const Tween* tween) { return dynamic_cast<const T*>(tween) != nullptr; });
}

}  // namespace

// ---- BtnAniSet ----

bool BtnAniSet::add(Aux_BtnAni* member) {
    if (contains(member)) return false;
    members_.push_back(member);
    return true;
}

bool BtnAniSet::erase(Aux_BtnAni* member) {
    const auto found = std::find(members_.begin(), members_.end(), member);
    if (found == members_.end()) return false;
    members_.erase(found);
    return true;
}

bool BtnAniSet::contains(const Aux_BtnAni* member) const {
    return std::find(members_.begin(), members_.end(), member) != members_.end();
}

// ---- Sequences ----

// One entrance, exit or tap sequence: the count of end events that reached its listeners and
// what to do when the count reaches the number of tweens. Once complete, a listener can never
// act again (its count only grows), so the listeners are taken off the tweens at that point;
// until then they stay attached and keep counting, also the end events of later sequences.
struct Aux_BtnAni::Sequence {
    struct Attachment {
        Tween* tween;
        engine::ElementRef owner;  // the tween's element; the tween is gone when it reads empty
        EndEvent::Handle handle;
    };
    int counter = 0;
    std::size_t length = 0;
    Callback complete;
    std::vector<Attachment> attachments;
};

void Aux_BtnAni::startSequence(const std::vector<Tween*>& tweens, Callback complete) {
    auto sequence = std::make_shared<Sequence>();
    sequence->length = tweens.size();
    sequence->complete = std::move(complete);
    sequence->attachments.reserve(tweens.size());
    sequences_.push_back(sequence);
    const std::weak_ptr<Sequence> weak = sequence;
    for (Tween* tween : tweens) {
        const EndEvent::Handle handle = tween->_onEnd.addListener([this, weak] {
            if (auto live = weak.lock()) onSequenceEnd(live);
        });
        sequence->attachments.push_back({tween, engine::ElementRef(tween->element()), handle});
        tween->replay();
    }
}

void Aux_BtnAni::onSequenceEnd(const std::shared_ptr<Sequence>& sequence) {
    ++sequence->counter;
    if (sequence->counter != static_cast<int>(sequence->length)) return;
    detach(*sequence);
    std::erase(sequences_, sequence);
    // The completion may start new sequences (or call back into the group); it runs last.
    const Callback complete = std::move(sequence->complete);
    if (complete) complete();
}

void Aux_BtnAni::detach(Sequence& sequence) {
    for (const auto& attachment : sequence.attachments) {
        if (attachment.owner) attachment.tween->_onEnd.removeListener(attachment.handle);
    }
    sequence.attachments.clear();
}

void Aux_BtnAni::detachAllSequences() {
    for (auto& sequence : sequences_)
        detach(*sequence);
    sequences_.clear();
}

// ---- Registry and groups ----

std::unordered_map<std::string, BtnAniSet> Aux_BtnAni::_glbList = makeRegistry();

void Aux_BtnAni::reg(Aux_BtnAni* btnAni) {
    if (!btnAni) return;
    _glbList[registryKey(*btnAni)].add(btnAni);
}

void Aux_BtnAni::remove(Aux_BtnAni* btnAni) {
    if (!btnAni) return;
    const auto found = _glbList.find(registryKey(*btnAni));
    if (found != _glbList.end()) found->second.erase(btnAni);
}

void Aux_BtnAni::grpIn(std::string_view tag, Callback endCall) {
    playGroup(tag, std::move(endCall), true);
}

void Aux_BtnAni::grpOut(std::string_view tag, Callback endCall) {
    playGroup(tag, std::move(endCall), false);
}

void Aux_BtnAni::playGroup(std::string_view tag, Callback endCall, bool entrance) {
    const auto found = _glbList.find(std::string(tag));
    if (found == _glbList.end()) return;
    // Sets are never erased from the registry, so the reference stays valid.
    const BtnAniSet* members = &found->second;
    auto finished = std::make_shared<int>(0);
    auto memberDone = [finished, members, endCall = std::move(endCall)] {
        ++*finished;
        if (*finished == static_cast<int>(members->size()) && endCall) endCall();
    };
    // A member's completion may register new members; visit the ones present now.
    const std::vector<Aux_BtnAni*> snapshot = members->members();
    for (Aux_BtnAni* member : snapshot) {
        if (entrance) {
            member->ui_in(memberDone);
        } else {
            member->ui_out(memberDone);
        }
    }
}

void Aux_BtnAni::grpClick(std::string_view tag) {
    const auto found = _glbList.find(std::string(tag));
    if (found == _glbList.end()) return;
    const std::vector<Aux_BtnAni*> snapshot = found->second.members();
    PointerEventData event{};
    for (Aux_BtnAni* member : snapshot)
        member->ui_onClick(event);
}

// ---- Playing ----

void Aux_BtnAni::replayAll(const std::vector<Tween*>& tweens) {
    for (Tween* tween : tweens)
        tween->replay();
}

void Aux_BtnAni::ui_in(Callback endCall) {
    if (_in.empty()) {
        replayAll(_default);
        if (endCall) endCall();
        return;
    }
    _inTween = true;
    // Nothing is stopped first: an idle or other running tween goes on during the entrance.
    startSequence(_in, [this, endCall = std::move(endCall)] {
        replayAll(_default);
        if (endCall) endCall();
        _inTween = false;
    });
}

void Aux_BtnAni::ui_out(Callback endCall) {
    disableAll(false);
    if (_out.empty()) {
        if (endCall) endCall();
        return;
    }
    _inTween = true;
    startSequence(_out, [this, endCall = std::move(endCall)] {
        if (endCall) endCall();
        _inTween = false;
    });
}

void Aux_BtnAni::ui_onClick(PointerEventData& /*event*/) {
    if (_click.empty()) return;
    disableAll(false);
    startSequence(_click, [this] { replayAll(_default); });
}

void Aux_BtnAni::disableAll(bool reset) {
    if (!_allTween) {
        std::vector<Tween*> all;
        all.reserve(_in.size() + _out.size() + _default.size() + _click.size());
        for (const auto* list : {&_in, &_out, &_default, &_click}) {
            all.insert(all.end(), list->begin(), list->end());
        }
        _allTween = std::move(all);
    }
    for (Tween* tween : *_allTween) {
        if (!tween->enabled()) continue;
        if (reset) tween->replay();
        tween->setEnabled(false);
    }
}

// ---- Lifecycle ----

void Aux_BtnAni::awake() {
    initTween(_default);
    initTween(_click);
    initTween(_out);
    initTween(_in);
    GuiEvtEx::onGui(element()).click.add(
        GuiHandler<PointerEventData>::bind(this, &Aux_BtnAni::ui_onClick));
    reg(this);
}

void Aux_BtnAni::initTween(std::vector<Tween*>& tweens) {
    // An empty entry could never raise its end event; it is dropped.
    std::erase(tweens, nullptr);
    for (Tween*& tween : tweens) {
        if (&tween->element() == &element()) continue;
        if (Tween* copy = copyOntoThisElement(*tween)) tween = copy;
    }
}

Tween* Aux_BtnAni::copyOntoThisElement(Tween& source) {
    Tween* copy = addTweenLike(source, element());
    if (copy) source.copyTo(copy);
    return copy;
}

void Aux_BtnAni::start() {
    const engine::Element& self = element();
    startPosition_ = self.localPosition;
    startEulerAngles_ = self.localEulerAngles;
    startScale_ = self.localScale;
    // The tweens of the lists have played their first frame by then; the step stops them, puts
    // the element back and begins the entrance.
    Ex_Generic::delayFunc(*this, 0, [this] {
        disableAll(true);
        restorePose();
        if (_autoStart) ui_in(nullptr);
    });
}

// Only the properties that this component's tweens drive are put back: game code may move the
// button itself (the item bar's layout step sets local positions) between the start step and
// this one, and that must not be undone.
void Aux_BtnAni::restorePose() {
    if (!_allTween) return;
    engine::Element& self = element();
    if (anyOf<TweenPos>(*_allTween)) self.localPosition = startPosition_;
    if (anyOf<TweenRot>(*_allTween)) self.localEulerAngles = startEulerAngles_;
    if (anyOf<TweenScale>(*_allTween)) self.localScale = startScale_;
}

void Aux_BtnAni::alsoReactToTapsOn(engine::Element& other) {
    GuiEvt& relay = GuiEvtEx::onGui(other);
    relay.click.add(GuiHandler<PointerEventData>::bind(this, &Aux_BtnAni::ui_onClick));
    tapSources_.push_back({engine::ElementRef(other), &relay});
}

void Aux_BtnAni::stopListeningForTaps() {
    const auto handler = GuiHandler<PointerEventData>::bind(this, &Aux_BtnAni::ui_onClick);
    if (auto* relay = element().getComponent<GuiEvt>()) relay->click.remove(handler);
    for (const TapSource& source : tapSources_) {
        if (source.element) source.relay->click.remove(handler);
    }
    tapSources_.clear();
}

void Aux_BtnAni::onDestroy() {
    remove(this);
    // Nothing may call into this component once it is gone.
    detachAllSequences();
    stopListeningForTaps();
}

}  // namespace CommonCode
