// Lexifuse in the browser: the page (web/page.js) mounts the store's folder, then starts the
// module with the page's settings as arguments (--lang, --seed, --ads). The functions below
// are the page's way in; each takes the game that main() handed to the page.
#include <emscripten.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/session/command_line.h"
#include "app/session/language_tag.h"
#include "app/web/browser_game.h"
#include "engine/platform/language.h"
#include "game/texts/text_table.h"

extern "C" {

// Pointers by their pointerId, at canvas points.
EMSCRIPTEN_KEEPALIVE void lexifuse_pointer_down(app::BrowserGame* game, int pointer, float x,
                                                float y) {
    game->pointerDown(pointer, {x, y});
}

EMSCRIPTEN_KEEPALIVE void lexifuse_pointer_move(app::BrowserGame* game, int pointer, float x,
                                                float y) {
    game->pointerMove(pointer, {x, y});
}

EMSCRIPTEN_KEEPALIVE void lexifuse_pointer_up(app::BrowserGame* game, int pointer, float x,
                                              float y) {
    game->pointerUp(pointer, {x, y});
}

EMSCRIPTEN_KEEPALIVE void lexifuse_pointer_cancel(app::BrowserGame* game, int pointer) {
    game->pointerCancel(pointer);
}

// A key press by KeyboardEvent's key, Shift, a command modifier (Control, Alt, Meta) and
// repeat; 1 when the key is the game's.
EMSCRIPTEN_KEEPALIVE int lexifuse_key(app::BrowserGame* game, const char* name, int shift,
                                      int command, int repeat) {
    return game->keyDown(
               {.name = name, .shift = shift != 0, .command = command != 0, .repeat = repeat != 0})
               ? 1
               : 0;
}

EMSCRIPTEN_KEEPALIVE void lexifuse_page_hidden(app::BrowserGame* game, int hidden) {
    game->pageHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void lexifuse_back(app::BrowserGame* game) {
    game->back();
}

// The page's own texts (its notes, before or without a game) in language code `lan`:
// 0 the note of a tab that waits for another, 1 its button, 2 the note to turn the phone.
EMSCRIPTEN_KEEPALIVE const char* lexifuse_page_text(int lan, int which) {
    static constexpr texts::TextId kPageTexts[] = {
        texts::TextId::OpenElsewhere, texts::TextId::PlayHere, texts::TextId::TurnUpright};
    if (which < 0 || which >= static_cast<int>(std::size(kPageTexts))) return "";
    // The table's texts are constants, NUL-terminated in the binary.
    return texts::text(kPageTexts[which], lan).data();
}

EMSCRIPTEN_KEEPALIVE void lexifuse_wake(app::BrowserGame* game) {
    game->wake();
}

// The page's copy of the store to IndexedDB: 0 when it failed (`reason` says why), 1 when it
// landed again after failing.
EMSCRIPTEN_KEEPALIVE void lexifuse_store_kept(app::BrowserGame* game, int kept,
                                              const char* reason) {
    game->storeKept(kept != 0, reason);
}

// The game's language code for a --lang value (a name or a language tag), by the rule --lang
// reads it with: the page loads that language's fonts before the game starts.
EMSCRIPTEN_KEEPALIVE int lexifuse_language_code(const char* value) {
    const auto language = engine::languageOfSystemLanguage(app::languageOfArgument(value));
    return engine::languageCode(language.value_or(engine::Language::English));
}

EMSCRIPTEN_KEEPALIVE const char* lexifuse_dump(app::BrowserGame* game, const char* path) {
    return game->answer(game->dump(path));
}

EMSCRIPTEN_KEEPALIVE const char* lexifuse_stored(app::BrowserGame* game) {
    return game->answer(game->storedJson());
}

EMSCRIPTEN_KEEPALIVE const char* lexifuse_trace(app::BrowserGame* game) {
    return game->answer(game->traceJson());
}

}  // extern "C"

namespace {

EM_JS(void, jsGameStarted, (app::BrowserGame * game), { Module.page.started(game); });
EM_JS(void, jsGameRefused, (const char* message), { Module.page.refused(UTF8ToString(message)); });

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const app::ParsedCommandLine parsed = app::parseCommandLine(arguments);
    if (parsed.action != app::ParsedCommandLine::Action::Run) {
        const std::string message = parsed.action == app::ParsedCommandLine::Action::Error
                                        ? parsed.error
                                        : "unexpected page settings";
        std::fprintf(stderr, "lexifuse: %s\n", message.c_str());
        jsGameRefused(message.c_str());
        return 2;
    }
    auto game = std::make_unique<app::BrowserGame>(parsed.options);
    jsGameStarted(game.get());
    app::BrowserGame::run(std::move(game));
    return 0;
}
