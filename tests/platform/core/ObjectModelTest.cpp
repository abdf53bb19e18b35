#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

using namespace kestrova;

TEST(ObjectModel, Builds) {
    Engine engine;
    GameObject& a = engine.Scenes().Active().CreateObject("a");
    EXPECT_EQ(engine.Find("a"), &a);
}
