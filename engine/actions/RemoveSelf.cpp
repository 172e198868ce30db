/*
 * Takes the target node out of its parent when the action executes.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace nubo {

void RemoveSelf::execute() {
    target_->removeFromParentAndCleanup(true);
}

}  // namespace nubo
