#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/ui/Shape.h"
#include "engine/ui/TextLayout.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Template;
class Text;
class Toggle;
class Transform;
}  // namespace engine

namespace game {

class UIDotsPager;
class UIPager;

/// The one look of the game's interface: candy colours, rounded cards, buttons that press
/// down, badges and switches. Panels are built from these so they stay consistent.
class UIStyle {
public:
    struct Palette {
        engine::Color ink{0.36f, 0.22f, 0.42f, 1};  // text on light surfaces
        engine::Color card{1, 1, 1, 1};
        engine::Color cardEdge{1.0f, 0.84f, 0.92f, 1};
        engine::Color well{0.98f, 0.95f, 1.0f, 1};  // inset areas on cards
        engine::Color pink{1.0f, 0.40f, 0.66f, 1};
        engine::Color green{0.36f, 0.84f, 0.40f, 1};
        engine::Color blue{0.29f, 0.70f, 1.0f, 1};
        engine::Color yellow{1.0f, 0.78f, 0.22f, 1};
        engine::Color purple{0.66f, 0.48f, 1.0f, 1};
        engine::Color gold{1.0f, 0.80f, 0.24f, 1};
        engine::Color goldEdge{0.89f, 0.56f, 0.06f, 1};
        engine::Color diamond{0.36f, 0.86f, 1.0f, 1};
        engine::Color diamondEdge{0.12f, 0.55f, 0.86f, 1};
        engine::Color starEmpty{0.90f, 0.85f, 0.93f, 1};
        engine::Color switchOff{0.85f, 0.80f, 0.89f, 1};
        engine::Color overlay{0.10f, 0.04f, 0.16f, 0.62f};
    };
    static const Palette& colors();

    /// A darker shade of a colour (for edges and the pressed side of buttons).
    static engine::Color Darker(const engine::Color& c, float amount = 0.25f);
    /// A lighter shade of a colour (for the top of gradients).
    static engine::Color Lighter(const engine::Color& c, float amount = 0.3f);

    /// A root canvas with a sorting order.
    /// A root canvas; with `shrinkToFit` the whole 1080x1920 layout stays on screen (panels).
    static engine::RectTransform* Canvas(const std::string& name, int sortingOrder, bool shrinkToFit = false);
    /// An empty interface object at `pos` (from the anchor) with a size, anchored at `anchor`.
    static engine::RectTransform* Rect(engine::Transform* parent, const std::string& name, glm::vec2 pos,
                                       glm::vec2 size, glm::vec2 anchor = glm::vec2(0.5f));
    /// An interface object filling its parent.
    static engine::RectTransform* Fill(engine::Transform* parent, const std::string& name);
    /// An image of a shape (plain rectangle when `shape` is a Texture kind).
    static engine::Image* ShapeImage(engine::Transform* parent, const std::string& name,
                                     const engine::Shape& shape, const engine::Color& color, glm::vec2 pos,
                                     glm::vec2 size);
    /// The part of a bar that fills from the left, inside `well` and `inset` smaller on each side;
    /// it starts empty and lets pointer rays through.
    static engine::Image* HorizontalFill(engine::Image* well, const std::string& name,
                                         const engine::Shape& shape, const engine::Color& color,
                                         float inset = 0);
    /// A soft shadow under something of `size` at `pos`.
    static engine::Image* Shadow(engine::Transform* parent, glm::vec2 pos, glm::vec2 size, float radius,
                                 float softness = 18.0f, float alpha = 0.28f);
    /// A text, bold by default, centred in its rectangle.
    static engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text,
                               float size, const engine::Color& color, glm::vec2 pos, glm::vec2 rectSize,
                               bool bold = true, engine::TextAnchor align = engine::TextAnchor::MiddleCenter);

    /// The full-screen dimming overlay behind panels (its object starts inactive).
    static engine::CanvasGroup* Overlay(engine::Transform* parent);
    /// A full-screen panel with a centred card of `cardSize`; the root is named `title` and has
    /// the "visible" animator. Content goes under the returned card's "Body".
    struct PanelParts {
        engine::GameObject* root = nullptr;
        engine::Animator* animator = nullptr;
        engine::RectTransform* card = nullptr;
        engine::RectTransform* body = nullptr;
        engine::Text* caption = nullptr;
        engine::Button* close = nullptr;
    };
    static PanelParts Panel(engine::Transform* parent, const std::string& title, const std::string& caption,
                            glm::vec2 cardSize, const engine::Color& ribbon);

    /// A candy-coloured button whose face presses down onto its darker base.
    static engine::Button* Button(engine::Transform* parent, const std::string& name,
                                  const std::string& label, const engine::Color& color, glm::vec2 pos,
                                  glm::vec2 size, float fontSize = 64);
    /// A round button with an icon shape (cross, arrow, check...).
    static engine::Button* IconButton(engine::Transform* parent, const std::string& name,
                                      engine::ShapeKind icon, const engine::Color& color, glm::vec2 pos,
                                      float diameter, float iconAngle = 0);
    /// An on/off switch with a sliding knob.
    static engine::Toggle* Switch(engine::Transform* parent, const std::string& name, bool on, glm::vec2 pos);
    /// A star, gold when `filled`.
    static engine::Image* Star(engine::Transform* parent, const std::string& name, bool filled, glm::vec2 pos,
                               float size);
    /// A coin or diamond counter: an icon on a pill with the amount.
    static engine::Text* Counter(engine::Transform* parent, const std::string& name, engine::ShapeKind icon,
                                 const std::string& amount, glm::vec2 pos, glm::vec2 size);
    /// A coin or a diamond icon.
    static engine::Image* CurrencyIcon(engine::Transform* parent, engine::ShapeKind icon, glm::vec2 pos,
                                       float size);
    /// A pager: the item name between two arrows (reverse wiring, so each arrow steps its way).
    static UIPager* Pager(engine::Transform* parent, const std::string& name, glm::vec2 pos, float width);
    /// A dots pager (dots are made by Setup).
    static UIDotsPager* Dots(engine::Transform* parent, const std::string& name, glm::vec2 pos);
    /// The template of one dot.
    static const engine::Template* DotTemplate();
};

}  // namespace game
