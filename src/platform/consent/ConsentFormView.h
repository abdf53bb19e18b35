#pragma once

#include <functional>

#include "platform/consent/ConsentTypes.h"
#include "platform/core/Ref.h"

namespace kestrova {

class Engine;
class GameObject;
class Toggle;

// The consent form on screen: a canvas of its own in the kept-objects scene, above the game and the
// adverts, with a dimmed backdrop that takes every tap. Its first page offers consent, refusal and the
// options page (one switch for personalised adverts); the close control dismisses it without a choice.
// Built on first show; `ConsentForm/Card/Main/Consent` and the like are its control paths.
class ConsentFormView {
public:
    struct Handlers {
        std::function<void(ConsentChoice)> choose;
        std::function<void()> close;
    };

    ConsentFormView(Engine& engine, Handlers handlers) : engine_(engine), handlers_(std::move(handlers)) {}

    // Shows the first page; the options switch starts at `personalised` (the player's earlier consent).
    void Show(bool personalised);
    void Hide();
    bool Shown() const;

private:
    void Build();
    void BuildMainPage(GameObject& card);
    void BuildOptionsPage(GameObject& card);
    void ShowOptions(bool options);

    Engine& engine_;
    Handlers handlers_;
    Ref<GameObject> root_;
    Ref<GameObject> main_;
    Ref<GameObject> options_;
    Ref<Toggle> personalised_;
};

}  // namespace kestrova
