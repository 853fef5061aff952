/*
 * Plays a parsed script on a game session, one command after another. Each command's action is
 * dispatched by type to a Performer, which calls the session and answers with a Step; the loop in
 * run() turns that Step into going on or into the outcome of the whole script. Killing the process
 * and closing the session are left to the caller, which acts on the outcome.
 */
#include "app/desktop/headless_runner.h"

#include <variant>

#include "app/session/element_dump.h"
#include "app/session/message_text.h"

namespace app {

namespace {

enum class Step { Continue, Quit, Kill, MissingElement };

// Ready and None set whether a video is ready, while the other settings choose how the next one
// ends. The two are independent: choosing a result does not make a video ready.
void setFirstVideo(backend::ScriptedFirstVideo& video, script::FirstVideo setting) {
    switch (setting) {
        case script::FirstVideo::Ready:
            video.setReady(true);
            break;
        case script::FirstVideo::None:
            video.setReady(false);
            break;
        case script::FirstVideo::Finish:
            video.setNextResult(engine::VideoResult::Finished);
            break;
        case script::FirstVideo::Skip:
            video.setNextResult(engine::VideoResult::Skipped);
            break;
        case script::FirstVideo::Fail:
            video.setNextResult(engine::VideoResult::Failed);
            break;
    }
}

void setSecondVideo(backend::ScriptedSecondVideo& video, script::SecondVideo setting) {
    using Ending = backend::ScriptedSecondVideo::Ending;
    switch (setting) {
        case script::SecondVideo::Loaded:
            video.setLoadsSucceed(true);
            break;
        case script::SecondVideo::None:
            video.setLoadsSucceed(false);
            break;
        case script::SecondVideo::Reward:
            video.setNextEnding(Ending::Reward);
            break;
        case script::SecondVideo::Close:
            video.setNextEnding(Ending::Close);
            break;
        case script::SecondVideo::FailLoad:
            video.failNextLoad();
            break;
    }
}

}  // namespace

// Carries out one action; an element path that names nothing is kept in `missingPath`.
struct HeadlessRunner::Performer {
    GameSession& session;
    std::ostream& out;
    std::string missingPath;

    // One overload for each action type: std::visit compiles only if every alternative can be
    // handled, so a new kind of command needs its overload here.
    Step operator()(const script::Frames& c) {
        session.frames(c.count);
        return Step::Continue;
    }
    Step operator()(const script::Wait& c) {
        session.wait(static_cast<float>(c.seconds));
        return Step::Continue;
    }
    Step operator()(const script::Tap& c) { return tapAt(c.path); }
    // Goes through the element path, cell 7 becoming "Board/Cell7", so that a cell the scene lacks
    // stops the script with an error like any other missing element.
    Step operator()(const script::TapCell& c) {
        return tapAt("Board/Cell" + std::to_string(c.cell));
    }
    // A point is not looked up in the scene, so a click cannot report a missing element.
    Step operator()(const script::Click& c) {
        session.click(c.point);
        return Step::Continue;
    }
    Step operator()(const script::KeyPress& c) {
        session.key(c.key);
        return Step::Continue;
    }
    Step operator()(const script::Pause&) {
        session.pause();
        return Step::Continue;
    }
    Step operator()(const script::Resume&) {
        session.resume();
        return Step::Continue;
    }
    Step operator()(const script::Clock& c) {
        session.moveClock(c.seconds);
        return Step::Continue;
    }
    Step operator()(const script::AdsFirst& c) {
        setFirstVideo(session.firstVideo(), c.setting);
        return Step::Continue;
    }
    Step operator()(const script::AdsSecond& c) {
        setSecondVideo(session.secondVideo(), c.setting);
        return Step::Continue;
    }
    Step operator()(const script::SignIn& c) {
        session.setSignedIn(c.signedIn);
        return Step::Continue;
    }
    Step operator()(const script::Dump& c) {
        // An empty path means the whole scene, from its root.
        engine::Element* top =
            c.path.empty() ? &session.scene().root() : session.scene().find(c.path);
        if (!top) return missing(c.path);
        dumpElements(*top, out);
        return Step::Continue;
    }
    Step operator()(const script::Kill&) { return Step::Kill; }
    Step operator()(const script::Quit&) { return Step::Quit; }

    Step tapAt(const std::string& path) {
        // The tap is only queued, but its element is looked up now. An element that an earlier tap
        // brings up can be found only after a command that runs frames.
        return session.tap(path) ? Step::Continue : missing(path);
    }
    // Only the path is noted here; run() knows the script line and builds the message from both.
    Step missing(const std::string& path) {
        missingPath = path;
        return Step::MissingElement;
    }
};

HeadlessRunner::HeadlessRunner(GameSession& session, std::ostream& out, std::string scriptName)
    : session_(session), out_(out), scriptName_(std::move(scriptName)) {}

ScriptOutcome HeadlessRunner::run(const std::vector<script::Command>& commands) {
    Performer performer{session_, out_, {}};
    for (const script::Command& command : commands) {
        // The performer is passed as an lvalue, so the path it stores during the visit can still
        // be read below.
        switch (std::visit(performer, command.action)) {
            case Step::Continue:
                break;
            case Step::Quit:
                return {ScriptOutcome::End::Quit, {}};
            case Step::Kill:
                return {ScriptOutcome::End::Kill, {}};
            case Step::MissingElement:
                return {ScriptOutcome::End::Failed,
                        scriptName_ + ":" + std::to_string(command.line) + ": no element at " +
                            quotedForMessage(performer.missingPath)};
        }
    }
    // Running out of commands counts as a quit.
    return {ScriptOutcome::End::Quit, {}};
}

}  // namespace app
