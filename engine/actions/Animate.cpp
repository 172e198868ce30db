/*
 * Maps progress to an index into the file list and changes the sprite's texture only when that
 * index changes.
 */
#include "engine/actions/Animate.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace nubo {

bool Animate::init(const std::vector<std::string>& files, float delayPerFrame) {
    // The negated comparison also rejects a NaN delay.
    if (files.empty() || !(delayPerFrame > 0)) {
        Log::print("animate: needs frames and a positive delay");
        return false;
    }
    files_ = files;
    return initWithDuration(delayPerFrame * static_cast<float>(files.size()));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Matches no frame index, so the first update() of each run sets a texture.
    shown_ = -1;
    isSprite_ = dynamic_cast<Sprite*>(target) != nullptr;
    if (!isSprite_) {
        Log::print("animate: target %s is not a sprite", target->getName().c_str());
    }
}

void Animate::update(float t) {
    if (!isSprite_) {
        return;
    }
    const int count = static_cast<int>(files_.size());
    // With 4 files, t = 0.5 gives frame 2, while t = 1 gives 4 and is clamped to 3.
    int frame = std::clamp(static_cast<int>(t * static_cast<float>(count)), 0, count - 1);
    if (frame == shown_) {
        return;
    }
    // Recorded before the lookup, so a missing file is not looked up again on every step.
    shown_ = frame;
    // The file lookup reports a missing frame once; the sprite keeps the image it has.
    if (TextureCache::getInstance().addImage(files_[frame])) {
        static_cast<Sprite*>(target_)->setTexture(files_[frame]);
    }
}

}  // namespace nubo
