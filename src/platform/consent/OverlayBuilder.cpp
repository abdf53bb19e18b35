/*
 * Assembles overlay screens from engine objects: a root canvas first, then boxes, labels and
 * buttons hung beneath it. Every child goes through one helper that creates the object in its
 * parent's scene and applies the placement, so whatever is built under a root lives in the same
 * scene as that root. Nothing is kept here; callers hold the returned references.
 */
#include "platform/consent/OverlayBuilder.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kestrova {

namespace {

// Taking the scene from the parent keeps both in one scene, which for overlays is the persistent
// one.
GameObject& Child(GameObject& parent, const std::string& name, const Placement& where) {
    GameObject& object = parent.GetScene().CreateObject(name, &parent.GetTransform());
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(where.anchorMin, where.anchorMax);
    rect.pivot = where.pivot;
    rect.anchoredPosition = where.position;
    rect.sizeDelta = where.size;
    return object;
}

}  // namespace

GameObject& OverlayBuilder::RootCanvas(Engine& engine, const std::string& name, int sortOrder) {
    GameObject& root = engine.Scenes().Persistent().CreateObject(name);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.referenceResolution = {1280, 720};
    // With the height matched, the canvas is 720 units tall and its width follows the screen's
    // shape: a 4:3 screen gives 960 units, not 1280, so wide content needs room to spare.
    canvas.matchWidthOrHeight = 1;
    canvas.sortOrder = sortOrder;
    return root;
}

GameObject& OverlayBuilder::Box(GameObject& parent, const std::string& name, const Placement& where,
                                Color color, bool blocks) {
    GameObject& object = Child(parent, name, where);
    auto& image = object.AddComponent<Image>();
    image.color = color;
    image.raycastTarget = blocks;
    return object;
}

Text& OverlayBuilder::Label(GameObject& parent, const std::string& name, const Placement& where,
                            const std::string& text, int fontSize, Color color, int alignment, bool bold) {
    auto& label = Child(parent, name, where).AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    // The cast is unchecked, so `alignment` must be one of 0 to 8.
    label.alignment = static_cast<decltype(label.alignment)>(alignment);
    label.bold = bold;
    // Text lets the pointer through, so a click on a button's label reaches the box behind it.
    label.raycastTarget = false;
    return label;
}

Button& OverlayBuilder::PushButton(GameObject& parent, const std::string& name, const Placement& where,
                                   const std::string& label, Color background, Color textColor, int fontSize,
                                   std::function<void()> onClick) {
    GameObject& object = Box(parent, name, where, background);
    auto& button = object.AddComponent<Button>();
    // The button keeps the callback, so whatever it captures must stay valid for as long as the
    // button can be clicked.
    button.onClick.AddListener(std::move(onClick));
    // An inset of 4 takes 8 units off each dimension: a 200 x 50 button leaves its label 192 x 42.
    Label(object, "Label", Placement::Inset({0, 0}, {1, 1}, 4), label, fontSize, textColor, 4, true);
    return button;
}

}  // namespace kestrova
