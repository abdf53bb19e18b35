/*
 * Looks the shared lists up as an engine module, adding that module the first time none is found.
 */
#include "enemies/ConeWork.h"

#include <memory>

#include "platform/core/Engine.h"

namespace kestrova {

FieldOfView::Scratch& ConeWork::Of(Engine& engine) {
    if (ConeWork* work = engine.GetModule<ConeWork>()) {
        return work->scratch_;
    }
    return engine.AddModule(std::make_unique<ConeWork>()).scratch_;
}

}  // namespace kestrova
