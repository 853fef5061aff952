// Helpers for tutorial tests: a session on a fresh store (the first run), taps on lesson cells,
// running a lesson's flight and popup to their ends, and read-outs of the panels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board_session_fixture.h"
#include "game/tutorial/teach.h"
#include "game/tutorial/teach_cells.h"
#include "support/session_lookup.h"

namespace tutorial_test {

using board_test::Stored;

// Frames from an accepted tap until the popup has started (flight 0.4 s, then the popup's
// start step), and from then until the popup has ended and the next lesson is open.
constexpr int kFlightFrames = 14;
constexpr int kPopupFrames = 32;

inline std::unique_ptr<app::GameSession> firstRun(std::string language = "English") {
    return board_test::startSession(Stored{}, 1, std::move(language));
}

inline Teach& teach() {
    EXPECT_NE(Teach::_instance, nullptr);
    return *Teach::_instance;
}

inline std::string cellPath(int lesson, int pos) {
    return "Teach/Lesson" + std::to_string(lesson) + "/Cell" + std::to_string(pos);
}

using support::shown;

// The names of the tutorial's panels that show, in order: "Lesson1" ... "Lesson4", "Closing".
inline std::vector<std::string> shownPanels(app::GameSession& session) {
    std::vector<std::string> names;
    for (const char* name : {"Lesson1", "Lesson2", "Lesson3", "Lesson4", "Closing"}) {
        if (shown(session, std::string("Teach/") + name)) names.push_back(name);
    }
    return names;
}

inline std::string tip() {
    return board_test::textOf(board_test::game().tipText);
}

inline bool tipShown() {
    const engine::Text* text = board_test::game().tipText;
    return text && text->element().activeSelf();
}

// Taps a lesson cell and runs the frame that delivers it.
inline void tapLesson(app::GameSession& session, int lesson, int pos) {
    ASSERT_TRUE(session.tap(cellPath(lesson, pos))) << cellPath(lesson, pos);
    session.frames(1);
}

// The lesson component of a cell.
template <class Cell>
Cell& lessonCell(app::GameSession& session, int lesson, int pos) {
    engine::Element* element = session.scene().find(cellPath(lesson, pos));
    Cell* cell = element ? element->getComponent<Cell>() : nullptr;
    EXPECT_NE(cell, nullptr) << cellPath(lesson, pos);
    return *cell;
}

// An accepted tap, its flight and its popup, up to the next lesson.
inline void playLessonStep(app::GameSession& session, int lesson, int pos) {
    tapLesson(session, lesson, pos);
    session.frames(kFlightFrames + kPopupFrames);
}

// The tutorial played up to the closing panel.
inline void playToClosing(app::GameSession& session) {
    playLessonStep(session, 1, 2);
    playLessonStep(session, 2, 2);
    playLessonStep(session, 2, 7);
    playLessonStep(session, 3, 2);
    playLessonStep(session, 4, 2);
}

inline int cueCount(app::GameSession& session, const std::string& cue) {
    return session.count("cue " + cue);
}

// The text of the popup on screen, or "<none>".
inline std::string popupText() {
    engine::Element* popup = board_test::game().AddSco.get();
    if (!popup) return "<none>";
    return board_test::textOf(popup->getComponent<engine::Text>());
}

// The hand pointer placed by the cell at `path`, or null.
inline engine::Element* pointerOf(app::GameSession& session, const std::string& path) {
    engine::Element* element = session.scene().find(path);
    if (!element) return nullptr;
    for (const auto& component : element->components()) {
        if (auto* cell = dynamic_cast<LessonCell*>(component.get())) return cell->click.get();
    }
    return nullptr;
}

}  // namespace tutorial_test
