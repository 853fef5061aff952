// The debug log: information and error lines, forwarded to whoever listens (trace, stderr).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text) {
        for (auto& listener : listeners_)
            listener(level, text);
    }
    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }

private:
    std::vector<Listener> listeners_;
};

// "True" / "False", the way the game's log lines write booleans.
inline const char* boolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace engine
