/*
 * Keeps a flat, back-to-front list of laid-out nodes, rebuilt by walking the active canvas trees;
 * drawing runs through it forwards and hit tests backwards. The input phase turns wheel events and
 * fingers into calls on scroll views and pointer handlers, with a Press per finger carrying its
 * target from going down to lifting. Steps that may move something set `dirty_`, and the next hit
 * test then lays out again before it reads the list, while Render lays out in any case. Fonts are
 * loaded on first request.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiPainter.h"

namespace kestrova {

namespace {

// Takes the corners in either order: a negative scale mirrors a rect, so its mapped minimum can
// lie right of or above its maximum. Corners (50, 10) and (20, 40) give x 20, y 10, width 30,
// height 30.
UiRect Normalised(Vec2 a, Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

template <class T>
T* IfEnabled(T* component) {
    return component && component->Enabled() ? component : nullptr;
}

template <class T>
T* EnabledComponent(const GameObject& object) {
    return IfEnabled(object.GetComponent<T>());
}

// `c` as a pointer handler that takes events now, or null.
PointerHandler* LiveHandler(Component& c) {
    // PointerHandler is a separate base beside Component, so getting from one to the other takes a
    // dynamic_cast.
    auto* h = dynamic_cast<PointerHandler*>(&c);
    return h && c.IsActiveAndEnabled() && !c.IsBeingDestroyed() ? h : nullptr;
}

// What the layout needs of a node, from one look at each of its components: the walk visits
// every node every frame, and most of a node's components are of the final kinds told apart by
// type, which are none of the kinds below that need a cast.
struct NodeParts {
    // The first of each kind, as GetComponent finds it, enabled or not.
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    ScrollView* scroll = nullptr;
    RectMask* mask = nullptr;
    LayoutGroup* layout = nullptr;
    // Unlike the pointers above, these three flags sum up all the remaining components of the
    // object, not just the first of a kind.
    bool raycastGraphic = false;
    bool handler = false;
    bool selectable = false;
};

// True whenever `c` is a T, even if an earlier one already fills `first`: the caller then knows
// the type and need not try further casts.
template <class T>
bool TakeFirst(Component& c, T*& first) {
    T* t = GameObject::CastTo<T>(&c);
    if (t && !first) {
        first = t;
    }
    return t != nullptr;
}

NodeParts PartsOf(const GameObject& object, ComponentKinds& kindsOfType) {
    NodeParts parts;
    for (const auto& owned : object.Components()) {
        Component& c = *owned;
        if (c.IsBeingDestroyed()) {
            continue;
        }
        // The chain stops at the first kind that matches. What falls through is looked up by type
        // in `kindsOfType`, which spares a dynamic_cast per component and frame.
        if (GameObject::CastTo<Transform>(&c) || TakeFirst(c, parts.rect) || TakeFirst(c, parts.canvas) ||
            TakeFirst(c, parts.group) || TakeFirst(c, parts.scroll) || TakeFirst(c, parts.mask) ||
            TakeFirst(c, parts.layout)) {
            continue;
        }
        const ComponentKinds::Kinds& kinds = kindsOfType.Of(c);
        if (kinds.graphic) {
            auto& graphic = static_cast<Graphic&>(c);
            parts.raycastGraphic = parts.raycastGraphic || (graphic.Enabled() && graphic.raycastTarget);
        }
        parts.handler = parts.handler || (kinds.handler && c.IsActiveAndEnabled());
        parts.selectable = parts.selectable || kinds.selectable;
    }
    return parts;
}

bool HasHandler(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (LiveHandler(*c)) {
            return true;
        }
    }
    return false;
}

// The nearest enabled scroll view on `object` or above it whose axis `moved` exceeds the
// threshold along.
ScrollView* ScrollViewMovedBy(GameObject* object, Vec2 moved) {
    // A view that was not moved far enough along its own axis is passed over and the search goes
    // on upwards, so of two nested views with different axes the one that fits the movement is
    // found.
    for (GameObject* at = object; at;) {
        for (ScrollView* view : at->GetComponents<ScrollView>()) {
            if (view->Enabled() && std::abs(view->AlongAxis(moved)) > ScrollView::kDragThreshold) {
                return view;
            }
        }
        Transform* parent = at->GetTransform().Parent();
        at = parent ? &parent->Owner() : nullptr;
    }
    return nullptr;
}

// A rect with an area that shares none of it with the clip rect (an empty rect may still hold a
// text that overflows it, so it is drawn and left to the clipping).
bool OutsideClip(const UiRect& rect, const UiRect& clip) {
    // Intersect never gives a negative size, so rects that merely touch count as outside: a clip
    // from x 0 to 100 and a rect starting at x 100 share a width of 0.
    UiRect in = clip.Intersect(rect);
    return rect.width > 0 && rect.height > 0 && (in.width <= 0 || in.height <= 0);
}

// Unlike ScrollViewMovedBy this asks for no movement, which suits the wheel and the moment a
// finger goes down.
ScrollView* ScrollViewAround(GameObject* object) {
    for (GameObject* at = object; at;) {
        if (ScrollView* view = EnabledComponent<ScrollView>(*at)) {
            return view;
        }
        Transform* parent = at->GetTransform().Parent();
        at = parent ? &parent->Owner() : nullptr;
    }
    return nullptr;
}

}  // namespace

UiSystem::UiSystem(Engine& engine, TouchInput& input, std::filesystem::path fontDir)
    : engine_(engine), input_(input), fontDir_(std::move(fontDir)) {
    if (!engine_.Assets().HasLoader(Sprite::kAssetKind)) {
        // The lambda holds its own copy of the path, so the loader does not depend on the
        // configuration object later on.
        std::string contentDir = engine_.Config().contentDir.string();
        engine_.Assets().RegisterLoader(
            Sprite::kAssetKind, [contentDir](std::string_view name, std::string& error) {
                return std::unique_ptr<Asset>(Sprite::Load(name, contentDir, error));
            });
    }
    // Canvases that woke before this module existed would otherwise never be seen.
    for (Scene* scene : engine_.Scenes().LiveScenes()) {
        for (const auto& object : scene->Objects()) {
            for (Canvas* canvas : object->GetComponents<Canvas>()) {
                if (canvas->IsActiveAndEnabled()) {
                    AddCanvas(*canvas);
                }
            }
        }
    }
}

// Defined here because the header only forward-declares Font and FontAtlas, and destroying the
// unique_ptrs in the font slots needs the complete types.
UiSystem::~UiSystem() = default;

void UiSystem::AddCanvas(Canvas& canvas) {
    // A canvas added twice is kept once; a second entry would lay out and draw its tree twice.
    if (std::find(canvases_.begin(), canvases_.end(), Ref<Canvas>(canvas)) == canvases_.end()) {
        canvases_.emplace_back(canvas);
    }
    dirty_ = true;
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    // Entries whose canvas is already gone are dropped along the way.
    std::erase_if(canvases_, [&canvas](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
    dirty_ = true;
}

void UiSystem::SetOpenDropdown(Dropdown* dropdown) {
    Dropdown* previous = openDropdown_.Get();
    // Stored before the previous list is hidden, so anything that runs inside Hide already sees
    // the new value. Null just closes the open list, and setting the same drop-down again hides
    // nothing.
    openDropdown_ = dropdown;
    if (previous && previous != dropdown) {
        previous->Hide();
    }
}

Dropdown* UiSystem::OpenDropdown() const {
    Dropdown* d = openDropdown_.Get();
    return d && d->IsExpanded() && d->IsActiveAndEnabled() ? d : nullptr;
}

void UiSystem::RefreshLayout() {
    // Each rect reached below is given this number; one that is not reached keeps an older number,
    // which is how IsShown tells them apart.
    ++pass_;
    nodes_.clear();
    // Must come before the loop, which dereferences each entry.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> order;
    for (const Ref<Canvas>& ref : canvases_) {
        if (ref->IsActiveAndEnabled()) {
            order.push_back(ref.Get());
        }
    }
    // Stable, so canvases with the same sort order stay in the order they were added. Later ones
    // are drawn on top and hit first.
    std::stable_sort(order.begin(), order.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    const Screen& screen = engine_.GetScreen();
    for (Canvas* canvas : order) {
        // Layout works in canvas units and the mapping leads back to pixels: a 1920 x 1080 screen
        // at scale 2 gives a root of 960 x 540 units, each mapped to 2 pixels.
        float scale = canvas->Scale(screen);
        UiRect root{0, 0, static_cast<float>(screen.Width()) / scale,
                    static_cast<float>(screen.Height()) / scale};
        Inherited start{{{0, 0}, {scale, scale}}, 1, true, true, false, {}};
        Walk(canvas->Owner(), root, start, true);
    }
    dirty_ = false;
}

// Adds the parent before its children and siblings in order, which makes `nodes_` back to front.
// An inactive object ends the walk for its whole subtree. `from` is what the ancestors hand down;
// changes are made to a copy, so siblings do not affect each other.
void UiSystem::Walk(GameObject& object, const UiRect& parentLocal, const Inherited& from, bool isRoot) {
    if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) {
        return;
    }
    const NodeParts parts = PartsOf(object, kinds_);
    if (!isRoot && IfEnabled(parts.canvas)) {
        return;  // a nested canvas is a root of its own
    }
    RectTransform* rect = parts.rect;
    // An object without a RectTransform gets no node but passes its parent's rect on, so its
    // children are placed as if directly under that parent.
    UiRect local = isRoot || !rect ? parentLocal : rect->Place(parentLocal);
    Inherited here = from;
    Vec3 scale = object.GetTransform().LocalScale();
    if (!isRoot && rect && (scale.x != 1 || scale.y != 1)) {
        // Scaling about the pivot: p' = pivot + (p - pivot) * s, then the parent's mapping.
        Vec2 pivot{local.x + local.width * rect->pivot.x, local.y + local.height * rect->pivot.y};
        // Keeps the pivot where it was on screen. With a parent mapping of offset 0 and scale 2, a
        // pivot at x 100 and a scale of 0.5, the offset becomes 100 and the scale 1: the pivot
        // still maps to 200, while x 0 moves from 0 to 100.
        here.map.offset = from.map.Apply({pivot.x * (1 - scale.x), pivot.y * (1 - scale.y)});
        here.map.scale = {from.map.scale.x * scale.x, from.map.scale.y * scale.y};
    }
    if (CanvasGroup* group = IfEnabled(parts.group)) {
        // Groups combine downwards: alpha 0.5 inside alpha 0.5 gives 0.25, and an inner group
        // cannot turn interaction or raycasts back on once an outer one has turned them off.
        here.alpha *= group->alpha;
        here.interactable = here.interactable && group->interactable;
        here.blocks = here.blocks && group->blocksRaycasts;
    }
    UiRect screenRect = Normalised(here.map.Apply(local.Min()), here.map.Apply(local.Max()));
    ScrollView* scroll = IfEnabled(parts.scroll);
    if (rect) {
        // Comes before RefreshTints, so the tints are refreshed with this pass's result already
        // handed to the rect.
        rect->SetLayoutResult(local, screenRect, std::abs(here.map.scale.y), here.alpha, here.interactable,
                              pass_);
        bool hittable = here.blocks && (parts.raycastGraphic || parts.handler || scroll);
        // Takes the clip of the ancestors, before this object's own mask is added below: a mask
        // clips its children, not itself.
        nodes_.push_back({&object, rect, hittable, here.clip, here.clipRect});
        if (parts.selectable) {
            RefreshTints(object);
        }
    }
    if (scroll && rect) {
        // This and Arrange below run before the children are walked, so whatever they change in
        // the children's placement counts in this same pass.
        scroll->Layout(local);
    }
    if (scroll || IfEnabled(parts.mask)) {
        // Nested masks narrow each other, so a child shows only where all the masks above it
        // overlap.
        here.clipRect = here.clip ? here.clipRect.Intersect(screenRect) : screenRect;
        here.clip = true;
    }
    if (LayoutGroup* layout = IfEnabled(parts.layout)) {
        layout->Arrange();
    }
    for (Transform* child : object.GetTransform().Children()) {
        Walk(child->Owner(), local, here, false);
    }
}

void UiSystem::RefreshTints(const GameObject& object) {
    for (const auto& owned : object.Components()) {
        if (!owned->IsBeingDestroyed() && kinds_.Of(*owned).selectable) {
            static_cast<Selectable&>(*owned).RefreshTint();
        }
    }
}

void UiSystem::LayoutIfDirty() {
    if (dirty_) {
        RefreshLayout();
    }
}

bool UiSystem::IsShown(const RectTransform& rect) const {
    // The pass number alone is not enough, since the object may have been deactivated after the
    // last layout.
    return rect.LayoutPass() == pass_ && rect.Owner().ActiveInHierarchy();
}

GameObject* UiSystem::HitTest(Vec2 point) {
    LayoutIfDirty();
    // From the last node to the first, as the last is drawn on top. A point must lie inside both
    // the rect and the clip, so the part of a control scrolled out of its viewport takes no
    // finger.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (it->hittable && it->rect->ScreenRect().Contains(point) &&
            (!it->clip || it->clipRect.Contains(point))) {
            return it->object;
        }
    }
    return nullptr;
}

// Collected anew for each kind of event, so a handler disabled between a press and its lift is not
// called for the lift.
std::vector<PointerHandler*> UiSystem::HandlersOf(GameObject& object) const {
    std::vector<PointerHandler*> out;
    for (const auto& c : object.Components()) {
        if (PointerHandler* h = LiveHandler(*c)) {
            out.push_back(h);
        }
    }
    return out;
}

GameObject* UiSystem::HandlerOwner(GameObject* hit) const {
    // Lets a graphic pass the finger to the control it belongs to: a hit on a label inside a
    // button goes to the button when the label has no handler.
    for (GameObject* at = hit; at;) {
        if (HasHandler(*at)) {
            return at;
        }
        Transform* parent = at->GetTransform().Parent();
        at = parent ? &parent->Owner() : nullptr;
    }
    return nullptr;
}

GameObject* UiSystem::HandlerAt(Vec2 point) {
    return HandlerOwner(HitTest(point));
}

void UiSystem::Input() {
    // Comes first, as the fingers and wheel events read below are those of this frame.
    input_.ProcessFrame();
    // A frame without a finger, a wheel or a press to release routes nothing, so its layout waits
    // for the next reader (drawing, a hit test): most frames of play touch no control.
    if (input_.AllFingers().empty() && input_.WheelEvents().empty() && presses_.empty()) {
        // The layout skipped here is still owed, so the next reader has to do it.
        dirty_ = true;
        return;
    }
    RefreshLayout();
    // Copied: handlers may not change the fingers, but the list must not move under us.
    RouteWheel();
    std::vector<Finger> fingers = input_.AllFingers();
    for (const Finger& f : fingers) {
        // The three steps are not exclusive: a tap that goes down and lifts within one frame
        // passes through all of them in this order. A lifting finger gets its last movement before
        // its release.
        if (f.wentDown) {
            FingerDown(f.id, f.position);
        }
        if (f.held || f.wentUp) {
            FingerHeld(f.id, f.position, f.delta);
        }
        if (f.wentUp) {
            FingerUp(f.id, f.position);
        }
    }
    // Fingers that vanished without a lift (a host that lost them) release their controls.
    std::erase_if(presses_, [&fingers](const Press& p) {
        return std::none_of(fingers.begin(), fingers.end(),
                            [&p](const Finger& f) { return f.id == p.finger; });
    });
}

void UiSystem::FingerDown(int finger, Vec2 position) {
    // Keeps at most one press per finger, which the lookups by finger id rely on.
    std::erase_if(presses_, [finger](const Press& p) { return p.finger == finger; });
    if (Dropdown* open = OpenDropdown()) {
        // An open list takes the whole screen: an option chooses, anything else closes it.
        int option = open->OptionAt(position);
        open->Hide();
        if (option >= 0) {
            open->SetValue(option);
        }
        // A press without target or hit swallows the rest of this touch, so dragging or lifting it
        // reaches no control under the closed list.
        presses_.push_back({finger, nullptr, position, nullptr, nullptr});
        dirty_ = true;
        return;
    }
    GameObject* hit = HitTest(position);
    GameObject* target = HandlerOwner(hit);
    // Over a scroll view without any handler the press is still recorded, since it may turn into a
    // scroll.
    if (!target && !ScrollViewAround(hit)) {
        return;
    }
    presses_.push_back({finger, target, position, hit, nullptr});
    if (!target) {
        return;
    }
    PointerEvent event{finger, position, {}, position};
    for (PointerHandler* h : HandlersOf(*target)) {
        h->OnPointerDown(event);
    }
    dirty_ = true;
}

bool UiSystem::TakeOverForScroll(Press& press, Vec2 position) {
    ScrollView* view = ScrollViewMovedBy(press.hit.Get(), position - press.pressPosition);
    if (!view) {
        return false;
    }
    press.scrolling = view;
    if (GameObject* target = press.target.Get()) {
        PointerEvent event{press.finger, position, {}, press.pressPosition};
        for (PointerHandler* h : HandlersOf(*target)) {
            // The control gets its release but no click: the target is cleared below, and FingerUp
            // stops at a press without one.
            h->OnPointerUp(event);
        }
    }
    press.target = nullptr;
    // The way to the threshold counts too, so the list stays under the finger.
    auto* rect = view->Owner().GetComponent<RectTransform>();
    view->Drag(position - press.pressPosition, rect ? rect->CanvasScale() : 1);
    dirty_ = true;
    return true;
}

void UiSystem::FingerHeld(int finger, Vec2 position, Vec2 delta) {
    for (Press& press : presses_) {
        if (press.finger != finger) {
            continue;
        }
        if (ScrollView* view = press.scrolling.Get()) {
            auto* rect = view->Owner().GetComponent<RectTransform>();
            view->Drag(delta, rect ? rect->CanvasScale() : 1);
            dirty_ = true;
            return;
        }
        // Measured from where the finger went down, not from the last frame, so a slow drag of a
        // few pixels per frame still reaches the threshold in the end.
        if (!press.scrolling && press.hit && TakeOverForScroll(press, position)) {
            return;
        }
        GameObject* target = press.target.Get();
        if (!target) {
            return;
        }
        PointerEvent event{finger, position, delta, press.pressPosition};
        for (PointerHandler* h : HandlersOf(*target)) {
            h->OnDrag(event);
        }
        return;
    }
}

void UiSystem::FingerUp(int finger, Vec2 position) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [finger](const Press& p) { return p.finger == finger; });
    if (it == presses_.end()) {
        return;
    }
    // Copied out and erased before any handler runs, so the handlers are called with this press
    // already gone from the list.
    Press press = *it;
    presses_.erase(it);
    GameObject* target = press.target.Get();
    if (!target) {
        return;
    }
    PointerEvent event{finger, position, {}, press.pressPosition};
    for (PointerHandler* h : HandlersOf(*target)) {
        h->OnPointerUp(event);
    }
    // Makes HandlerAt below lay out again, so that the click is judged by where things are after
    // the release handlers have run.
    dirty_ = true;
    // A click needs the finger to lift over the same control it went down on; sliding off before
    // lifting cancels it.
    if (HandlerAt(position) == target) {
        for (PointerHandler* h : HandlersOf(*target)) {
            h->OnPointerClick(event);
        }
    }
    // Needed again: the hit test above laid out and cleared the flag, and the click handlers may
    // have moved things since.
    dirty_ = true;
}

void UiSystem::RouteWheel() {
    for (const WheelEvent& wheel : input_.WheelEvents()) {
        if (ScrollView* view = ScrollViewAround(HitTest(wheel.position))) {
            view->Wheel(wheel.notches);
            // A further wheel event in this frame is then tested against the scrolled content.
            dirty_ = true;
        }
    }
}

void UiSystem::Render() {
    // Not LayoutIfDirty: game code may have moved or changed objects since the input phase without
    // setting the flag.
    RefreshLayout();
    drawList_.Clear();
    UiPainter painter(drawList_);
    for (const Node& node : nodes_) {
        if (node.clip && OutsideClip(node.rect->ScreenRect(), node.clipRect)) {
            continue;  // scrolled out of its viewport
        }
        painter.SetClip(node.clip, node.clipRect);
        for (Graphic* g : node.object->GetComponents<Graphic>()) {
            if (g->Enabled()) {
                g->Draw(painter, *node.rect, node.rect->GroupAlpha(), *this);
            }
        }
    }
    // The open list is drawn last and unclipped, so it lies over everything and may reach beyond a
    // mask around its control.
    painter.SetClip(false);
    if (Dropdown* open = OpenDropdown()) {
        open->DrawList(painter, *this);
    }
}

UiSystem::FontSlot& UiSystem::Slot(bool bold) {
    FontSlot& slot = fonts_[bold ? 1 : 0];
    if (!slot.tried) {
        // Set before loading, so a missing font is tried and logged once for each weight instead
        // of every frame.
        slot.tried = true;
        std::string error;
        slot.font = Font::Load(fontDir_ / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"), error);
        if (slot.font) {
            slot.atlas = std::make_unique<FontAtlas>(*slot.font);
        } else {
            engine_.GetLog().Error("user interface: " + error + " (texts will not show)");
        }
    }
    return slot;
}

// The slot keeps ownership of the font, and of the atlas returned below; callers get a plain
// pointer and must handle null.
const Font* UiSystem::GetFont(bool bold) {
    return Slot(bold).font.get();
}

FontAtlas* UiSystem::GetAtlas(bool bold) {
    return Slot(bold).atlas.get();
}

}  // namespace kestrova
