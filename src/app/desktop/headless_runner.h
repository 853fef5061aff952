// Runs a headless script on a game session: frames, taps, clock moves, the scripted services'
// answers and dumps of the scene, in the order the script gives them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/desktop/script.h"
#include "app/session/game_session.h"

namespace app {

struct ScriptOutcome {
    enum class End {
        Quit,    // the script ended (quit or end of file): end the run normally
        Kill,    // kill: end the process at once, without teardown
        Failed,  // a command could not be carried out (`error` says which and why)
    };
    End end = End::Quit;
    std::string error;  // "NAME:LINE: what went wrong"
};

class HeadlessRunner {
public:
    // `out` receives the dump lines; `scriptName` starts the error messages.
    HeadlessRunner(GameSession& session, std::ostream& out, std::string scriptName);

    // Carries out the commands in order. Commands between two runs of frames take effect before
    // the next frame; taps given one after another arrive in the same frame.
    ScriptOutcome run(const std::vector<script::Command>& commands);

private:
    struct Performer;

    GameSession& session_;
    std::ostream& out_;
    std::string scriptName_;
};

}  // namespace app
