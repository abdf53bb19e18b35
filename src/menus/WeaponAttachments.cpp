/*
 * Finds the weapon rack with a queue of transforms, so the match nearest the root wins, and lists
 * its models.
 */
#include "menus/WeaponAttachments.h"

#include <deque>

#include "platform/core/Transform.h"

namespace kestrova {

std::vector<Ref<GameObject>> RackModels(GameObject& root) {
    std::deque<Transform*> open{&root.GetTransform()};
    while (!open.empty()) {
        Transform* at = open.front();
        open.pop_front();
        if (at->Owner().Name() == "WeaponRack") {
            std::vector<Ref<GameObject>> models;
            // Direct children only: a model's position here is its weapon number, so inserting a
            // child renumbers those after it.
            for (Transform* model : at->Children()) {
                models.emplace_back(model->Owner());
            }
            return models;
        }
        open.insert(open.end(), at->Children().begin(), at->Children().end());
    }
    return {};
}

}  // namespace kestrova
