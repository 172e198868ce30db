/*
 * Sends up the balloons of the closing celebration and starts its cheer. onRun hands each index to
 * addBalloon, which derives picture, column and wave from that index alone, so no state is kept
 * between balloons. contentNeeds builds the same file names from the same constants, so the two
 * have to change together.
 */
#include "game/steps/StepEndView.h"

#include <string>

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboSoundManager.h"

namespace nubo {

void StepEndView::onRun() {
    for (int i = 0; i < kBalloonCount; ++i) {
        addBalloon(i);
    }
    NuboSoundManager::getInstance().onPlayEffect(kCheerSound);
}

void StepEndView::addBalloon(int index) {
    const int picture = index % kBalloonPictures + 1;
    Sprite* balloon = Sprite::create(kBalloonPrefix + std::to_string(picture) + kBalloonSuffix);
    addChild(balloon);
    balloon->setScale(NuboScreenManager::getInstance().getScreenSmallScale680_1024());
    const Size window = Director::getInstance().getWinSize();
    // getContentSize leaves the node's own scale out, so the scale has to be set before this line
    // reads it back.
    const float halfHeight = 0.5f * balloon->getContentSize().height * balloon->getScaleY();
    // The picture number doubles as the column number: indexes 0 and 5 both give picture 1, at one
    // sixth of the window width.
    const float x = window.width / kColumnDivisions * static_cast<float>(picture);
    balloon->setPosition(x, -halfHeight);
    // For a non-negative random number this gives 1.0 to 2.9 seconds in steps of a tenth; the cast
    // comes before the division to keep the fraction.
    const float duration = static_cast<float>(Random::next() % 20 + 10) / 10;
    // Up until its lower edge has left the top of the window.
    auto* rise = MoveTo::create(duration, {x, window.height + halfHeight});
    // Indexes 0 to 4 rise at once; 5 to 9 wait in the same columns, out of sight below the edge.
    if (index < kBalloonPictures) {
        balloon->runAction(Sequence::create(rise, RemoveSelf::create()));
    } else {
        balloon->runAction(
            Sequence::create(DelayTime::create(kSecondWaveDelay), rise, RemoveSelf::create()));
    }
}

ContentNeeds StepEndView::contentNeeds() {
    ContentNeeds needs;
    needs.owner = "StepEndView";
    for (int picture = 1; picture <= kBalloonPictures; ++picture) {
        needs.pictures.push_back(kBalloonPrefix + std::to_string(picture) + kBalloonSuffix);
    }
    needs.sounds = {kCheerSound};
    return needs;
}

}  // namespace nubo
