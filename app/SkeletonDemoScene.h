#pragma once

#include <functional>
#include <string>

#include "engine/scene/Scene.h"

namespace nubo {

class Armature;
class ArmatureNode;

// The scene of `nubo --demo skeletons`: every exported skeleton set of the shared fixtures
// animating in a grid of cells, each named under it, so that meshes, skinning, deforms, IK,
// nested armatures, blend modes and display swaps can be watched and screenshot side by side.
// The last cell shows the movie clip with a display taken from the other file of its pair.
// Events the animations pass are logged, so scripts can wait for them.
class SkeletonDemoScene : public Scene {
public:
    static constexpr const char* kFixturesVariable = "NUBO_FIXTURES_DIR";
    static constexpr const char* kNoFixturesLog = "skeleton demo: no DragonBones sets under %s";
    static constexpr const char* kEventLog = "skeleton demo: %s passed %s";
    static constexpr const char* kSwappedLabel = "swapped across files";
    static constexpr int kColumns = 3;
    static constexpr int kRows = 4;

    // What a cell does to its armature before it starts playing.
    using Change = std::function<void(Armature&)>;

    static SkeletonDemoScene* create() { return nubo::create<SkeletonDemoScene>(); }
    bool init() override;

    // Where the sets are read from: $NUBO_FIXTURES_DIR/dragonbones, else the fixtures folder
    // the program was built beside.
    static std::string fixturesFolder();

private:
    ArmatureNode* addSet(int cell, const std::string& label, const std::string& folder,
                         const std::string& skeleton, const std::string& atlas,
                         const std::string& armature, const std::string& animation,
                         const Change& change);
    void addSwappedMovie(int cell, const std::string& folder);
};

}  // namespace nubo
