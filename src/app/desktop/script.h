// Headless scripts: one command a line, '#' starts a comment, blank lines are ignored. The whole
// file is checked before anything runs; a bad line is reported with its line number.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/keys.h"

namespace app::script {

struct Frames {
    int count = 0;
};
struct Wait {
    double seconds = 0;
};
struct Tap {
    std::string path;  // an element path from the scene root
};
struct TapCell {
    int cell = 0;  // 0..24
};
struct Click {
    engine::Vec2 point;  // canvas coordinates, origin at the centre, y up
};
struct KeyPress {
    engine::Key key = engine::Key::Return;
};
struct Pause {};
struct Resume {};
struct Clock {
    double seconds = 0;  // negative moves the wall clock back
};
enum class FirstVideo { Ready, None, Finish, Skip, Fail };
struct AdsFirst {
    FirstVideo setting = FirstVideo::Ready;
};
enum class SecondVideo { Loaded, None, Reward, Close, FailLoad };
struct AdsSecond {
    SecondVideo setting = SecondVideo::Loaded;
};
struct SignIn {
    bool signedIn = true;
};
struct Dump {
    std::string path;  // empty: the whole scene
};
struct Kill {};
struct Quit {};

using Action = std::variant<Frames, Wait, Tap, TapCell, Click, KeyPress, Pause, Resume, Clock,
                            AdsFirst, AdsSecond, SignIn, Dump, Kill, Quit>;

struct Command {
    int line = 0;  // 1-based line of the script
    Action action;
};

struct Parsed {
    std::vector<Command> commands;
    std::string error;  // "NAME:LINE: what is wrong"; empty when every line is good
    bool ok() const { return error.empty(); }
};

// Parses the text of a script; `name` (the file name) starts the error message.
Parsed parse(std::string_view text, std::string_view name);

}  // namespace app::script
