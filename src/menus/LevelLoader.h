#pragma once

#include <memory>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "state/ScriptBase.h"

namespace kestrova {

class SceneLoadOperation;
class Text;

// The loading screen of a scene: a random tip at set-up, and the routine that loads the next scene
// in the background while the screen is up. On the start scene (`baslangic`) it also applies the
// stored graphics quality and chooses between the first-start language buttons and the short
// loading panel that moves on to the main menu.
class LevelLoader final : public ScriptBase {
    KESTROVA_COMPONENT(LevelLoader)

public:
    static constexpr int kMenuScene = 1;
    // The classic missions' scenes in campaign order, indexed by the stored "seviye".
    static constexpr int kCampaign[6] = {5, 9, 10, 7, 8, 6};
    static constexpr float kStartDelay = 4;
    static constexpr int kTipCount = 9;

    void Reflect(Reflector& r) override;
    void Start() override;

    // Loads the main menu.
    void Baslat();
    void LoadLevel(int sceneIndex);
    // Asks for `sceneIndex` in the background and waits, frame by frame, until it is in place
    // (the new scene then replaces this one, loading screen included).
    Routine LoadAsynchronously(int sceneIndex);

    // Whether `sceneIndex` is in the build list.
    bool SceneExists(int sceneIndex) const;
    // The tip of `number` (0-8) in language `dil` (0 Turkish, 1 English); null otherwise.
    static const char* Tip(int number, int dil);

    bool baslangic = false;
    Ref<Text> ortaBilgi;
    Ref<GameObject> tuslar;
    Ref<GameObject> levelMenu;

private:
    void StartSceneSetUp(int quality);
    void ShowTip();

    int sceneIndex_ = -1;
    std::shared_ptr<SceneLoadOperation> operation_;
};

}  // namespace kestrova
