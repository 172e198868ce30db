#pragma once

#include <initializer_list>
#include <string>

#include "engine/content/ContentNeeds.h"

namespace nubo {

class Node;

// The canned animations that views run on buttons and items, and the dress-up sparkle. Each
// reads the node's uniform scale when it starts and ends there; none stops what the node is
// already running, so two pulses started close together overlap.
class NuboEffectManager {
public:
    static constexpr float kPulseStepDuration = 0.2f;
    static constexpr float kHalfTurnDuration = 0.5f;
    static constexpr int kDressUpParticleCount = 4;
    static constexpr const char* kDressUpParticlePrefix = "sanhua";
    static constexpr const char* kDressUpParticleSuffix = ".plist";
    static constexpr const char* kDressUpSound = "dress.mp3";
    // The description of sparkle burst n, 1 to kDressUpParticleCount.
    static std::string dressUpParticleFile(int n);
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();

    static NuboEffectManager& getInstance();

    // Up to 1.2 times the scale and back.
    void playToBigToSmall(Node* node);
    // 1.2, 0.9, 1.05 times the scale and back: a bounce that settles.
    void playToBigToSmallDouble(Node* node);
    // Down to 0.8 times the scale and back.
    void playToSmallToBig(Node* node);
    // Two half turns to a full turn.
    void PlayRotation(Node* node);
    // One of the four sparkle bursts at the node's world position, with its sound.
    void addDressUpPar(Node* node);

private:
    NuboEffectManager() = default;

    // Scales through the factors of the node's starting scale, one back-out step each.
    static void playScaleSteps(Node* node, std::initializer_list<float> factors);
};

}  // namespace nubo
