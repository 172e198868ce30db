/*
 * Plays short one-off animations on a node the caller hands in and keeps no state between calls.
 * The pulses differ just in their factor lists, which playScaleSteps turns into one eased
 * sequence. The sparkle passes its burst to NuboEffectLayer and its sound to NuboSoundManager. A
 * null node is logged and nothing plays.
 */
#include "game/frame/NuboEffectManager.h"

#include <string>
#include <vector>

#include "engine/actions/EaseBackOut.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboSoundManager.h"

namespace nubo {

NuboEffectManager& NuboEffectManager::getInstance() {
    static NuboEffectManager* manager = new NuboEffectManager();
    return *manager;
}

void NuboEffectManager::playScaleSteps(Node* node, std::initializer_list<float> factors) {
    if (!node) {
        Log::print("NuboEffectManager: no node to pulse");
        return;
    }
    // Read once before the steps are built, because ScaleTo takes absolute targets: at a scale of
    // 0.5 the factors 1.2 and 1.0 become 0.6 and 0.5. A list has to end in 1.0 to bring the node
    // back.
    float scale = node->getScale();
    std::vector<FiniteTimeAction*> steps;
    for (float factor : factors) {
        steps.push_back(EaseBackOut::create(ScaleTo::create(kPulseStepDuration, factor * scale)));
    }
    node->runAction(Sequence::createWithList(steps));
}

void NuboEffectManager::playToBigToSmall(Node* node) {
    playScaleSteps(node, {1.2f, 1.0f});
}

void NuboEffectManager::playToBigToSmallDouble(Node* node) {
    playScaleSteps(node, {1.2f, 0.9f, 1.05f, 1.0f});
}

void NuboEffectManager::playToSmallToBig(Node* node) {
    playScaleSteps(node, {0.8f, 1.0f});
}

void NuboEffectManager::PlayRotation(Node* node) {
    if (!node) {
        Log::print("NuboEffectManager: no node to turn");
        return;
    }
    // The angles are absolute targets, so the second step names 360 rather than a further 180.
    node->runAction(Sequence::create(RotateTo::create(kHalfTurnDuration, 180),
                                     RotateTo::create(kHalfTurnDuration, 360)));
}

void NuboEffectManager::addDressUpPar(Node* node) {
    if (!node) {
        Log::print("NuboEffectManager: no node for the dress-up sparkle");
        return;
    }
    // The remainder is shifted to start at 1: a draw of 7 leaves 3 and picks sanhua4.plist.
    int n = Random::next() % kDressUpParticleCount + 1;
    NuboEffectLayer::getInstance()->addParticle(dressUpParticleFile(n).c_str(), node);
    NuboSoundManager::getInstance().onPlayEffect(kDressUpSound);
}

std::string NuboEffectManager::dressUpParticleFile(int n) {
    return kDressUpParticlePrefix + std::to_string(n) + kDressUpParticleSuffix;
}

ContentNeeds NuboEffectManager::contentNeeds() {
    ContentNeeds needs{.owner = "NuboEffectManager", .sounds = {kDressUpSound}};
    // Uses the same name builder as the burst, so the declared files follow kDressUpParticleCount.
    for (int n = 1; n <= kDressUpParticleCount; ++n) {
        needs.particles.push_back(dressUpParticleFile(n));
    }
    return needs;
}

}  // namespace nubo
