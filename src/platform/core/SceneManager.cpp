/*
 * Owns the current level scene and the scene of kept objects, and decides when one level gives way
 * to the next. Each path builds the new scene completely before Replace swaps it in, so a file
 * that fails to read or build leaves the current scene running. Between frames LoadNow swaps at
 * once; during a frame a change is only noted, in requestedIndex_ or loads_, and ApplyPending
 * carries it out. Build indices are positions in buildList_, so LoadBuildList has to succeed
 * before any load by index can.
 */
#include "platform/core/SceneManager.h"

#include <cassert>

#include "platform/core/ContentPath.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"

namespace kestrova {

// Both scenes exist and are active from construction on, so Active() and Persistent() can be
// dereferenced before any level is loaded.
SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      active_(std::make_unique<Scene>(engine, Scene::Kind::kLevel, "empty")),
      persistent_(std::make_unique<Scene>(engine, Scene::Kind::kPersistent, "kept")) {
    active_->Activate();
    persistent_->Activate();
}

SceneManager::~SceneManager() {
    // Waits for reads still running on worker threads. A load that ApplyPending already collected
    // has an invalid future, and wait() must not be called on that.
    for (auto& load : loads_) {
        if (load->parsed_.valid()) {
            load->parsed_.wait();
        }
    }
    // Both scenes are unloaded before either is destroyed, so the kept scene object still exists
    // while the level's contents shut down.
    active_->Unload();
    persistent_->Unload();
    active_.reset();
    persistent_.reset();
}

bool SceneManager::LoadBuildList(std::string& error) {
    Json doc;
    if (!ReadJsonFile(engine_.Config().contentDir / "build.json", doc, error)) {
        return false;
    }
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        error =
            (engine_.Config().contentDir / "build.json").string() + ": expected {\"scenes\": [file, ...]}";
        return false;
    }
    // Filled on the side and moved into buildList_ only at the end, so a bad entry halfway leaves
    // the previous list whole.
    std::vector<std::string> list;
    for (const Json& entry : doc["scenes"]) {
        // null keeps a build index free for a scene still to come.
        if (!entry.is_string() && !entry.is_null()) {
            error = (engine_.Config().contentDir / "build.json").string() +
                    ": every scene entry is a file name or null";
            return false;
        }
        // A null entry becomes an empty string and still takes its place: for ["a.json", null,
        // "b.json"] SceneCount() is 3, HasScene(1) is false and index 2 is still b.json.
        list.push_back(entry.is_null() ? std::string() : entry.get<std::string>());
    }
    buildList_ = std::move(list);
    return true;
}

int SceneManager::CurrentIndex() const {
    return active_->BuildIndex();
}

bool SceneManager::HasScene(int buildIndex) const {
    // The range test comes first, since a negative index cast to size_t would become a huge
    // subscript.
    return buildIndex >= 0 && buildIndex < SceneCount() &&
           !buildList_[static_cast<size_t>(buildIndex)].empty();
}

// Turns an index into a path for both LoadNow and LoadSceneAsync; an index out of range and one
// held free by null fail with the same message.
bool SceneManager::FileOfIndex(int buildIndex, std::filesystem::path& file, std::string& error) const {
    if (!HasScene(buildIndex)) {
        error = "no scene with build index " + std::to_string(buildIndex);
        return false;
    }
    return ContentFile(engine_.Config().contentDir, buildList_[static_cast<size_t>(buildIndex)], file, error);
}

std::unique_ptr<Scene> SceneManager::Build(const Json& doc, const std::string& file, int buildIndex,
                                           std::string& error) {
    SceneLoader loader(engine_);
    return loader.BuildScene(doc, file, buildIndex, error);
}

bool SceneManager::LoadNow(int buildIndex, std::string& error) {
    if (engine_.InFrame()) {
        // Never replace the scene a frame is walking: it changes at the end of this frame.
        if (!LoadScene(buildIndex)) {
            error = "no scene with build index " + std::to_string(buildIndex);
            return false;
        }
        return true;
    }
    std::filesystem::path file;
    Json doc;
    if (!FileOfIndex(buildIndex, file, error) || !ReadJsonFile(file, doc, error)) {
        return false;
    }
    // A null result means Build has put the reason in `error`; returning here keeps the current
    // scene untouched.
    auto scene = Build(doc, file.string(), buildIndex, error);
    if (!scene) {
        return false;
    }
    Replace(std::move(scene));
    return true;
}

bool SceneManager::LoadNowFromFile(const std::string& path, std::string& error) {
    if (engine_.InFrame()) {
        error = "a scene file is loaded between frames, not during one";
        return false;
    }
    // A path given by the person starting the game may point anywhere; it is theirs to choose.
    std::filesystem::path file = path;
    // The path is tried as given first, so a relative one resolves against the working directory,
    // and only then under the content directory.
    if (!std::filesystem::exists(file)) {
        file = engine_.Config().contentDir / path;
    }
    Json doc;
    if (!ReadJsonFile(file, doc, error)) {
        return false;
    }
    // Finds the build index that belongs to this file, so CurrentIndex() is right for a listed
    // scene opened by path. It stays -1 when no entry matches.
    int index = -1;
    for (size_t i = 0; i < buildList_.size(); ++i) {
        std::error_code ec;
        // Compares the files themselves rather than the path text, so different spellings of one
        // path match. The error_code overload makes a missing listed file count as no match
        // instead of throwing.
        if (std::filesystem::equivalent(engine_.Config().contentDir / buildList_[i], file, ec)) {
            index = static_cast<int>(i);
        }
    }
    auto scene = Build(doc, file.string(), index, error);
    if (!scene) {
        return false;
    }
    Replace(std::move(scene));
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        engine_.GetLog().Error("no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    // Only one index is remembered: a second call in the same frame overwrites the first, and the
    // last one wins.
    requestedIndex_ = buildIndex;
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    std::filesystem::path file;
    std::string error;
    if (!FileOfIndex(buildIndex, file, error)) {
        engine_.GetLog().Error(error);
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->buildIndex_ = buildIndex;
    op->file_ = file.string();
    // Lets ApplyPending tell the requesting frame from later ones.
    op->requestFrame_ = engine_.GetTime().FrameCount();
    // The worker gets its own copy of the path and touches neither the manager nor the engine. The
    // launch policy forces a real thread, as a deferred task would only read inside get(). Success
    // is judged later by an empty error string, so the text travels back together with the
    // document.
    op->parsed_ = std::async(std::launch::async, [file] {
        Json doc;
        std::string readError;
        ReadJsonFile(file, doc, readError);
        return std::make_pair(std::move(doc), std::move(readError));
    });
    // The list shares ownership, so the load completes even when the caller drops the returned
    // handle.
    loads_.push_back(op);
    return op;
}

void SceneManager::Replace(std::unique_ptr<Scene> scene) {
    assert(!engine_.InFrame() && "the scene a frame is walking is never replaced during the frame");
    // Modules hear of the change while the old scene is still loaded and current.
    for (auto& module : engine_.Modules()) {
        module->SceneUnloading(*active_);
    }
    // The old scene's components end, with the old scene still current, before the new scene's wake.
    active_->Unload();
    active_ = std::move(scene);
    // Modules see the new scene before it is activated, so what they set up for it is ready when
    // its components wake.
    for (auto& module : engine_.Modules()) {
        module->SceneLoaded(*active_);
    }
    active_->Activate();
}

void SceneManager::ApplyPending(uint64_t frame) {
    for (auto it = loads_.begin(); it != loads_.end();) {
        SceneLoadOperation& op = **it;
        // A load requested in frame 10 is passed over by ApplyPending(10) and taken by
        // ApplyPending(11), however fast the worker was.
        if (frame <= op.requestFrame_) {
            ++it;
            continue;
        }
        // Blocks until the worker is done and leaves the future invalid, so it can run only once
        // per load; the entry is erased below in either outcome.
        auto [doc, error] = op.parsed_.get();
        std::unique_ptr<Scene> scene;
        if (error.empty()) {
            scene = Build(doc, op.file_, op.buildIndex_, error);
        }
        if (scene) {
            // Set before Replace, so code that runs during the swap already sees the operation as
            // done.
            op.done_ = true;
            Replace(std::move(scene));
        } else {
            op.failed_ = true;
            engine_.GetLog().Error(error);
        }
        it = loads_.erase(it);
    }
    // Comes after the background loads, so when both are due in one frame the scene asked for by
    // LoadScene ends up current.
    if (requestedIndex_ >= 0) {
        int index = requestedIndex_;
        // Cleared before loading, so a failing scene is not tried again every frame and a request
        // made while the new scene activates is kept for the next call. InFrame() must be false by
        // now, or LoadNow would merely store the index again.
        requestedIndex_ = -1;
        std::string error;
        if (!LoadNow(index, error)) {
            engine_.GetLog().Error(error);
        }
    }
}

}  // namespace kestrova
