/*
 * Checks how body-part models and colours are put on soldiers and corpses, using scenes built as
 * JSON and run in a GameHost. One helper makes the child models and another the paths that refer
 * to them, so prefixes and counts have to agree between the two wherever a figure is assembled.
 * The first test lets 24 soldiers draw their own looks and then checks which indexes came up; the
 * second gives a corpse fixed numbers, one of them out of range. Both step one frame before they
 * read any result.
 */
#include <set>
#include <string>

#include "enemies/DusmanGenel.h"
#include "enemies/KitFixture.h"
#include "platform/render/MeshRenderer.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// Order matters here: the test expects index 2, the last entry, never to be drawn.
const char* const kColours[] = {"camo_desert", "camo_snow", "camo_urban"};

// `count` models named prefix0, prefix1, ... each with a renderer.
Json Models(const std::string& prefix, int count) {
    Json out = Json::array();
    for (int i = 0; i < count; ++i) {
        out.push_back({{"name", prefix + std::to_string(i)},
                       {"components", Json::array({{{"type", "MeshRenderer"}, {"mesh", "box"}}})}});
    }
    return out;
}

// Numbered like Models, so Paths("Asker0", "Bas", 3) gives Asker0/Bas0 to Asker0/Bas2, the very
// names Models("Bas", 3) creates under that owner.
Json Paths(const std::string& owner, const std::string& prefix, int count) {
    Json out = Json::array();
    for (int i = 0; i < count; ++i) {
        out.push_back(owner + "/" + prefix + std::to_string(i));
    }
    return out;
}

// A soldier's looks: three heads, one body, two legs, one of each bag, three colours.
Json Dressed(const std::string& name) {
    Json children = Json::array();
    // These counts must match the ones passed to Paths below, or a list would name a child that
    // does not exist. They give 3 + 1 + 2 + 1 + 1 = 8 children.
    for (auto [prefix, count] :
         {std::pair{"Bas", 3}, {"Beden", 1}, {"Bacak", 2}, {"OnCanta", 1}, {"ArkaCanta", 1}}) {
        for (const Json& m : Models(prefix, count)) {
            children.push_back(m);
        }
    }
    return {
        {"name", name},
        {"components", Json::array({{{"type", "DusmanGenel"},
                                     {"bas", Paths(name, "Bas", 3)},
                                     {"beden", Paths(name, "Beden", 1)},
                                     {"bacak", Paths(name, "Bacak", 2)},
                                     {"onCanta", Paths(name, "OnCanta", 1)},
                                     {"arkaCanta", Paths(name, "ArkaCanta", 1)},
                                     {"materiaL", Json::array({kColours[0], kColours[1], kColours[2]})}}})},
        {"children", children}};
}

bool Shown(GameHost& game, const std::string& path) {
    return game.Object(path)["active"].get<bool>();
}

TEST(DusmanGenelTest, LooksNeverPickTheLastModelOrColourAndOneColourDressesTheSoldier) {
    Json objects = Json::array();
    // If the two allowed values come up evenly and independently, 24 equal draws happen about once
    // in 8 million runs, which is what lets the test demand both values at the end.
    for (int i = 0; i < 24; ++i) {
        objects.push_back(Dressed("Asker" + std::to_string(i)));
    }
    GameHost game(PlainScene(objects));
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(1);

    std::set<int> heads;
    std::set<std::string> colours;
    for (int i = 0; i < 24; ++i) {
        std::string name = "Asker" + std::to_string(i);
        int head = game.Get(name + ".DusmanGenel._bas").get<int>();
        heads.insert(head);
        EXPECT_FALSE(Shown(game, name + "/Bas2")) << name;
        EXPECT_TRUE(Shown(game, name + "/Bas" + std::to_string(head)));
        // With the last head excluded, 1 - head is the other candidate: head 0 checks Bas1, head 1
        // checks Bas0.
        EXPECT_FALSE(Shown(game, name + "/Bas" + std::to_string(1 - head)));
        EXPECT_EQ(game.Get(name + ".DusmanGenel._bacak"), 0) << "of two, only the first";
        EXPECT_TRUE(Shown(game, name + "/Bacak0") && !Shown(game, name + "/Bacak1"));
        EXPECT_EQ(game.Get(name + ".DusmanGenel._beden"), 0) << "a list of one gives its model";
        EXPECT_TRUE(Shown(game, name + "/Beden0"));

        // The worn head's material serves as the reference for the other worn parts below.
        Json colour = game.Get(name + "/Bas" + std::to_string(head) + ".MeshRenderer.material");
        EXPECT_NE(colour, kColours[2]) << name;
        colours.insert(colour.get<std::string>());
        for (const char* worn : {"/Beden0", "/Bacak0", "/OnCanta0", "/ArkaCanta0"}) {
            EXPECT_EQ(game.Get(name + worn + ".MeshRenderer.material"), colour) << name << worn;
        }
        EXPECT_EQ(game.Get(name + "/Bacak1.MeshRenderer.material"), Json()) << "models not worn keep theirs";
    }
    // The loop proves what is left out; these two sets prove that both remaining heads and both
    // remaining colours do come up.
    EXPECT_EQ(heads, (std::set<int>{0, 1}));
    EXPECT_EQ(colours.size(), 2u);
}

TEST(DusmanGenelTest, ACorpseWearsTheNumbersItWasGivenAndReportsOnesItDoesNotHave) {
    // Number 2 is the last of three heads, which a random draw would skip but a corpse accepts.
    // Number 5 lies outside the two bodies, whose valid numbers are 0 and 1.
    Json corpse = {{"name", "Ceset"},
                   {"components", Json::array({{{"type", "SkinGiydir"},
                                                {"bas", Paths("Ceset", "Bas", 3)},
                                                {"beden", Paths("Ceset", "Beden", 2)},
                                                {"_bas", 2},
                                                {"_beden", 5}}})},
                   {"children", Models("Bas", 3)}};
    for (const Json& m : Models("Beden", 2)) {
        corpse["children"].push_back(m);
    }
    GameHost game(PlainScene(Json::array({corpse})));
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(1);
    EXPECT_TRUE(Shown(game, "Ceset/Bas2"));
    EXPECT_FALSE(Shown(game, "Ceset/Bas0") || Shown(game, "Ceset/Bas1"));
    // An out-of-range number leaves no body shown; it is not clamped to the nearest model, and the
    // scene still starts.
    EXPECT_FALSE(Shown(game, "Ceset/Beden0") || Shown(game, "Ceset/Beden1"));
    EXPECT_TRUE(LogHas(game, "SkinGiydir on \"Ceset\": _beden = 5 is outside its 2 models"));
}

}  // namespace
