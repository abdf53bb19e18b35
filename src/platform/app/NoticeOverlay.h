#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/render/OverlayDrawList.h"

namespace kestrova {

class Engine;
class Renderer;
class TouchInput;
class UiSystem;

// Short notices of the engine itself, drawn over everything the game draws: that progress cannot be
// saved, that the game stopped unexpectedly last time. The game's screens know nothing of them, and
// the engine does not know the player's language, so each text carries both of the game's languages.
//
// Added after the user interface and before the renderer: its Render hook draws the interface's list
// with the notices on top, and points the renderer at it (at the interface's own list when none shows).
class NoticeOverlay final : public EngineModule {
public:
    // All three must outlive the overlay.
    NoticeOverlay(Engine& engine, UiSystem& ui, Renderer& renderer, TouchInput& input);

    // `text` shows in every frame in which `showWhile` answers true.
    void AddCondition(std::string text, std::function<bool()> showWhile);
    // `text` shows for `seconds` of real time, or until the next tap anywhere.
    void ShowFor(std::string text, float seconds);
    // The texts showing now, top to bottom.
    std::vector<std::string> Shown() const;

    void Input() override;
    void AfterUpdate() override;
    void Render() override;

private:
    struct Condition {
        std::string text;
        std::function<bool()> showWhile;
    };
    struct Timed {
        std::string text;
        float secondsLeft = 0;
    };
    void Paint(const std::vector<std::string>& texts);

    Engine& engine_;
    UiSystem& ui_;
    Renderer& renderer_;
    TouchInput& input_;
    std::vector<Condition> conditions_;
    std::vector<Timed> timed_;
    OverlayDrawList drawList_;
};

}  // namespace kestrova
