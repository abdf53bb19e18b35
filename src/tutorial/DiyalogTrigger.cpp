/*
 * Looks up a dialogue box afresh at each trigger and starts the held conversation on it, so the
 * box must be shown before the call. With none found it only logs a warning; the conversation is
 * not kept waiting for a later box.
 */
#include "tutorial/DiyalogTrigger.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflector.h"
#include "platform/core/Scene.h"
#include "tutorial/DiyalogSistem2.h"

namespace kestrova {

void DiyalogTrigger::Reflect(Reflector& r) {
    r.Field("diyalog", diyalog);
    r.Method("TriggerDiyalog", &DiyalogTrigger::TriggerDiyalog);
}

void DiyalogTrigger::TriggerDiyalog() {
    DiyalogSistem2* box = ShownBox();
    if (!box) {
        GetEngine().GetLog().Warning("DiyalogTrigger on \"" + Owner().Name() + "\": no shown dialogue box");
        return;
    }
    // Passed by value, so the held sentences stay whole for another trigger.
    box->StartDiyalog(diyalog);
}

DiyalogSistem2* DiyalogTrigger::ShownBox() const {
    for (const auto& object : Owner().GetScene().Objects()) {
        if (!object->ActiveInHierarchy() || object->IsBeingDestroyed()) {
            continue;
        }
        if (auto* box = object->GetComponent<DiyalogSistem2>(); box && box->Enabled()) {
            return box;
        }
    }
    return nullptr;
}

}  // namespace kestrova
