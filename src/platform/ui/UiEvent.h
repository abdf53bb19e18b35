#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPath.h"
#include "platform/ui/UiCall.h"

namespace kestrova {

// An event of a control: the operations bound in the scene (`calls`, a reflected field), then the
// listeners added by code, in the order they were added. `Args` is empty or the one value the
// event carries.
template <class... Args>
class UiEvent {
    static_assert(sizeof...(Args) <= 1, "a control event carries at most one value");

public:
    using Listener = std::function<void(Args...)>;

    std::vector<UiCall> calls;

    // Returns a number for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    // Fires the event for `source` (whose name goes into error lines). A bound call that fails is
    // logged and skipped. Listeners added or removed while it runs take effect the next time.
    void Invoke(Component& source, Args... args) {
        Json value = ValueOf(args...);
        Engine& engine = source.GetEngine();
        std::vector<UiCall> bound = calls;
        for (const UiCall& call : bound) {
            std::string error;
            if (!call.Invoke(engine, value, error)) {
                engine.GetLog().Error(ObjectPath::Of(source.Owner()) + " (" + std::string(source.TypeName()) +
                                      "): " + error);
            }
        }
        std::vector<Entry> current = listeners_;
        for (Entry& entry : current) {
            entry.listener(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    static Json ValueOf() { return Json(); }
    template <class T>
    static Json ValueOf(const T& value) {
        return Json(value);
    }

    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace kestrova
