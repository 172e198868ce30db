/*
 * Applies the stored visibility flag to the target node when the action executes.
 */
#include "engine/actions/SetVisible.h"

#include "engine/scene/Node.h"

namespace nubo {

void SetVisible::execute() {
    target_->setVisible(visible_);
}

}  // namespace nubo
