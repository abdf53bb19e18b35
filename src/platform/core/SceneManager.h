#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace kestrova {

class Engine;
class Scene;

// A background scene load. The file is read and parsed on a worker thread; the scene is built
// and replaces the current one at the end of the first frame after the request (waiting for the
// worker if it is late, so a headless run is the same every time).
class SceneLoadOperation {
public:
    bool IsDone() const { return done_; }
    bool Failed() const { return failed_; }
    // 0 while reading, 0.9 once parsed, 1 when the scene is in place.
    float Progress() const { return done_ ? 1.0f : 0.0f; }
    int BuildIndex() const { return buildIndex_; }

private:
    friend class SceneManager;
    int buildIndex_ = -1;
    std::string file_;
    uint64_t requestFrame_ = 0;
    std::future<std::pair<Json, std::string>> parsed_;
    bool done_ = false;
    bool failed_ = false;
};

// The current level scene, the scene of kept objects, the build list (content/build.json) and
// scene changes. Changes asked for during a frame happen at its end.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Reads content/build.json: {"scenes": ["scenes/start.json", ...]} in build-index order.
    bool LoadBuildList(std::string& error);
    int SceneCount() const { return static_cast<int>(buildList_.size()); }
    // A build index the list fills (an index it keeps free with null has no scene).
    bool HasScene(int buildIndex) const;
    const std::vector<std::string>& BuildList() const { return buildList_; }

    Scene& Active() const { return *active_; }
    Scene& Persistent() const { return *persistent_; }
    // Build index of the current scene (-1 for a scene loaded by path or made in code).
    int CurrentIndex() const;
    // The live scenes in the order the frame visits them: the current one, then kept objects.
    std::vector<Scene*> LiveScenes() const { return {active_.get(), persistent_.get()}; }

    // Replaces the current scene now (start-up, tools, tests); on error the current one stays.
    bool LoadNow(int buildIndex, std::string& error);
    bool LoadNowFromFile(const std::string& contentRelativeOrPath, std::string& error);
    // Replaces the current scene at the end of this frame.
    bool LoadScene(int buildIndex);
    // Loads in the background and replaces the current scene when done; null for a bad index.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    // Replaces the current scene by `scene` (made in code or by the loader).
    void Replace(std::unique_ptr<Scene> scene);

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // End of frame (Engine only): finishes background loads and applies a requested change.
    void ApplyPending(uint64_t frame);

private:
    bool FileOfIndex(int buildIndex, std::filesystem::path& file, std::string& error) const;
    std::unique_ptr<Scene> Build(const Json& doc, const std::string& file, int buildIndex,
                                 std::string& error);

    Engine& engine_;
    std::vector<std::string> buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    int requestedIndex_ = -1;
    std::vector<std::shared_ptr<SceneLoadOperation>> loads_;
    bool quitRequested_ = false;
};

}  // namespace kestrova
