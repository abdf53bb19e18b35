/*
 * Plays the game's own soldier controller on a plain skeleton without meshes, and checks which
 * state its parameters lead to and what the joints then do. The constructor builds the joints,
 * fetches the controller by name and lets it settle in idle, so each test starts from a standing
 * figure with an empty log. The strings passed to SetBool, SetTrigger and SetFloat must match the
 * controller's parameters letter for letter. The content folder has to be reachable, since the
 * controller is read from there.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "AnimTestRig.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// The soldier controller of content/anim on a bare rig of its joints.
class SoldierAnimationTest : public AnimTestRig {
protected:
    SoldierAnimationTest() {
        // The heights add up to a standing figure: the foot ends at 0.95 - 0.05 - 0.43 - 0.42 =
        // 0.05 above the root.
        hips_ = &AddJoint("hips", nullptr, {0, 0.95f, 0});
        Transform& spine = AddJoint("spine", hips_, {0, 0.12f, 0});
        Transform& chest = AddJoint("chest", &spine, {0, 0.22f, 0});
        AddJoint("head", &AddJoint("neck", &chest, {0, 0.24f, 0}), {0, 0.08f, 0});
        for (const char* side : {"L", "R"}) {
            std::string s = side;
            // Mirrors the limb offsets: left is on the negative x side, right on the positive.
            float x = s == "L" ? -1.0f : 1.0f;
            Transform& arm = AddJoint("upperArm" + s, &chest, {0.22f * x, 0.18f, 0});
            AddJoint("hand" + s, &AddJoint("lowerArm" + s, &arm, {0, -0.28f, 0}), {0, -0.26f, 0});
            Transform& leg = AddJoint("upperLeg" + s, hips_, {0.1f * x, -0.05f, 0});
            AddJoint("foot" + s, &AddJoint("lowerLeg" + s, &leg, {0, -0.43f, 0}), {0, -0.42f, 0});
        }
        legL_ = hips_->Find("upperLegL");
        std::string error;
        auto* controller = engine_.Assets().Get<AnimatorController>("Soldier", error);
        EXPECT_TRUE(controller) << error;
        animator_ = &Animate(*controller);
        // Half a second to reach a steady idle; the log is then emptied so that a test counts only
        // the lines it causes.
        Run(0.5f);
        engine_.GetLog().TakeLines();
    }
    // Without a sign, so a leg swung forward and one swung back by the same amount read alike.
    float LegSwing() const { return Quat::Angle(Quat::Identity(), legL_->LocalRotation()); }

    Transform* hips_;
    Transform* legL_;
    Animator* animator_;
};

}  // namespace

TEST_F(SoldierAnimationTest, WalkingSwingsTheLegsAfterTheCrossFade) {
    EXPECT_EQ(animator_->CurrentState(), "idle");
    EXPECT_LT(LegSwing(), 1);
    animator_->SetBool("yuru", true);
    Run(0.3f);
    EXPECT_EQ(animator_->CurrentState(), "walk");
    EXPECT_FALSE(animator_->IsInTransition());
    // Start values at the far ends of the possible range, so the first frame replaces both unless
    // it lies exactly there.
    float lowest = 180, highest = 0;
    // 54 frames are 0.9 seconds of walking, sampled every frame so that the extremes of the swing
    // are not missed.
    for (int i = 0; i < 54; ++i) {
        Run(kFrame);
        lowest = std::min(lowest, LegSwing());
        highest = std::max(highest, LegSwing());
    }
    EXPECT_GT(highest - lowest, 15);
    animator_->SetBool("yuru", false);
    Run(0.4f);
    EXPECT_EQ(animator_->CurrentState(), "idle");
    EXPECT_LT(LegSwing(), 1);
    EXPECT_EQ(engine_.GetLog().Pending().size(), 2u);  // the two footstep events found no receiver
}

TEST_F(SoldierAnimationTest, CrouchingLowersTheHipsForPlayerAndEnemyAlike) {
    // Both flags must give the same crouch: hips at least 0.3 lower, then back to within 0.02.
    // Clearing each one and waiting keeps the second round independent of the first.
    for (const char* flag : {"comelme", "comel"}) {
        SCOPED_TRACE(flag);
        animator_->SetBool(flag, true);
        Run(0.4f);
        EXPECT_LT(hips_->LocalPosition().y, 0.95f - 0.3f);
        animator_->SetBool(flag, false);
        Run(0.4f);
        EXPECT_NEAR(hips_->LocalPosition().y, 0.95f, 0.02f);
    }
}

TEST_F(SoldierAnimationTest, ParametersChooseTheState) {
    struct Case {
        std::initializer_list<const char*> flags;
        const char* state;
    };
    // The rows with two flags settle which one wins: "comelme" alone crouches, with "yuru" it
    // walks and with "atesEtme" it fires from the crouch, while "siperGecSag" gives way to
    // "atesEtme".
    const Case cases[] = {
        {{}, "idle"},
        {{"durma"}, "idle"},
        {{"yuru"}, "walk"},
        {{"kos"}, "run"},
        {{"yuru", "comelme"}, "walk"},
        {{"comelme"}, "crouch"},
        {{"comelme", "atesEtme"}, "crouchFire"},
        {{"atesDuz", "durma"}, "fire"},
        {{"siperGecSol", "durma"}, "coverLeft"},
        {{"siperGecSag"}, "coverRight"},
        {{"siperGecSag", "atesEtme"}, "fire"},
        {{"siperdeYuruSol"}, "coverWalkLeft"},
        {{"siperdeYuruSag"}, "coverWalkRight"},
        {{"ates"}, "fire"},
        {{"comel"}, "crouch"},
    };
    for (const Case& c : cases) {
        std::string names;
        for (const char* flag : c.flags) {
            animator_->SetBool(flag, true);
            names += std::string(flag) + " ";
        }
        // Six frames are enough even if the pose is still blending, because the state's name
        // changes when the transition starts.
        Run(0.1f);
        EXPECT_EQ(animator_->CurrentState(), c.state) << names;
        for (const char* flag : c.flags) {
            // No frame is run between clearing these flags and setting the next ones, so each case
            // starts from the state of the case before it and not from idle.
            animator_->SetBool(flag, false);
        }
    }
    // A flag the controller does not know would be logged as a parameter problem. Other lines,
    // such as events without a receiver, are allowed.
    for (const std::string& line : engine_.GetLog().Pending()) {
        EXPECT_EQ(line.find("parameter"), std::string::npos) << line;
    }
}

TEST_F(SoldierAnimationTest, HitPlaysOutAndDeathIsFinal) {
    animator_->SetBool("yuru", true);
    // Both are set before the same frame: the hit goes first, and since "yuru" is still on, the
    // figure ends up walking once the hit has played out.
    animator_->SetTrigger("vurul");
    Run(0.2f);
    EXPECT_EQ(animator_->CurrentState(), "hit");
    Run(0.4f);
    EXPECT_EQ(animator_->CurrentState(), "walk");

    animator_->SetTrigger("olum");
    Run(1.5f);
    EXPECT_EQ(animator_->CurrentState(), "death");
    EXPECT_LT(hips_->LocalPosition().y, 0.3f);
    // Another hit and a running flag would each move a living figure to another state; after death
    // neither has any effect.
    animator_->SetTrigger("vurul");
    animator_->SetBool("kos", true);
    Run(0.5f);
    EXPECT_EQ(animator_->CurrentState(), "death");
}

TEST_F(SoldierAnimationTest, FireCycleFollowsTheFireRate) {
    animator_->SetFloat("atisHizi", 10);
    animator_->SetBool("atesDuz", true);
    Run(0.5f);
    EXPECT_EQ(animator_->CurrentState(), "fire");
    // A rate of 10 for half a second gives 10 x 0.5 = 5 rounds, and the normalised time keeps
    // counting past 1. The tolerance of half a round covers the start of the state.
    EXPECT_NEAR(animator_->NormalizedTime(), 5.0f, 0.5f);
}
