// The pieces of the scene that several scene builders share. buildScene() fills it in order:
// board (layout, board, Game, AudioManager, letter templates, texts), then presentation (move
// animator, popups, game-over panel), then items (item bar and cooldown controllers), then the
// later parts; each builder reads what the earlier ones made.
#pragma once

#include "engine/core/element.h"
#include "scene/scene_builder.h"

class Game;
class AudioManager;

namespace engine {
class Scene;
}

namespace scene {

struct SceneParts {
    engine::Scene& scene;
    const SceneOptions& options;
    engine::Element* canvas = nullptr;   // the root of everything drawn, at the canvas centre
    engine::Element* board = nullptr;    // "Board", parent of Cell0 ... Cell24
    engine::Element* scoreUi = nullptr;  // the score display, origin at the canvas bottom-left
    engine::Element* itemBar = nullptr;  // parent of the three item-bar buttons (canvas centre)
    engine::Element* gameOverPanel = nullptr;  // "GameOver"
    Game* game = nullptr;
    AudioManager* audio = nullptr;
};

// Each builder adds its part of the scene (one file each in src/scene/).
void buildBoardPart(SceneParts& parts);         // board_scene.cpp
void buildPresentationPart(SceneParts& parts);  // presentation_scene.cpp
void buildItemsPart(SceneParts& parts);         // items_scene.cpp
// The restart and next-step buttons' behaviour; needs the presentation and items parts.
void buildScreensPart(SceneParts& parts);  // screens_scene.cpp
void buildSharePart(SceneParts& parts);    // share_scene.cpp
// The tutorial: needs the board, the tip line, the hand pointer and the item faces.
void buildTutorialPart(SceneParts& parts);  // tutorial_scene.cpp
// The note that the game is not being kept; drawn above the other parts.
void buildStoreNotePart(SceneParts& parts);  // store_note_scene.cpp
// Runs last: it finds the buttons the other parts made and adds their animations.
void buildButtonAnimationPart(SceneParts& parts);  // button_animation_scene.cpp
// Keyboard focus over what the other parts made; runs after all of them.
void buildKeyboardPart(SceneParts& parts);  // keyboard_scene.cpp

}  // namespace scene
