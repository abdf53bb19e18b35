/*
 * Runs a trigger and its dialogue box in a hosted game and checks what the label shows after a
 * counted number of frames. TriggerDiyalog hands the conversation to the box on the visible panel,
 * which takes the first sentence off its queue and types it. NextKonusma moves on to the following
 * sentence, or logs the end once the queue is empty. Frame counts rest on sixty frames a second,
 * so a letter takes three.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace kestrova {
namespace {

using test::GameHost;

// Two boxes: the first on a hidden panel, so the trigger must find the second.
constexpr const char* kScene = R"({"objects": [
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Gizli", "active": false,
     "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}],
     "children": [{"template": "tutorial/DiyalogKutusu", "name": "Kutu"}]},
    {"name": "Panel",
     "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}],
     "children": [{"template": "tutorial/DiyalogKutusu", "name": "Kutu"}]}]},
  {"name": "Tetik", "components": [{"type": "DiyalogTrigger",
     "diyalog": {"name": "Kestrova:", "cumleler": ["Ağaç", "", "Son"]}}]}]})";

constexpr const char* kSentence = "UI/Panel/Kutu/Cumle.Text.text";
constexpr const char* kBox = "UI/Panel/Kutu.DiyalogSistem2";

struct DialogueGame {
    GameHost game{kScene};
    DialogueGame() {
        EXPECT_TRUE(game.Started()) << game.StartError();
        // The box on the visible panel has thus had a frame before its conversation starts; the
        // last test covers one that has not.
        game.Step(1);
    }
    std::string Sentence() { return game.Get(kSentence).get<std::string>(); }
    void Next() { game.Call(std::string(kBox) + ".NextKonusma"); }
    // The texts the label shows, frame by frame, until it stops changing.
    std::vector<std::string> Typed(int frames) {
        // The first letter is set without waiting for a frame, so the list starts from the current
        // text. A half-written letter would add an extra entry.
        std::vector<std::string> shown{Sentence()};
        for (int i = 0; i < frames; ++i) {
            game.Step(1);
            if (Sentence() != shown.back()) {
                shown.push_back(Sentence());
            }
        }
        return shown;
    }
    int EndLines() {
        int count = 0;
        Json log = game.Ok({{"cmd", "log"}});
        for (const auto& line : log["lines"]) {
            count += line == "Konusma bitti";
        }
        return count;
    }
};

TEST(Diyalog, TriggerTypesOnTheShownBoxOneWholeLetterEveryTwentiethOfASecond) {
    DialogueGame d;
    d.game.Call("Tetik.DiyalogTrigger.TriggerDiyalog");
    EXPECT_EQ(d.game.Get("UI/Panel/Kutu/Isim.Text.text"), "Kestrova:");
    EXPECT_EQ(d.game.Get("UI/Gizli/Kutu/Cumle.Text.text"), "");
    // The sentence being typed has already left the queue.
    EXPECT_EQ(d.game.Get(std::string(kBox) + ".cumleler"), (Json{"", "Son"}));
    // A Turkish letter appears whole, never as half of its bytes.
    EXPECT_EQ(d.Typed(30), (std::vector<std::string>{"A", "Ağ", "Ağa", "Ağaç"}));
}

TEST(Diyalog, NextWhileTypingAbandonsTheSentenceAndAfterTheLastOnlyLogsTheEnd) {
    DialogueGame d;
    d.game.Call("Tetik.DiyalogTrigger.TriggerDiyalog");
    d.game.Step(3);
    EXPECT_EQ(d.Sentence(), "Ağ");
    // The empty sentence clears the label and the rest of the first is never shown.
    d.Next();
    // Twelve frames are 0.2 s; the two letters missing from "Ağaç" need six, so they would show up
    // here if its typing still ran.
    d.game.Step(12);
    EXPECT_EQ(d.Sentence(), "");
    d.Next();
    d.game.Step(12);
    EXPECT_EQ(d.Sentence(), "Son");
    d.EndLines();
    d.Next();
    d.Next();
    d.game.Step(3);
    EXPECT_EQ(d.EndLines(), 2);
    EXPECT_EQ(d.Sentence(), "Son");
}

TEST(Diyalog, TypingHoldsWhileTheGameIsPausedAndANewConversationReplacesTheOld) {
    DialogueGame d;
    d.game.Call("Tetik.DiyalogTrigger.TriggerDiyalog");
    // At scale 0 half a second of frames adds no game time; back at 1, three frames bring the
    // second letter.
    d.game.GetEngine().GetTime().SetTimeScale(0);
    d.game.Step(30);
    EXPECT_EQ(d.Sentence(), "A");
    d.game.GetEngine().GetTime().SetTimeScale(1);
    d.game.Step(3);
    EXPECT_EQ(d.Sentence(), "Ağ");

    d.game.Call(std::string(kBox) + ".StartDiyalog", {{{"name", "Yeni:"}, {"cumleler", {"Bir"}}}});
    EXPECT_EQ(d.game.Get("UI/Panel/Kutu/Isim.Text.text"), "Yeni:");
    d.game.Step(12);
    EXPECT_EQ(d.Sentence(), "Bir");
    d.EndLines();
    // "Bir" was the only new sentence, so this press finds the queue empty. With "" and "Son"
    // still queued it would log no end.
    d.Next();
    EXPECT_EQ(d.EndLines(), 1) << "the old queue was discarded";
}

TEST(Diyalog, AnEmptyConversationSetsTheSpeakerAndLeavesTheSentenceBeingTyped) {
    DialogueGame d;
    d.game.Call("Tetik.DiyalogTrigger.TriggerDiyalog");
    d.game.Call(std::string(kBox) + ".StartDiyalog", {{{"name", "Sessiz:"}, {"cumleler", Json::array()}}});
    EXPECT_EQ(d.game.Get("UI/Panel/Kutu/Isim.Text.text"), "Sessiz:");
    // With no sentence to take, starting the conversation logs its end at once and does not stop
    // the typing.
    EXPECT_EQ(d.EndLines(), 1);
    d.game.Step(30);
    EXPECT_EQ(d.Sentence(), "Ağaç");
}

TEST(Diyalog, ABoxShownInTheFrameItsConversationStartsKeepsTheQueue) {
    DialogueGame d;
    d.game.Set("UI/Panel.active", false);
    d.game.Step(1);
    // Shown and started before the box has had a frame of its own.
    d.game.Set("UI/Gizli.active", true);
    d.game.Call("Tetik.DiyalogTrigger.TriggerDiyalog");
    d.game.Step(15);
    EXPECT_EQ(d.game.Get("UI/Gizli/Kutu/Cumle.Text.text"), "Ağaç");
    // Two presses pass the empty sentence and reach "Son"; a queue cleared by the box's first
    // frame would leave them nothing to show.
    d.game.Call("UI/Gizli/Kutu.DiyalogSistem2.NextKonusma");
    d.game.Call("UI/Gizli/Kutu.DiyalogSistem2.NextKonusma");
    d.game.Step(12);
    EXPECT_EQ(d.game.Get("UI/Gizli/Kutu/Cumle.Text.text"), "Son");
}

}  // namespace
}  // namespace kestrova
