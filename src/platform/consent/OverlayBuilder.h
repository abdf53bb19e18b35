#pragma once

#include <functional>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vec2.h"

namespace kestrova {

class Button;
class Engine;
class GameObject;
class Text;

// Where a built object sits in its parent, in canvas units (see RectTransform).
struct Placement {
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    Vec2 size;

    static Placement Fill() { return {}; }
    // A fixed size at an anchor point of the parent, pivot at the same fraction of itself.
    static Placement At(Vec2 anchor, Vec2 position, Vec2 size) {
        return {anchor, anchor, anchor, position, size};
    }
    // Stretched between the anchors, inset by `inset` units on every side.
    static Placement Inset(Vec2 anchorMin, Vec2 anchorMax, float inset) {
        return {anchorMin, anchorMax, {0.5f, 0.5f}, {}, {-2 * inset, -2 * inset}};
    }
};

// Builds the screens of the advertising and consent services in code: they belong to the engine,
// not to any scene file, and live in the kept-objects scene so that a scene change never cuts an
// advert or a form short.
class OverlayBuilder {
public:
    // A root object with a canvas of its own (1280 x 720 reference, matched to the height), in the
    // kept-objects scene, above every canvas with a lower `sortOrder`.
    static GameObject& RootCanvas(Engine& engine, const std::string& name, int sortOrder);
    // A coloured rectangle; with `blocks` it takes the pointer, so nothing beneath is hit.
    static GameObject& Box(GameObject& parent, const std::string& name, const Placement& where, Color color,
                           bool blocks = true);
    // `alignment` in Text's order: 0 upper left ... 4 middle centre ... 8 lower right.
    static Text& Label(GameObject& parent, const std::string& name, const Placement& where,
                       const std::string& text, int fontSize, Color color, int alignment = 4,
                       bool bold = false);
    // A button with a centred label; `onClick` runs when it is clicked.
    static Button& PushButton(GameObject& parent, const std::string& name, const Placement& where,
                              const std::string& label, Color background, Color textColor, int fontSize,
                              std::function<void()> onClick);
};

}  // namespace kestrova
