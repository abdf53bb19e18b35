/*
 * Reads, writes and searches scene objects through the control commands, and checks both the
 * values and the wording of refusals. Each test starts a host on a small scene written in the file
 * and walks a table of cases against it. The property table is ordered: its rows act on one object
 * and their writes stay, so a later row's expected reading can depend on an earlier row's write.
 * The search test covers which objects are found, and how a repeated name is told apart in the
 * paths.
 */
#include <gtest/gtest.h>

#include "SceneHost.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// Numbers compare with a tolerance (Euler angles go through a rotation), everything else exactly.
bool Same(const Json& a, const Json& b) {
    // Comes before the exact comparison so that a whole number matches its decimal form and a
    // small rounding error passes.
    if (a.is_number() && b.is_number()) {
        return std::abs(a.get<double>() - b.get<double>()) < 1e-4;
    }
    // Arrays are compared item by item to give their numbers the same tolerance. Those of
    // different lengths fall through to the exact comparison, which is false.
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (size_t i = 0; i < a.size(); ++i) {
            if (!Same(a[i], b[i])) {
                return false;
            }
        }
        return true;
    }
    return a == b;
}

// A child under a hidden parent placed at (1, 2, 3) with scale 2, so world and local values differ.
const char* const kScene = R"({"objects": [
    {"name": "Parent", "active": false, "position": [1, 2, 3], "scale": [2, 2, 2],
     "children": [{"name": "Child", "tag": "crate", "layer": 3, "position": [1, 0, 0],
                   "rotation": [0, 30, 0]}]}]})";

TEST(ControlPathProperties, EachReadsRightWritableOnesWriteReadOnlyOnesRefuse) {
    SceneHost host(kScene);
    ASSERT_TRUE(host.Started()) << host.StartError();
    // Addressed by id because the first row renames the child to "Box", after which the path
    // "Parent/Child" would no longer find it.
    std::string child = "@" + std::to_string(host.Get("Parent/Child")["id"].get<int>());
    struct Case {
        const char* property;
        Json read;
        Json write;  // null: read-only
        Json readAfter;
    };
    // The world position starts as 1 + 2 * 1 = 3 on x, from the parent's place and scale. Once (5,
    // 6, 7) is written, the local position reads (5 - 1) / 2 = 2 on x, and likewise 2 on y and z,
    // which the next row expects. The local angles likewise read the 45 degrees written one row
    // earlier, as the parent is not rotated. "activeInHierarchy" is false throughout because the
    // parent is hidden.
    const Case cases[] = {
        {"name", "Child", "Box", "Box"},
        {"tag", "crate", "enemy", "enemy"},
        {"layer", 3, 5, 5},
        {"active", true, false, false},
        {"activeInHierarchy", false, nullptr, false},
        {"position", {3, 2, 3}, {5, 6, 7}, {5, 6, 7}},
        {"localPosition", {2, 2, 2}, {1, 1, 1}, {1, 1, 1}},
        {"eulerAngles", {0, 30, 0}, {0, 45, 0}, {0, 45, 0}},
        {"localEulerAngles", {0, 45, 0}, {10, 0, 0}, {10, 0, 0}},
        {"localScale", {1, 1, 1}, {3, 3, 3}, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        std::string path = child + "." + c.property;
        Json got = host.Get(path);
        EXPECT_TRUE(Same(got["value"], c.read)) << path << " read " << got.dump();
        // The same value is also read from the full description of the object, before the write
        // changes it.
        Json described = host.Get(child)[c.property];
        EXPECT_TRUE(Same(described, c.read)) << c.property << " in the object's description: " << described;
        // A read-only property is sent a real value, so the refusal concerns the property and not
        // a null.
        Json answer = host.Set(path, c.write.is_null() ? Json(true) : c.write);
        if (c.write.is_null()) {
            EXPECT_EQ(answer["ok"], false) << path;
            EXPECT_NE(answer.value("error", "").find("read-only"), std::string::npos) << answer.dump();
        } else {
            EXPECT_EQ(answer["ok"], true) << path << " " << answer.dump();
        }
        EXPECT_TRUE(Same(host.Get(path)["value"], c.readAfter))
            << path << " after: " << host.Get(path).dump();
    }
}

TEST(ControlPathProperties, BadValuesAreRefusedNamingTheProperty) {
    SceneHost host(kScene);
    ASSERT_TRUE(host.Started()) << host.StartError();
    const std::pair<const char*, Json> cases[] = {
        {"name", 5},   {"tag", nullptr},     {"layer", 32},         {"layer", "NoSuchLayer"},
        {"active", 1}, {"position", {1, 2}}, {"localScale", "big"}, {"eulerAngles", {1, "a", 3}},
    };
    for (const auto& [property, value] : cases) {
        Json answer = host.Set(std::string("Parent/Child.") + property, value);
        EXPECT_EQ(answer["ok"], false) << property << " = " << value.dump();
        // rfind with position 0 can match only at the start, so the error has to open with the
        // property's name, as in "layer: ".
        EXPECT_EQ(answer.value("error", "").rfind(std::string(property) + ": ", 0), 0u) << answer.dump();
    }
    // The first case tried to write 5 as the name; the old one must still be there.
    EXPECT_EQ(host.Get("Parent/Child.name")["value"], "Child");
}

}  // namespace

namespace {

std::vector<std::string> Paths(const Json& answer) {
    std::vector<std::string> paths;
    // An answer without "objects" gives an empty list and does not throw.
    for (const Json& o : answer.value("objects", Json::array())) {
        paths.push_back(o["path"].get<std::string>());
    }
    return paths;
}

// The scene has two roots named "A", so the second is reported as "A#1". "B" has the tag and the
// collider but is inactive, so neither search may return it.
TEST(FindCommand, ByTagNameOrComponentAnswersShownObjectsAndRefusesWhatIsNotText) {
    SceneHost host(R"({"objects": [
        {"name": "A", "tag": "enemy", "components": [{"type": "CapsuleCollider"}],
         "children": [{"name": "C", "tag": "enemy", "components": [{"type": "BoxCollider"}]}]},
        {"name": "B", "tag": "enemy", "active": false, "components": [{"type": "CapsuleCollider"}]},
        {"name": "A"}]})");
    ASSERT_TRUE(host.Started()) << host.StartError();
    struct Case {
        Json query;
        std::vector<std::string> paths;
    };
    // Asking for "Camera" succeeds with an empty list, since the type exists but no object here
    // has one. An unknown type name is an error instead, as the refused table shows.
    const Case found[] = {
        {{{"tag", "enemy"}}, {"A", "A/C"}},
        {{{"name", "A"}}, {"A", "A#1"}},
        {{{"component", "CapsuleCollider"}}, {"A"}},
        {{{"component", "BoxCollider"}}, {"A/C"}},
        {{{"component", "Camera"}}, {}},
    };
    for (const Case& c : found) {
        // Copied because the table is constant and the command's name still has to be added.
        Json query = c.query;
        query["cmd"] = "find";
        Json answer = host.Ask(query);
        EXPECT_EQ(answer["ok"], true) << answer.dump();
        EXPECT_EQ(Paths(answer), c.paths) << query.dump();
    }
    // A query must hold exactly one of the three keys, with a text as its value; two keys at once
    // and no key at all are both refused.
    const std::pair<Json, const char*> refused[] = {
        {{{"tag", 5}}, "\"tag\" must be a text"},
        {{{"name", {"A"}}}, "\"name\" must be a text"},
        {{{"component", nullptr}}, "\"component\" must be a text"},
        {{{"component", "Nope"}}, "not a component type"},
        {{{"tag", "enemy"}, {"name", "A"}}, "not several"},
        {Json::object(), "needs a text"},
    };
    for (const auto& [q, error] : refused) {
        Json query = q;
        query["cmd"] = "find";
        Json answer = host.Ask(query);
        EXPECT_EQ(answer["ok"], false) << query.dump();
        EXPECT_NE(answer.value("error", "").find(error), std::string::npos) << answer.dump();
    }
}

}  // namespace
