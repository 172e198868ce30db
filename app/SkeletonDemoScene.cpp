/*
 * Shows a grid of animated skeleton sets, one labelled armature per cell. init walks the table of
 * sets and hands each to addSet, which loads the two data files, applies the cell's change, scales
 * the node to the room its animation needs and starts it. That room is measured on a separate
 * armature, so the visible one is not advanced by it. The last cell reuses addSet with a change
 * that swaps in displays from a second pair of files.
 */
#include "app/SkeletonDemoScene.h"

#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/dragonbones/ArmatureNode.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace nubo {

namespace {

// One row of the table: the label shown, the folder under the fixtures folder, the two file names
// in it, and the armature and animation to play.
struct DemoSet {
    const char* label;
    const char* folder;
    const char* skeleton;
    const char* atlas;
    const char* armature;
    const char* animation;
};

// The order here is the cell order. These eleven sets and the swapped movie fill the 3 by 4 grid
// exactly, so another set needs a larger kRows or kColumns.
constexpr DemoSet kSets[] = {
    {"knight_4_5", "knight_4_5", "Knight.json", "Knight_texture_1.json", "knight", "run"},
    {"dragonboy_4_5", "dragonboy_4_5", "DragonBoy.json", "DragonBoy_texture_1.json", "", "walk"},
    {"dragon_boy_5_0", "dragon_boy_5_0", "dragon_boy_ske.json", "dragon_boy_tex.json", "", "walk"},
    {"dragon_5_5", "dragon_5_5", "Dragon_ske.json", "Dragon_tex.json", "", "walk"},
    {"dragon_4_5", "dragon_4_5", "Dragon.json", "texture.json", "", "walk"},
    {"mecha_1406_5_5", "mecha_1406_5_5", "mecha_1406_ske.json", "mecha_1406_tex.json", "", "walk"},
    {"progress_bar_5_5", "progress_bar_5_5", "progress_bar_ske.json", "progress_bar_tex.json", "",
     "idle"},
    {"effect_5_5", "effect_5_5", "effect_ske.json", "effect_tex.json", "", "skill"},
    {"starter_5_5", "starter_5_5", "starter_ske.json", "starter_tex.json", "", "throw"},
    {"replace main", "replace_slot_display_5_0", "main_ske.json", "main_tex.json", "", "idle"},
    {"replace movie", "replace_slot_display_5_0", "replace_ske.json", "replace_tex.json",
     "MyDisplay", "newAnimation"},
};

constexpr float kLabelSize = 20;
// The strip at the bottom of each cell that is kept free for the label.
constexpr float kLabelHeight = 28;
// How much of its cell an armature may fill.
constexpr float kFill = 0.85f;
// The span of an animation sampled to find how much room it needs.
constexpr int kBoundsSamples = 24;

Size cellSize() {
    Size window = Director::getInstance().getWinSize();
    return {window.width / SkeletonDemoScene::kColumns, window.height / SkeletonDemoScene::kRows};
}

// The bottom-left corner of a cell. Cells count from the top left while y grows upwards, hence the
// flipped row: in a 960 by 640 window cells are 320 by 160, and cell 4 (column 1, row 1) starts at
// (320, 320).
Vec2 cellOrigin(int cell) {
    Size size = cellSize();
    int column = cell % SkeletonDemoScene::kColumns;
    int row = cell / SkeletonDemoScene::kColumns;
    return {column * size.width, (SkeletonDemoScene::kRows - 1 - row) * size.height};
}

// Where the animation's pose goes over its first two seconds, played on a copy so that the
// shown armature starts from the beginning.
Rect animationBounds(const std::shared_ptr<const SkeletonData>& skeleton,
                     const std::shared_ptr<const TextureAtlasData>& atlas,
                     const std::string& armature, const std::string& animation,
                     const SkeletonDemoScene::Change& change) {
    auto probe = Armature::build(skeleton, atlas, armature);
    // The probe gets the same change as the shown armature, so that swapped displays count towards
    // the measured size.
    change(*probe);
    probe->play(animation, 0);
    Rect bounds = probe->bounds();
    for (int i = 0; i < kBoundsSamples; ++i) {
        // 24 samples of a twelfth of a second cover the two seconds.
        probe->advanceTime(1.0f / 12);
        Rect pose = probe->bounds();
        // While nothing has had a size yet, the pose replaces the bounds instead of joining them,
        // so that an empty rectangle's origin does not stretch the result.
        if (bounds.size.width <= 0 && bounds.size.height <= 0) {
            bounds = pose;
        } else if (pose.size.width > 0 || pose.size.height > 0) {
            bounds = bounds.unionWith(pose);
        }
    }
    return bounds;
}

// Scales and places the node so that `bounds` fill its cell above the label.
void fitIntoCell(ArmatureNode& node, const Rect& bounds, int cell) {
    Size size = cellSize();
    Vec2 origin = cellOrigin(cell);
    float room = size.height - kLabelHeight;
    // The tighter direction decides, which keeps the proportions. With a 320 by 160 cell the room
    // is 132 high, so bounds of 200 by 400 give 0.85 * min(1.6, 0.33), about 0.28. Bounds without
    // width or height keep scale 1 and avoid a division by zero.
    float scale = bounds.size.width > 0 && bounds.size.height > 0
                      ? kFill * std::min(size.width / bounds.size.width, room / bounds.size.height)
                      : 1;
    node.setScale(scale);
    // The bounds are in the armature's own unscaled space, so their middle is scaled before it is
    // subtracted. That puts the middle of the drawing, not the node's origin, at the centre of the
    // room.
    node.setPosition(origin.x + size.width / 2 - bounds.midX() * scale,
                     origin.y + kLabelHeight + room / 2 - bounds.midY() * scale);
}

void addLabel(Scene& scene, const std::string& text, int cell) {
    Label* label = Label::createWithSystemFont(text, Label::kDefaultFamily, kLabelSize);
    label->setTextColor(Color4B(230, 230, 230, 255));
    Vec2 origin = cellOrigin(cell);
    label->setPosition(origin.x + cellSize().width / 2, origin.y + kLabelHeight / 2);
    scene.addChild(label);
}

}  // namespace

std::string SkeletonDemoScene::fixturesFolder() {
    const char* fromEnvironment = std::getenv(kFixturesVariable);
    // A variable that is set but empty counts as unset.
    std::string root =
        fromEnvironment && *fromEnvironment ? fromEnvironment : NUBO_DEFAULT_FIXTURES_DIR;
    return (std::filesystem::path(root) / "dragonbones").string();
}

bool SkeletonDemoScene::init() {
    if (!Scene::init()) {
        return false;
    }
    std::string folder = fixturesFolder();
    if (!std::filesystem::is_directory(folder)) {
        Log::print(kNoFixturesLog, folder.c_str());
        // Without the fixtures the scene still opens, only empty, and the log line tells why.
        return true;
    }
    int cell = 0;
    for (const DemoSet& set : kSets) {
        addSet(cell++, set.label, folder + "/" + set.folder, set.skeleton, set.atlas, set.armature,
               set.animation, [](Armature&) {});
    }
    // The loop has left `cell` one past the last set, which is the next free cell.
    addSwappedMovie(cell, folder + "/replace_slot_display_5_0");
    return true;
}

ArmatureNode* SkeletonDemoScene::addSet(int cell, const std::string& label,
                                        const std::string& folder, const std::string& skeletonFile,
                                        const std::string& atlasFile, const std::string& armature,
                                        const std::string& animation, const Change& change) {
    auto skeleton = SkeletonData::loadFile(folder + "/" + skeletonFile);
    auto atlas = TextureAtlasData::loadFile(folder + "/" + atlasFile);
    ArmatureNode* node = ArmatureNode::createWithData(skeleton, atlas, armature);
    // Without an armature there is nothing to fit or play, but the node and its label are still
    // added, so the cell shows which set is missing.
    if (node->getArmature()) {
        // The change comes before play, so the animation starts with the displays already swapped.
        change(*node->getArmature());
        fitIntoCell(*node, animationBounds(skeleton, atlas, armature, animation, change), cell);
        node->play(animation, 0);
        // The label is captured by value because the listener is called after this method has
        // returned.
        node->setEventListener([label](const ArmatureEvent& event) {
            Log::print(kEventLog, label.c_str(), event.name.c_str());
        });
    }
    addChild(node);
    addLabel(*this, label, cell);
    return node;
}

void SkeletonDemoScene::addSwappedMovie(int cell, const std::string& folder) {
    auto otherSkeleton = SkeletonData::loadFile(folder + "/main_ske.json");
    auto otherAtlas = TextureAtlasData::loadFile(folder + "/main_tex.json");
    // The ball's fifth image becomes the other file's whole armature, its second the other
    // file's weapon.
    addSet(
        cell, kSwappedLabel, folder, "replace_ske.json", "replace_tex.json", "MyDisplay",
        "newAnimation", [&](Armature& movie) {
            // Display indices count from 0, so 4 is the fifth image. addSet runs this change
            // twice, on the shown armature and on the probe, so it must give the same result each
            // time. It runs only during that call, which is why capturing the locals by reference
            // works.
            movie.replaceSlotDisplay("ball", 4, {otherSkeleton, otherAtlas, "MyArmature", "", ""});
            movie.replaceSlotDisplay("ball", 1,
                                     {otherSkeleton, otherAtlas, "", "weapon", "weapon_1004_1"});
        });
}

}  // namespace nubo
