#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/GameHost.h"
#include "platform/core/SceneManager.h"

namespace kestrova::test {

// The main menu in the real game with a stored state of the test's own: `Open` writes the keys and
// loads the menu anew, so every shop sets itself up from them.
class MenuShop : public ::testing::Test {
protected:
    MenuShop() : game("scenes/menu.json") {}
    void SetUp() override { ASSERT_TRUE(game.Started()) << game.StartError(); }

    // An installation past its first run, holding the starter weapon, plus `keys`.
    void Open(const std::map<std::string, int>& keys) {
        game.SetPref("ilkMi", 1);
        game.SetPref("kSilah", 23);
        game.SetPref("silah23", 1);
        for (const auto& [key, value] : keys) {
            game.SetPref(key, value);
        }
        std::string error;
        ASSERT_TRUE(game.GetEngine().Scenes().LoadNowFromFile("scenes/menu.json", error)) << error;
        game.Step(2);
        game.Ok({{"cmd", "log"}});
    }
    Json Shop(const std::string& field) { return game.Get("Sistem.SilahMenu." + field); }
    Json Market(const std::string& field) { return game.Get("Sistem.GenelMarket." + field); }
    int Money() { return game.Get("Sistem.ParaKontrol.para").get<int>(); }
    bool Shown(const std::string& path) { return game.Object(path)["activeInHierarchy"] == true; }
    std::string TextOf(const std::string& path) { return game.Get(path + ".Text.text").get<std::string>(); }
    // The money display's message: "" when none is up.
    std::string Message() {
        return Shown("MenuUI/BilgiInfo") ? TextOf("MenuUI/BilgiInfo/InfoText") : std::string();
    }
    void Click(const std::string& path) { game.Ok({{"cmd", "click"}, {"path", path}}); }

    GameHost game;
};

}  // namespace kestrova::test
