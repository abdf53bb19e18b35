#pragma once

#include "enemies/FieldOfView.h"
#include "platform/core/EngineModule.h"

namespace kestrova {

class Engine;

// The one set of working lists every view cone of an engine redraws in. Cones redraw one at a
// time, and a crowd's cones each with lists of their own would spread that work over the caches.
class ConeWork final : public EngineModule {
public:
    // The engine's lists, made on first use.
    static FieldOfView::Scratch& Of(Engine& engine);

private:
    FieldOfView::Scratch scratch_;
};

}  // namespace kestrova
