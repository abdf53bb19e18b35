/*
 * Keeps an agent's goal and movement settings and passes changes on to the NavigationSystem, which
 * does the crowd work. Setters store the value first and then call the system, so the settings and
 * goal can be set while no system is attached. The path queries run the other way: they combine
 * the goal flags kept here with the live crowd agent found through crowdIndex_, and fall back to
 * fixed answers when there is none.
 */
#include "platform/nav/NavMeshAgent.h"

#include <DetourCrowd.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"
#include "platform/nav/NavigationSystem.h"

namespace kestrova {

namespace {

// Null while the agent is not placed or no crowd exists, so each caller must handle that case.
const dtCrowdAgent* CrowdAgentOf(const NavigationSystem* system, int index) {
    if (!system || index < 0 || !system->Crowd()) {
        return nullptr;
    }
    return system->Crowd()->getAgent(index);
}

// True from the moment a target is requested until its path search ends, whether it succeeds or
// fails.
bool Searching(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

void NavMeshAgent::Reflect(Reflector& r) {
    r.Field("speed", speed_);
    r.Field("acceleration", acceleration_);
    r.Field("angularSpeed", angularSpeed_);
    r.Field("stoppingDistance", stoppingDistance_);
    r.Field("radius", radius_);
    r.Field("height", height_);
    r.Field("avoidance", avoidance_);
    r.Field("isStopped", isStopped_);
    r.Method("SetDestination", &NavMeshAgent::SetDestination);
    r.Method("Warp", &NavMeshAgent::Warp);
    r.Method("ResetPath", &NavMeshAgent::ResetPath);
}

void NavMeshAgent::OnFieldsChanged() {
    Log& log = GetEngine().GetLog();
    // Written as !(x > 0) so that NaN is caught as well as zero and negatives. Only the bad value
    // is replaced: radius -1 with height 3 becomes 0.5 and 3.
    if (!(radius_ > 0) || !(height_ > 0)) {
        log.Warning("\"" + Owner().Name() +
                    "\" NavMeshAgent: radius and height must be above 0; using 0.5 and 2");
        radius_ = radius_ > 0 ? radius_ : 0.5f;
        height_ = height_ > 0 ? height_ : 2;
    }
    if (speed_ < 0 || acceleration_ < 0) {
        log.Warning("\"" + Owner().Name() + "\" NavMeshAgent: speed and acceleration must not be negative");
        speed_ = std::max(0.0f, speed_);
        acceleration_ = std::max(0.0f, acceleration_);
    }
    SetStopped(isStopped_);
    PushParameters();
}

void NavMeshAgent::OnEnable() {
    if (auto* system = GetEngine().GetModule<NavigationSystem>()) {
        system->Register(*this);
    } else {
        GetEngine().GetLog().Warning("\"" + Owner().Name() + "\" NavMeshAgent: no navigation system");
    }
}

void NavMeshAgent::OnDisable() {
    if (system_) {
        system_->Unregister(*this);
    }
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    Vec3 onMesh = target;
    // Without a current mesh there is nothing to snap to, so the target is accepted as given. A
    // failed search returns before any member changes, which keeps the previous goal intact.
    if (system_ && system_->Current() && !system_->NearestPoint(target, onMesh)) {
        GetEngine().GetLog().Warning("\"" + Owner().Name() +
                                     "\" NavMeshAgent: no navigation mesh near the destination");
        return false;
    }
    destination_ = onMesh;
    hasDestination_ = true;
    arrived_ = false;
    // Cleared before the send: while it is false, RemainingDistance measures a straight line
    // instead of reading corners that belong to the old goal.
    destinationSent_ = false;
    if (system_) {
        system_->SendDestination(*this);
    }
    return true;
}

void NavMeshAgent::SetStopped(bool stopped) {
    bool was = isStopped_;
    isStopped_ = stopped;
    if (!system_ || stopped == was) {
        return;
    }
    if (stopped) {
        system_->Stop(*this);
    } else {
        // The goal was kept while stopped, so resuming asks for it again.
        system_->SendDestination(*this);
    }
}

void NavMeshAgent::ResetPath() {
    // destination_ keeps its old value; the queries look at this flag first, so it no longer
    // counts.
    hasDestination_ = false;
    arrived_ = false;
    if (system_) {
        system_->ClearTarget(*this);
    }
}

bool NavMeshAgent::Warp(Vec3 position) {
    if (!system_ || !system_->Warp(*this, position)) {
        return false;
    }
    // The path has to start from the new place, so an unfinished goal is sent again. One already
    // reached is not, or the agent would walk back to it.
    if (hasDestination_ && !arrived_) {
        system_->SendDestination(*this);
    }
    return true;
}

// A value set again is not pushed: soldiers set their walking speed every frame, and the
// crowd's copy of the parameters is cold by then.
void NavMeshAgent::SetSpeed(float speed) {
    // Negative values and NaN both become 0.
    float clamped = speed > 0 ? speed : 0;
    if (clamped == speed_) {
        return;
    }
    speed_ = clamped;
    PushParameters();
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    float clamped = acceleration > 0 ? acceleration : 0;
    if (clamped == acceleration_) {
        return;
    }
    acceleration_ = clamped;
    PushParameters();
}

void NavMeshAgent::SetAvoidance(bool avoidance) {
    if (avoidance == avoidance_) {
        return;
    }
    avoidance_ = avoidance;
    PushParameters();
}

void NavMeshAgent::PushParameters() {
    if (system_) {
        system_->PushParameters(*this);
    }
}

float NavMeshAgent::RemainingDistance() const {
    const dtCrowdAgent* ag = CrowdAgentOf(system_, crowdIndex_);
    // 0 also means no goal or no crowd agent, so it does not prove arrival by itself.
    if (!hasDestination_ || !ag) {
        return 0;
    }
    Vec3 at{ag->npos[0], ag->npos[1], ag->npos[2]};
    // With no usable corners the straight line to the goal stands in for the path. This also keeps
    // the ncorners - 1 index below from going negative.
    if (!destinationSent_ || Searching(ag->targetState) || ag->ncorners == 0) {
        return arrived_ ? 0 : Vec3::Distance(at, destination_);
    }
    // Sums the legs from corner to corner. From (0,0,0) by way of (3,0,0) to (3,0,4) the total is
    // 3 + 4 = 7.
    float total = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        Vec3 corner{ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]};
        total += Vec3::Distance(at, corner);
        at = corner;
    }
    // The crowd looks only a few corners ahead. Unless the last one is the path's end, the rest is
    // added as a straight line: with the goal at (3,0,10), 7 + 6 = 13.
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        total += Vec3::Distance(at, destination_);
    }
    return total;
}

bool NavMeshAgent::HasPath() const {
    const dtCrowdAgent* ag = CrowdAgentOf(system_, crowdIndex_);
    // Does not look at isStopped_, unlike PathPending. The two are never true together, since a
    // valid target is not a searching one.
    return ag && hasDestination_ && destinationSent_ && !arrived_ &&
           ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::PathPending() const {
    if (!hasDestination_ || arrived_ || isStopped_) {
        return false;
    }
    const dtCrowdAgent* ag = CrowdAgentOf(system_, crowdIndex_);
    // A goal that has not been sent, or whose agent is not in the crowd yet, counts as pending
    // too.
    return !destinationSent_ || !ag || Searching(ag->targetState);
}

Vec3 NavMeshAgent::Velocity() const {
    const dtCrowdAgent* ag = CrowdAgentOf(system_, crowdIndex_);
    return ag ? Vec3{ag->vel[0], ag->vel[1], ag->vel[2]} : Vec3::Zero();
}

}  // namespace kestrova
