/*
 * Owns a set of objects, takes their components through Awake, OnEnable, Start, the update
 * callbacks and OnDestroy, and looks objects up by name, path, tag or id. Enabling a component
 * queues it for RunStarts, and the update walks call it only once started. Removal has two steps:
 * MarkForRemoval queues, and ApplyRemovals later runs the callbacks and frees. Objects store their
 * slot in objects_ and in their tag list, so code that shifts entries there must renumber them. A
 * Kind::kTemplates scene never goes live and stays out of the tag index and Find.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Engine.h"

namespace kestrova {

namespace {
const std::vector<GameObject*> kNoObjects;

// Parents come before their children, and inactive objects are included, so callers filter for
// themselves.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.GetTransform().Children()) {
        CollectSubtree(child->Owner(), out);
    }
}
}  // namespace

Scene::Scene(Engine& engine, Kind kind, std::string name, int buildIndex)
    : engine_(&engine), kind_(kind), name_(std::move(name)), buildIndex_(buildIndex) {}

// Unload runs the callbacks while the lists are whole; the lists are then cleared before the
// objects, so they never hold a freed component.
Scene::~Scene() {
    Unload();
    updateList_.clear();
    lateUpdateList_.clear();
    fixedUpdateList_.clear();
    objects_.clear();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto object =
        std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), engine_->NextObjectId()));
    GameObject& ref = *object;
    // Keeps objects_[sceneIndex_] pointing at this object, which lets DestroySubtrees find its
    // slot without a search.
    ref.sceneIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    IndexTag(ref);
    if (parent) {
        ref.GetTransform().SetParent(parent, false);
    }
    return ref;
}

void Scene::Unload() {
    if (live_) {
        for (GameObject* root : Roots()) {
            MarkForRemoval(*root);
        }
        // live_ must still be true here, since OnDisable and OnDestroy run only in a live scene.
        ApplyRemovals();
    }
    live_ = false;
}

void Scene::Activate() {
    if (live_ || kind_ == Kind::kTemplates) {
        return;
    }
    live_ = true;
    // Awake may move objects to another scene or add new ones (which wake as they come), so walk
    // a snapshot by handle.
    std::vector<Ref<GameObject>> snapshot;
    for (auto& object : objects_) {
        snapshot.emplace_back(*object);
    }
    for (Ref<GameObject>& ref : snapshot) {
        GameObject* object = ref.Get();
        if (!object || !object->ActiveInHierarchy()) {
            continue;
        }
        // The size is read anew each time because an Awake may add components, and GetScene is
        // asked again because it may move the object.
        for (size_t c = 0; c < object->Components().size(); ++c) {
            object->GetScene().WakeComponent(*object->Components()[c]);
        }
    }
}

// Reaches components that OnComponentAttached left asleep because the engine was building; those
// already awake are not woken twice.
void Scene::WakeSubtree(GameObject& root) {
    if (!live_) {
        return;
    }
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* object : subtree) {
        if (!object->ActiveInHierarchy()) {
            continue;
        }
        for (size_t c = 0; c < object->Components().size(); ++c) {
            WakeComponent(*object->Components()[c]);
        }
    }
}

void Scene::OnComponentAttached(Component& component) {
    uint8_t bits = component.Callbacks();
    if (bits & kCallsUpdate) {
        updateList_.push_back(&component);
    }
    if (bits & kCallsLateUpdate) {
        lateUpdateList_.push_back(&component);
    }
    if (bits & kCallsFixedUpdate) {
        fixedUpdateList_.push_back(&component);
    }
    if (live_ && component.Owner().ActiveInHierarchy() && !engine_->IsBuilding()) {
        WakeComponent(component);
    }
}

void Scene::WakeComponent(Component& component) {
    if (component.destroyPending_) {
        return;
    }
    // The flag goes up before the call, so an Awake that leads back here does not run twice. Awake
    // may also disable or hide the component, hence the test after it.
    if (!component.awoken_) {
        component.awoken_ = true;
        component.Awake();
    }
    if (component.enabled_ && component.Owner().ActiveInHierarchy()) {
        EnableComponent(component);
    }
}

// enableApplied_ pairs OnEnable with OnDisable: each runs only on a real change, however often it
// is asked for.
void Scene::EnableComponent(Component& component) {
    if (component.enableApplied_) {
        return;
    }
    component.enableApplied_ = true;
    component.OnEnable();
    if (!component.started_) {
        // OnEnable may have moved the object, so its scene is looked up again. A component can end
        // up queued twice; started_ makes RunStarts skip the second entry.
        component.Owner().GetScene().pendingStart_.emplace_back(component);
    }
}

void Scene::DisableComponent(Component& component) {
    if (!component.enableApplied_) {
        return;
    }
    component.enableApplied_ = false;
    component.OnDisable();
}

void Scene::OnActiveChanged(GameObject& object) {
    // The tag index follows even in a scene that is not live or is being built; only the callbacks
    // are held back.
    if (object.ActiveInHierarchy()) {
        IndexTag(object);
        // The remembered object may stand later in objects_ than the one just shown, and Find must
        // give the first active match, so the memory is dropped.
        ForgetFoundName(object);
    } else {
        UnindexTag(object, object.Tag());
    }
    if (!live_ || engine_->IsBuilding()) {
        return;
    }
    if (object.ActiveInHierarchy()) {
        for (size_t c = 0; c < object.Components().size(); ++c) {
            WakeComponent(*object.Components()[c]);
        }
        return;
    }
    for (auto& component : object.Components()) {
        DisableComponent(*component);
    }
    engine_->Routines().StopAllOn(object);
}

void Scene::OnTagChanged(GameObject& object, const std::string& oldTag) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    // The object already carries its new tag, so the old one is needed to find the list that holds
    // its slot.
    UnindexTag(object, oldTag);
    IndexTag(object);
}

void Scene::ForgetFoundName(const GameObject& object) {
    foundByName_.erase(object.Name());
}

void Scene::IndexTag(GameObject& object) {
    if (kind_ == Kind::kTemplates || !object.ActiveInHierarchy() || object.tagIndexed_) {
        return;
    }
    TagList& list = tagIndex_[object.Tag()];
    object.tagSlot_ = list.objects.size();
    list.objects.push_back(&object);
    object.tagIndexed_ = true;
}

void Scene::UnindexTag(GameObject& object, const std::string& tag) {
    if (!object.tagIndexed_) {
        return;
    }
    object.tagIndexed_ = false;
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end()) {
        return;
    }
    TagList& list = it->second;
    // Blanking keeps the other objects' slots valid. Packing waits: with 40 slots, 20 holes are
    // tolerated and the 21st triggers CloseUp, as 42 exceeds 40.
    list.objects[object.tagSlot_] = nullptr;
    ++list.holes;
    if (list.holes == list.objects.size()) {
        tagIndex_.erase(it);
    } else if (list.holes > 16 && list.holes * 2 > list.objects.size()) {
        CloseUp(list);  // a list nobody reads stays in proportion to its objects
    }
}

void Scene::CloseUp(TagList& list) const {
    if (list.holes == 0) {
        return;
    }
    std::erase(list.objects, nullptr);
    // Packing keeps the order but shifts positions, so the remaining objects are told their new
    // slots.
    for (size_t i = 0; i < list.objects.size(); ++i) {
        list.objects[i]->tagSlot_ = i;
    }
    list.holes = 0;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    if (kind_ == Kind::kTemplates || nameOrPath.empty()) {
        return nullptr;
    }
    size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        if (GameObject* found = FoundByName(nameOrPath)) {
            return found;
        }
        for (auto& object : objects_) {
            if (object->ActiveInHierarchy() && object->Name() == nameOrPath) {
                foundByName_.insert_or_assign(std::string(nameOrPath), Ref<GameObject>(*object));
                return object.get();
            }
        }
        return nullptr;
    }
    std::string_view rootName = nameOrPath.substr(0, slash);
    for (auto& object : objects_) {
        if (object->GetTransform().Parent() || object->Name() != rootName) {
            continue;
        }
        // For "A/B/C", a root named A is asked for "B/C". Roots can share a name, so one without
        // an active match does not end the search.
        Transform* found = object->GetTransform().Find(nameOrPath.substr(slash + 1));
        if (found && found->Owner().ActiveInHierarchy()) {
            return &found->Owner();
        }
    }
    return nullptr;
}

GameObject* Scene::FoundByName(std::string_view name) const {
    auto it = foundByName_.find(name);
    if (it == foundByName_.end()) {
        return nullptr;
    }
    GameObject* found = it->second.Get();
    // The handle covers destruction; the other tests cover an object that has since moved, been
    // hidden or been renamed.
    if (found && &found->GetScene() == this && found->ActiveInHierarchy() && found->Name() == name) {
        return found;
    }
    foundByName_.erase(it);
    return nullptr;
}

// Gives the object indexed longest, which need not be the first in the scene: hiding and showing
// an object puts it at the back.
GameObject* Scene::FindWithTag(std::string_view tag) const {
    const auto& list = FindAllWithTag(tag);
    return list.empty() ? nullptr : list.front();
}

const std::vector<GameObject*>& Scene::FindAllWithTag(std::string_view tag) const {
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end()) {
        return kNoObjects;
    }
    // Closed first so that callers see no null. They get the index's own list, in which hiding,
    // retagging or removing an object can blank an entry, or erase the list altogether.
    CloseUp(it->second);
    return it->second.objects;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    for (auto& object : objects_) {
        if (!object->GetTransform().Parent()) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

GameObject* Scene::FindById(int id) const {
    for (auto& object : objects_) {
        if (object->Id() == id) {
            return object.get();
        }
    }
    return nullptr;
}

void Scene::RunStarts() {
    std::vector<Ref<Component>> pending;
    // After the swap, components enabled by a Start land in the emptied pendingStart_ and wait for
    // the next call.
    pending.swap(pendingStart_);
    for (Ref<Component>& ref : pending) {
        Component* c = ref.Get();
        // One left out (hidden, disabled) is queued again when it is next enabled.
        if (!c || c->started_ || c->destroyPending_ || !c->enableApplied_) {
            continue;
        }
        c->started_ = true;
        c->Start();
    }
}

namespace {
template <class Fn>
void Walk(const std::vector<Component*>& list, Fn fn) {
    // Components added during the walk are appended; they are visited from the next frame on.
    // Entries of components that left the scene mid-walk are blank until the end of the frame.
    // A crowd's components lie apart in memory and each callback is long: asking for the next ones
    // (the component two ahead, the object of the one ahead) lets their loads overlap this one.
    size_t count = list.size();
    // Indexed because a callback that adds a component may reallocate the list. The list must not
    // shrink meanwhile, so CompactLists, and with it ApplyRemovals, has to stay out of a walk.
    for (size_t i = 0; i < count; ++i) {
        if (i + 2 < count && list[i + 2]) {
            __builtin_prefetch(list[i + 2]);
        }
        if (i + 1 < count && list[i + 1]) {
            list[i + 1]->Owner().PrefetchActive();
        }
        Component* c = list[i];
        if (c && c->HasStarted() && c->Enabled() && c->Owner().ActiveInHierarchy()) {
            fn(*c);
        }
    }
}
}  // namespace

void Scene::RunFixedUpdate() {
    Walk(fixedUpdateList_, [](Component& c) { c.FixedUpdate(); });
}

void Scene::RunUpdate() {
    Walk(updateList_, [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdate() {
    Walk(lateUpdateList_, [](Component& c) { c.LateUpdate(); });
}

// Only queues: the object stays alive until ApplyRemovals. The flag keeps a second request from
// queuing it again.
void Scene::MarkForRemoval(GameObject& object) {
    if (object.destroyPending_) {
        return;
    }
    object.destroyPending_ = true;
    removeObjects_.emplace_back(object);
}

// A Transform cannot be removed alone. destroyPending_ stays unset here because ApplyRemovals
// takes it to mean already handled; a repeated request is skipped there once its handle resolves
// to none.
void Scene::MarkForRemoval(Component& component) {
    if (component.destroyPending_ || &component == &component.Owner().GetTransform()) {
        return;
    }
    removeComponents_.emplace_back(component);
}

bool Scene::ApplyRemovals() {
    bool removed = false;
    // Callbacks of removed components may ask for more removals; finish them in this frame.
    while (!removeObjects_.empty() || !removeComponents_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(removeComponents_);
        for (Ref<Component>& ref : components) {
            Component* c = ref.Get();
            if (!c || c->destroyPending_) {
                continue;
            }
            if (live_) {
                DisableComponent(*c);
                if (c->awoken_) {
                    c->OnDestroy();
                }
            }
            engine_->Routines().StopAll(*c);
            c->destroyPending_ = true;
            ForgetComponent(*c);
            auto& list = c->Owner().components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            removed = true;
        }
        // Components go first in each round, so one whose object is also queued is already gone
        // when the object's subtree is handled.
        std::vector<Ref<GameObject>> objects;
        objects.swap(removeObjects_);
        std::vector<GameObject*> roots;
        for (Ref<GameObject>& ref : objects) {
            if (GameObject* object = ref.Get()) {
                roots.push_back(object);
            }
        }
        if (!roots.empty()) {
            DestroySubtrees(roots);
            removed = true;
        }
    }
    CompactLists();
    return removed;
}

// All roots of a frame's removals (or of a whole scene) go together, so each pass below walks each
// object, each callback list and each affected tag list once: removal costs what it removes, not
// the number of roots times the size of the scene.
void Scene::DestroySubtrees(const std::vector<GameObject*>& roots) {
    if (live_) {
        RunDestroyCallbacks(roots);
    }
    // The callbacks may have re-parented or added children; collect again from what is there now.
    std::vector<GameObject*> doomedList;
    for (GameObject* root : roots) {
        CollectSubtree(*root, doomedList);
    }
    // A root marked along with its ancestor is collected twice. Marking A and its child B gives A,
    // B, B, and the set leaves two.
    std::unordered_set<GameObject*> doomed(doomedList.begin(), doomedList.end());
    for (GameObject* object : doomed) {
        object->destroyPending_ = true;
        for (auto& c : object->Components()) {
            c->destroyPending_ = true;
        }
        UnindexTag(*object, object->Tag());
    }
    // Parents that stay still list the removed roots as children, so this must come before the
    // objects are freed.
    DetachFromSurvivors(roots, doomed);
    // The lists must let go of these components before they are freed.
    listsDirty_ = true;
    CompactLists();
    std::vector<size_t> slots;
    slots.reserve(doomed.size());
    for (GameObject* object : doomed) {
        // Only this scene's own: an object moved to another scene since it was marked stays there.
        size_t slot = object->sceneIndex_;
        if (slot < objects_.size() && objects_[slot].get() == object) {
            slots.push_back(slot);
        }
    }
    EraseSlots(std::move(slots));
}

// Closes the gaps in order, touching only the objects after the first gap: what a frame removes
// was mostly made lately (shots, effects), so a removal costs about what it removes.
void Scene::EraseSlots(std::vector<size_t> slots) {
    if (slots.empty()) {
        return;
    }
    // The slots come from an unordered set, and the merge below needs them ascending. With objects
    // a b c d e and slots 1 and 3, c moves to 1, e to 2, and the vector shrinks to 3.
    std::sort(slots.begin(), slots.end());
    size_t write = slots.front();
    size_t next = 0;
    for (size_t read = slots.front(); read < objects_.size(); ++read) {
        if (next < slots.size() && slots[next] == read) {
            ++next;
            objects_[read].reset();
            continue;
        }
        objects_[write] = std::move(objects_[read]);
        // The stored slot has to follow the object, or its later removal would miss it.
        objects_[write]->sceneIndex_ = write;
        ++write;
    }
    objects_.resize(write);
}

// OnDisable of every active component first, then OnDestroy of every woken one, root by root.
void Scene::RunDestroyCallbacks(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> subtrees;
    for (GameObject* root : roots) {
        CollectSubtree(*root, subtrees);
    }
    for (GameObject* object : subtrees) {
        if (object->ActiveInHierarchy()) {
            for (auto& c : object->Components()) {
                DisableComponent(*c);
            }
        }
    }
    std::unordered_set<const GameObject*> withRoutines;
    for (GameObject* object : subtrees) {
        // RoutineRunner::Start sets ranRoutines_, so when no object here ever had a waiting
        // routine the runner's pass is skipped.
        if (object->ranRoutines_) {
            withRoutines.insert(object);
        }
    }
    if (!withRoutines.empty()) {
        engine_->Routines().StopAllOn(withRoutines);
    }
    for (GameObject* object : subtrees) {
        for (auto& c : object->Components()) {
            // With nested roots an object appears twice in subtrees; setting the flag before the
            // call lets OnDestroy run once.
            if (c->awoken_ && !c->destroyPending_) {
                c->destroyPending_ = true;
                c->OnDestroy();
            }
        }
    }
}

// Removed roots leave the children lists of parents that stay, one pass per such parent.
void Scene::DetachFromSurvivors(const std::vector<GameObject*>& roots,
                                const std::unordered_set<GameObject*>& doomed) {
    std::unordered_set<Transform*> parents;
    for (GameObject* root : roots) {
        Transform* parent = root->GetTransform().Parent();
        // A root whose parent is also doomed needs nothing, since both are freed together.
        if (parent && doomed.count(&parent->Owner()) == 0) {
            parents.insert(parent);
            root->GetTransform().parent_ = nullptr;
        }
    }
    for (Transform* parent : parents) {
        std::erase_if(parent->children_, [&](Transform* child) { return doomed.count(&child->Owner()) > 0; });
        parent->ChildrenLeft();
    }
}

void Scene::ForgetComponent(Component& component) {
    // Blank the entry rather than erase it: a walk may be in progress over these lists.
    std::replace(updateList_.begin(), updateList_.end(), &component, static_cast<Component*>(nullptr));
    std::replace(lateUpdateList_.begin(), lateUpdateList_.end(), &component,
                 static_cast<Component*>(nullptr));
    std::replace(fixedUpdateList_.begin(), fixedUpdateList_.end(), &component,
                 static_cast<Component*>(nullptr));
    // pendingStart_ is left alone: its handles resolve to none once the component is freed.
    listsDirty_ = true;
}

void Scene::CompactLists() {
    if (!listsDirty_) {
        return;
    }
    // Covers entries blanked by ForgetComponent and those DestroySubtrees only flagged. It reads
    // the component, so it has to run before the memory is freed.
    auto gone = [](Component* c) { return !c || c->destroyPending_; };
    std::erase_if(updateList_, gone);
    std::erase_if(lateUpdateList_, gone);
    std::erase_if(fixedUpdateList_, gone);
    listsDirty_ = false;
}

void Scene::MoveTo(GameObject& root, Scene& target) {
    if (&target == this) {
        return;
    }
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    std::unordered_set<GameObject*> moving(subtree.begin(), subtree.end());
    for (GameObject* object : subtree) {
        // Done while the object still belongs to this scene, as its slot refers to this scene's
        // tag list.
        UnindexTag(*object, object->Tag());
        for (auto& c : object->Components()) {
            ForgetComponent(*c);
        }
    }
    // The stable split keeps the relative order of both groups, which decides the object Find
    // meets first.
    auto split = std::stable_partition(
        objects_.begin(), objects_.end(),
        [&](const std::unique_ptr<GameObject>& p) { return moving.count(p.get()) == 0; });
    for (auto it = split; it != objects_.end(); ++it) {
        GameObject& object = **it;
        object.scene_ = &target;
        object.sceneIndex_ = target.objects_.size();
        target.objects_.push_back(std::move(*it));
        target.IndexTag(object);
        for (auto& c : object.Components()) {
            uint8_t bits = c->Callbacks();
            if (bits & kCallsUpdate)
                target.updateList_.push_back(c.get());
            if (bits & kCallsLateUpdate)
                target.lateUpdateList_.push_back(c.get());
            if (bits & kCallsFixedUpdate)
                target.fixedUpdateList_.push_back(c.get());
            // Start is still owed. The old scene's queue keeps its handle too; whichever RunStarts
            // comes first sets started_, and the other then skips it.
            if (c->enableApplied_ && !c->started_) {
                target.pendingStart_.emplace_back(*c);
            }
        }
    }
    objects_.erase(split, objects_.end());
    for (size_t i = 0; i < objects_.size(); ++i) {
        objects_[i]->sceneIndex_ = i;
    }
}

}  // namespace kestrova
