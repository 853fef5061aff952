#include "app/session/semantics_tree.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "app/session/spoken_text.h"
#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/render/draw_list.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphics.h"
#include "game/items/item_clear_a.h"
#include "game/items/item_swap.h"
#include "game/texts/text_table.h"

namespace app {

namespace {

using engine::Element;
using texts::TextId;

bool onCanvas(engine::Vec2 point) {
    return std::fabs(point.x) <= engine::kCanvasWidth / 2 &&
           std::fabs(point.y) <= engine::kCanvasHeight / 2;
}

// The element's box on the canvas, origin at the top left corner, y down.
void placeBox(const Element& element, SemanticsNode& node) {
    const engine::Vec3 centre = element.worldPosition();
    const engine::Vec3 scale = element.worldScale();
    const float width = element.size.x * std::fabs(scale.x);
    const float height = element.size.y * std::fabs(scale.y);
    node.left = static_cast<int>(std::lround(centre.x - width / 2 + engine::kCanvasWidth / 2));
    node.top = static_cast<int>(std::lround(engine::kCanvasHeight / 2 - centre.y - height / 2));
    node.width = static_cast<int>(std::lround(width));
    node.height = static_cast<int>(std::lround(height));
}

std::string ownText(const Element& element) {
    const auto* text = element.getComponent<engine::Text>();
    return text ? spoken::plain(text->text()) : std::string();
}

bool shown(const Element* element) {
    return element && element->activeInHierarchy() && !element->isDestroyed();
}

// The texts of the shown elements below `element` (its own first), in draw order.
void collectTexts(const Element& element, std::vector<std::string>& out) {
    if (!element.activeSelf() || element.isDestroyed()) return;
    if (std::string text = ownText(element); !text.empty()) out.push_back(std::move(text));
    for (const auto& child : element.children())
        collectTexts(*child, out);
}

std::string textsBelow(const Element& element, int lan) {
    std::vector<std::string> parts;
    collectTexts(element, parts);
    return spoken::list(parts, lan);
}

// The caption an item button wears on its usable face, even while another face shows.
std::string itemCaption(const Element& button) {
    const Element* usable = button.child("Usable");
    if (!usable) return button.name();
    std::vector<std::string> parts;
    for (const auto& child : usable->children()) {
        if (std::string text = ownText(*child); !text.empty()) parts.push_back(std::move(text));
    }
    return parts.empty() ? button.name() : parts.front();
}

// Whole seconds left in the cooldown of the item whose disabled face is `disabled`.
int secondsLeft(const Element* disabled) {
    if (ItemClearA::_instance && ItemClearA::_instance->buttonDisabled == disabled)
        return ItemClearA::_instance->itemTime;
    if (ItemSwap::_instance && ItemSwap::_instance->buttonDisabled == disabled)
        return ItemSwap::_instance->itemTime;
    return 0;
}

// An item button (usable, disabled and, for swap, activated faces): its caption and its state.
std::optional<std::string> itemName(const Element& button, int lan) {
    const Element* usable = button.child("Usable");
    const Element* disabled = button.child("Disabled");
    if (!usable || !disabled) return std::nullopt;
    const std::string caption = itemCaption(button);
    const Element* armed = button.child("Activation");
    if (armed && armed->activeSelf())
        return spoken::filled(TextId::SpokenItemArmed, lan, {caption});
    if (usable->activeSelf()) return spoken::filled(TextId::SpokenItemReady, lan, {caption});
    std::vector<std::string> parts;
    if (const int seconds = secondsLeft(disabled); seconds > 0) {
        parts.push_back(spoken::filled(TextId::SpokenItemWaiting, lan,
                                       {caption, spoken::duration(seconds, lan)}));
    } else {
        parts.push_back(caption);
    }
    return spoken::list(parts, lan);
}

// The video offer over a cooling item's face: the item's caption, then the offer's words.
std::optional<std::string> offerName(const Element& offer, int lan) {
    const Element* face = offer.parent();
    const Element* button = face ? face->parent() : nullptr;
    if (!button || face->name() != "Disabled" || !button->child("Usable")) return std::nullopt;
    return spoken::list({itemCaption(*button), ownText(offer)}, lan);
}

// Buttons drawn without a word on them, by the element's name.
std::string pictureButtonName(const Element& button, int lan) {
    static const std::map<std::string, TextId, std::less<>> kNames{
        {"Settings", TextId::SettingsTitle},
        {"Rank", TextId::LeaderboardTitle},
        {"Rate", TextId::SpokenRate},
        {"Finish", TextId::SpokenFinish},
    };
    const auto found = kNames.find(button.name());
    return found == kNames.end() ? button.name() : std::string(texts::text(found->second, lan));
}

std::string buttonName(const Element& button, int lan) {
    if (auto item = itemName(button, lan)) return *item;
    if (auto offer = offerName(button, lan)) return *offer;
    std::string words = textsBelow(button, lan);
    return words.empty() ? pictureButtonName(button, lan) : words;
}

std::string dialogName(const Element& panel, int lan) {
    static const std::map<std::string, TextId, std::less<>> kNames{
        {"GameOver", TextId::GameOverHeadline},
        {"QR", TextId::ShareLabel},
        {"Leaderboard", TextId::LeaderboardTitle},
        {"Achievements", TextId::AchievementsTitle},
        {"AdError", TextId::AdErrorNotice},
        {"SettingsPanel", TextId::SettingsTitle},
        {"HelpPanel", TextId::HelpRow},
    };
    const auto found = kNames.find(panel.name());
    if (found != kNames.end()) return std::string(texts::text(found->second, lan));
    std::vector<std::string> parts;
    collectTexts(panel, parts);
    return parts.empty() ? panel.name() : parts.front();
}

// Several words that read as one: a shown element without a text of its own whose shown
// children are all texts without children ("SCORE" over "120").
std::optional<std::string> textGroup(const Element& element) {
    std::vector<std::string> words;
    for (const auto& child : element.children()) {
        if (!child->activeSelf() || child->isDestroyed()) continue;
        if (!child->children().empty() || !child->getComponent<engine::Text>()) return std::nullopt;
        if (std::string text = ownText(*child); !text.empty()) words.push_back(std::move(text));
    }
    if (words.size() < 2) return std::nullopt;
    std::string joined = words.front();
    for (std::size_t i = 1; i < words.size(); ++i)
        joined += ' ' + words[i];
    return joined;
}

// A letter image as the player sees it: its level, where it is, and whether it is faded.
struct SeenLetter {
    int level;
    engine::Vec2 centre;
    bool faded;
};

void collectLetters(const Element& element, std::vector<SeenLetter>& out) {
    if (!element.activeSelf() || element.isDestroyed()) return;
    if (const auto* image = element.getComponent<engine::Image>(); image && image->sprite) {
        constexpr std::string_view kPrefix = "letter-";
        const std::string& name = image->sprite->name;
        if (name.size() == kPrefix.size() + 1 && name.starts_with(kPrefix)) {
            const int level = name.back() - 'A' + 1;
            if (level >= 1 && level <= 7)
                out.push_back({level, element.worldPosition().xy(), image->color().a < 0.5f});
        }
    }
    for (const auto& child : element.children())
        collectLetters(*child, out);
}

// "A", or "empty, preview B", or "empty": the topmost letter drawn inside the cell.
std::string cellContent(const Element& cell, const std::vector<SeenLetter>& letters, int lan) {
    const engine::Vec2 centre = cell.worldPosition().xy();
    const engine::Vec3 scale = cell.worldScale();
    const float halfWidth = cell.size.x * std::fabs(scale.x) / 2;
    const float halfHeight = cell.size.y * std::fabs(scale.y) / 2;
    const SeenLetter* seen = nullptr;
    for (const SeenLetter& letter : letters) {
        if (std::fabs(letter.centre.x - centre.x) < halfWidth &&
            std::fabs(letter.centre.y - centre.y) < halfHeight)
            seen = &letter;
    }
    if (!seen) return std::string(texts::text(TextId::SpokenEmpty, lan));
    if (seen->faded)
        return spoken::filled(TextId::SpokenEmptyPreview, lan, {spoken::letter(seen->level)});
    return spoken::letter(seen->level);
}

// The scene's keyboard navigator (null: none). The scene makes one, on an element of its own
// at the top; a look there first spares a walk of the whole scene.
engine::KeyboardFocus* navigator(engine::Scene& scene) {
    for (const auto& child : scene.root().children()) {
        if (!child->activeSelf()) continue;
        if (auto* focus = child->getComponent<engine::KeyboardFocus>()) return focus;
    }
    std::vector<engine::KeyboardFocus*> found;
    scene.root().getComponentsInChildren(found);
    return found.empty() ? nullptr : found.front();
}

class Reader {
public:
    Reader(engine::Scene& scene, int lan) : scene_(scene), lan_(lan), focus_(navigator(scene)) {}

    std::vector<SemanticsNode> read() {
        // One walk for the tap tests of every focusable instead of one walk each.
        if (focus_) taps_.take(scene_);
        engine::FocusScope* scope = focus_ ? focus_->currentScope() : nullptr;
        top_ = scope ? &scope->element() : &scene_.root();
        if (top_ != &scene_.root()) {
            SemanticsNode dialog;
            dialog.id = top_->path();
            dialog.role = SemanticsRole::Dialog;
            dialog.name = dialogName(*top_, lan_);
            dialog.width = static_cast<int>(engine::kCanvasWidth);
            dialog.height = static_cast<int>(engine::kCanvasHeight);
            container_ = dialog.id;
            nodes_.push_back(std::move(dialog));
        }
        visit(*top_);
        finishGrids();
        return inReadingOrder();
    }

private:
    bool takesFocus(const Element& element) const {
        return focus_ ? focus_->canFocus(element, taps_) : shown(&element);
    }

    void add(const Element& element, SemanticsRole role, std::string name, std::string parent) {
        SemanticsNode node;
        node.id = element.path();
        node.role = role;
        node.name = std::move(name);
        node.parent = std::move(parent);
        placeBox(element, node);
        node.focused = focus_ && focus_->target() == &element;
        nodes_.push_back(std::move(node));
    }

    void visit(const Element& element) {
        if (!element.activeSelf() || element.isDestroyed()) return;
        // Another panel: below the one on top, or hidden.
        if (&element != top_ && element.getComponent<engine::FocusScope>()) return;
        if (const auto* focusable = element.getComponent<engine::Focusable>();
            focusable && focusable->enabled()) {
            // What it shows is its name; a button inside it (an item's video offer) is a node
            // of its own.
            if (takesFocus(element)) addTappable(element, focusable->kind);
            visitInnerButtons(element);
            return;
        }
        auto seen = [&element] { return onCanvas(element.worldPosition().xy()); };
        if (const auto* text = element.getComponent<engine::Text>()) {
            if (std::string words = spoken::plain(text->text()); !words.empty() && seen())
                add(element, SemanticsRole::Text, std::move(words), container_);
        } else if (auto group = textGroup(element)) {
            if (seen()) add(element, SemanticsRole::Text, std::move(*group), container_);
            return;
        }
        for (const auto& child : element.children())
            visit(*child);
    }

    void visitInnerButtons(const Element& element) {
        for (const auto& child : element.children()) {
            if (!child->activeSelf() || child->isDestroyed()) continue;
            const auto* focusable = child->getComponent<engine::Focusable>();
            if (focusable && focusable->enabled() && takesFocus(*child)) {
                addTappable(*child, focusable->kind);
            } else {
                visitInnerButtons(*child);
            }
        }
    }

    void addTappable(const Element& element, engine::Focusable::Kind kind) {
        if (kind == engine::Focusable::Kind::Button) {
            add(element, SemanticsRole::Button, buttonName(element, lan_), container_);
            return;
        }
        // A cell: the first of its board brings the board's grid.
        const Element* board = element.parent();
        const std::string gridId = board ? board->path() : std::string();
        if (!gridsSeen_.contains(gridId)) {
            gridsSeen_.insert(gridId);
            SemanticsNode grid;
            grid.id = gridId;
            grid.role = SemanticsRole::Grid;
            grid.name = std::string(texts::text(TextId::SpokenBoard, lan_));
            grid.parent = container_;
            nodes_.push_back(std::move(grid));
        }
        add(element, SemanticsRole::GridCell, {}, gridId);
        cells_.push_back({&element, nodes_.size() - 1});
    }

    // Each grid's rows and columns from where its cells are, its box around them, and each
    // cell's name from the letters drawn on it.
    void finishGrids() {
        for (SemanticsNode& grid : nodes_) {
            if (grid.role != SemanticsRole::Grid) continue;
            std::vector<const CellAt*> cells;
            for (const CellAt& cell : cells_) {
                if (nodes_[cell.node].parent == grid.id) cells.push_back(&cell);
            }
            nameCells(grid, cells);
        }
    }

    struct CellAt {
        const Element* element;
        std::size_t node;
    };

    void nameCells(SemanticsNode& grid, const std::vector<const CellAt*>& cells) {
        if (cells.empty()) return;
        std::vector<float> downs;  // the cells' centres, down the canvas
        std::vector<float> acrosses;
        for (const CellAt* cell : cells) {
            const engine::Vec2 centre = cell->element->worldPosition().xy();
            downs.push_back(-centre.y);
            acrosses.push_back(centre.x);
        }
        std::vector<float> sortedDowns = downs;
        std::vector<float> sortedAcrosses = acrosses;
        std::sort(sortedDowns.begin(), sortedDowns.end());
        std::sort(sortedAcrosses.begin(), sortedAcrosses.end());
        std::vector<SeenLetter> letters;
        collectLetters(*cells.front()->element->parent(), letters);
        int left = nodes_[cells.front()->node].left;
        int top = nodes_[cells.front()->node].top;
        int right = left;
        int bottom = top;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            SemanticsNode& node = nodes_[cells[i]->node];
            node.row = rankAmong(sortedDowns, downs[i]);
            node.column = rankAmong(sortedAcrosses, acrosses[i]);
            node.name = spoken::filled(TextId::SpokenCell, lan_,
                                       {std::to_string(node.row), std::to_string(node.column),
                                        cellContent(*cells[i]->element, letters, lan_)});
            left = std::min(left, node.left);
            top = std::min(top, node.top);
            right = std::max(right, node.left + node.width);
            bottom = std::max(bottom, node.top + node.height);
        }
        grid.left = left;
        grid.top = top;
        grid.width = right - left;
        grid.height = bottom - top;
    }

    // The rank (from 1) of `value` among the distinct `values` (sorted), values closer than
    // the tolerance counting as one (a row, a column).
    static int rankAmong(const std::vector<float>& values, float value) {
        int rank = 1;
        for (std::size_t i = 1; i < values.size() && values[i] <= value + kTolerance; ++i) {
            if (values[i] - values[i - 1] > kTolerance) ++rank;
        }
        return rank;
    }

    // The screen's (or the dialog's) own nodes in rows from the top, each row from the left, as
    // a sighted player reads them; a grid's cells follow it in their own order.
    std::vector<SemanticsNode> inReadingOrder() {
        std::vector<SemanticsNode> ordered;
        std::vector<const SemanticsNode*> own;
        for (const SemanticsNode& node : nodes_) {
            if (node.role == SemanticsRole::Dialog) ordered.push_back(node);
            if (node.role != SemanticsRole::Dialog && node.parent == container_)
                own.push_back(&node);
        }
        auto band = [](const SemanticsNode* node) {
            return std::lround((node->top + node->height / 2.0) / kRowBand);
        };
        std::stable_sort(own.begin(), own.end(),
                         [&](const SemanticsNode* a, const SemanticsNode* b) {
                             if (band(a) != band(b)) return band(a) < band(b);
                             return a->left < b->left;
                         });
        for (const SemanticsNode* node : own) {
            ordered.push_back(*node);
            if (node->role != SemanticsRole::Grid) continue;
            for (const SemanticsNode& cell : nodes_) {
                if (cell.role == SemanticsRole::GridCell && cell.parent == node->id)
                    ordered.push_back(cell);
            }
        }
        return ordered;
    }

    // Nodes whose centres lie this close in height (canvas units) share a row of reading.
    static constexpr double kRowBand = 48;

    // Cells whose centres lie this close (canvas units) share a row or a column.
    static constexpr float kTolerance = 40;

    engine::Scene& scene_;
    int lan_;
    engine::KeyboardFocus* focus_ = nullptr;
    engine::TapPicture taps_;
    const Element* top_ = nullptr;
    std::string container_;
    std::vector<SemanticsNode> nodes_;
    std::set<std::string> gridsSeen_;
    std::vector<CellAt> cells_;
};

}  // namespace

std::vector<SemanticsNode> readSemantics(engine::Scene& scene, int lan) {
    return Reader(scene, lan).read();
}

const char* roleName(SemanticsRole role) {
    switch (role) {
        case SemanticsRole::Grid:
            return "grid";
        case SemanticsRole::GridCell:
            return "gridcell";
        case SemanticsRole::Button:
            return "button";
        case SemanticsRole::Dialog:
            return "dialog";
        case SemanticsRole::Text:
            return "text";
    }
    return "text";
}

}  // namespace app
