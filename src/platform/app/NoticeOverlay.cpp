/*
 * Collects the notices due now and paints them as text boxes over a copy of the interface's draw
 * list. Conditions are asked again on each call of Shown, while timed notices count down in
 * AfterUpdate and are dropped together by a tap seen in Input. Render chooses which list the
 * renderer gets: the copy with boxes, or the interface's own list when there is nothing to add.
 */
#include "platform/app/NoticeOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiSystem.h"

namespace kestrova {

namespace {

constexpr Color kBackground{0.08f, 0.08f, 0.08f, 0.8f};
constexpr Color kTextColor{1, 1, 1, 1};

}  // namespace

NoticeOverlay::NoticeOverlay(Engine& engine, UiSystem& ui, Renderer& renderer, TouchInput& input)
    : engine_(engine), ui_(ui), renderer_(renderer), input_(input) {}

void NoticeOverlay::AddCondition(std::string text, std::function<bool()> showWhile) {
    conditions_.push_back(Condition{std::move(text), std::move(showWhile)});
}

void NoticeOverlay::ShowFor(std::string text, float seconds) {
    timed_.push_back(Timed{std::move(text), seconds});
}

std::vector<std::string> NoticeOverlay::Shown() const {
    std::vector<std::string> texts;
    for (const Condition& condition : conditions_) {
        if (condition.showWhile()) {
            texts.push_back(condition.text);
        }
    }
    for (const Timed& notice : timed_) {
        texts.push_back(notice.text);
    }
    return texts;
}

void NoticeOverlay::Input() {
    // The tap still reaches the game: a notice never costs the player a press.
    input_.ProcessFrame();
    // A tap drops the timed notices at once, however many are showing; conditions stay until their
    // function answers false.
    if (input_.AnyWentDown()) {
        timed_.clear();
    }
}

void NoticeOverlay::AfterUpdate() {
    // Unscaled time keeps the countdown running while the game slows or stops its own clock.
    float dt = engine_.GetTime().UnscaledDeltaTime();
    for (Timed& notice : timed_) {
        notice.secondsLeft -= dt;
    }
    std::erase_if(timed_, [](const Timed& notice) { return notice.secondsLeft <= 0; });
}

void NoticeOverlay::Render() {
    std::vector<std::string> texts = Shown();
    if (texts.empty()) {
        renderer_.SetOverlay(&ui_.DrawList());
        return;
    }
    // Starting from a fresh copy keeps last frame's boxes from piling up. The copy is a member
    // because the renderer is handed its address.
    drawList_ = ui_.DrawList();
    Paint(texts);
    renderer_.SetOverlay(&drawList_);
}

// Boxes centred at the top of the screen, one under the other, in a size readable on a phone.
void NoticeOverlay::Paint(const std::vector<std::string>& texts) {
    const Font* font = ui_.GetFont(false);
    FontAtlas* atlas = ui_.GetAtlas(false);
    const Screen& screen = engine_.GetScreen();
    // Returning here leaves the copied list without boxes, so the interface is still drawn.
    if (!font || !atlas || screen.Width() <= 0 || screen.Height() <= 0) {
        return;
    }
    auto width = static_cast<float>(screen.Width());
    float top = static_cast<float>(screen.Height());
    // A screen 720 high gives 24 pixel text and a pad of 12; the clamp takes over below 360 and
    // above 1440.
    float pixelSize = std::clamp(std::round(top / 30), 12.0f, 48.0f);
    float pad = std::round(pixelSize * 0.5f);
    UiPainter painter(drawList_);
    for (const std::string& text : texts) {
        TextSettings settings{pixelSize, width * 0.9f - 2 * pad, 0, true, 1, 1};
        TextLayout layout = TextLayout::Build(*font, text, settings);
        float boxWidth = std::min(width * 0.9f, layout.Width() + 2 * pad);
        float boxHeight = layout.Height() + 2 * pad;
        top -= pad;
        // y grows upward, so the box hangs from `top` and box.y is its lower edge, from which the
        // next box starts after another pad.
        UiRect box{std::round((width - boxWidth) * 0.5f), std::round(top - boxHeight), boxWidth, boxHeight};
        painter.Fill(box, kBackground);
        UiRect inner{box.x + pad, box.y + pad, boxWidth - 2 * pad, layout.Height()};
        TextSettings centred = settings;
        // The first layout measured the text against the widest box allowed; this one uses the
        // box's real inner width.
        centred.width = inner.width;
        Text::DrawLayout(painter, *atlas, TextLayout::Build(*font, text, centred), inner, kTextColor,
                         static_cast<int>(pixelSize));
        top = box.y;
    }
}

}  // namespace kestrova
