#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"
#include "platform/render/OverlayDrawList.h"
#include "platform/ui/ComponentKinds.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiRect.h"

namespace kestrova {

class Canvas;
class Dropdown;
class Engine;
class Font;
class FontAtlas;
class GameObject;
class RectTransform;
class ScrollView;
class TouchInput;

// The retained user interface: lays out every canvas tree, routes the fingers of the frame to
// the controls under them (input phase) and fills the overlay draw list (render phase). It works
// the same without drawing: layout and hit tests need no window.
//
// Add it after TouchInput and before the renderer, so that its Render fills the list the renderer
// draws in the same frame.
class UiSystem final : public EngineModule {
public:
    static constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";

    UiSystem(Engine& engine, TouchInput& input, std::filesystem::path fontDir = kDefaultFontDir);
    ~UiSystem() override;

    void Input() override;
    void Render() override;

    // What the last Render drew, back to front; valid until the next Render.
    const OverlayDrawList& DrawList() const { return drawList_; }

    // Lays out every canvas now (the frame does it before routing fingers and before drawing;
    // control commands call it to find controls where the game has just moved them).
    void RefreshLayout();
    // Lays out unless nothing may have moved since the last layout: what reads a laid-out rect
    // between frames' layouts asks this first.
    void LayoutIfDirty();
    // Whether the last layout reached `rect` (it is under an active canvas and not hidden).
    bool IsShown(const RectTransform& rect) const;
    // The topmost object that takes the pointer at a screen point (a raycast-target graphic or a
    // control), null when the point is over no user interface.
    GameObject* HitTest(Vec2 screenPoint);
    // The object whose handlers a finger at this point would reach (the hit or its nearest
    // ancestor with handlers); null when none.
    GameObject* HandlerAt(Vec2 screenPoint);
    bool IsPointerOverUi(Vec2 screenPoint) { return HitTest(screenPoint) != nullptr; }

    // DejaVu Sans (bold or regular), loaded on first use; null (logged once) when missing.
    const Font* GetFont(bool bold);
    FontAtlas* GetAtlas(bool bold);

    // Canvas and Dropdown only.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void SetOpenDropdown(Dropdown* dropdown);
    Dropdown* OpenDropdown() const;

private:
    struct Node {
        GameObject* object;
        RectTransform* rect;
        bool hittable;
        bool clip;
        UiRect clipRect;
    };
    struct Mapping {  // local canvas units to screen pixels: offset + p * scale
        Vec2 offset;
        Vec2 scale;
        Vec2 Apply(Vec2 p) const { return {offset.x + p.x * scale.x, offset.y + p.y * scale.y}; }
    };
    struct Inherited {
        Mapping map;
        float alpha;
        bool interactable;
        bool blocks;
        bool clip;
        UiRect clipRect;
    };
    struct Press {
        int finger;
        Ref<GameObject> target;  // none: the press closed a drop-down list, or hit only a scroll view
        Vec2 pressPosition;
        Ref<GameObject> hit;        // what the finger went down on, for finding scroll views
        Ref<ScrollView> scrolling;  // the scroll view that took the finger over, once it did
    };
    struct FontSlot {
        std::unique_ptr<Font> font;
        std::unique_ptr<FontAtlas> atlas;
        bool tried = false;
    };

    void Walk(GameObject& object, const UiRect& parentLocal, const Inherited& from, bool isRoot);
    // Every selectable on the object shows the tint of its state.
    void RefreshTints(const GameObject& object);
    void FingerDown(int finger, Vec2 position);
    void FingerHeld(int finger, Vec2 position, Vec2 delta);
    void FingerUp(int finger, Vec2 position);
    // Hands a press to the nearest scroll view round what it hit once it moved far enough along
    // that view's axis: its control is released first.
    bool TakeOverForScroll(Press& press, Vec2 position);
    void RouteWheel();
    std::vector<PointerHandler*> HandlersOf(GameObject& object) const;
    GameObject* HandlerOwner(GameObject* hit) const;
    FontSlot& Slot(bool bold);

    Engine& engine_;
    TouchInput& input_;
    std::filesystem::path fontDir_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Node> nodes_;
    std::vector<Press> presses_;
    Ref<Dropdown> openDropdown_;
    OverlayDrawList drawList_;
    FontSlot fonts_[2];
    ComponentKinds kinds_;
    uint64_t pass_ = 0;
    bool dirty_ = true;
};

}  // namespace kestrova
