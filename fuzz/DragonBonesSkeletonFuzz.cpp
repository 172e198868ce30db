#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/dragonbones/Armature.h"
#include "engine/render/CairoRenderer.h"
#include "fuzz/QuietFuzzLog.h"

namespace {

// An atlas with a few entries whatever the skeleton names, so that images and meshes reach the
// drawing path; the names are the usual short ones fuzzed files are likely to use.
const std::shared_ptr<const nubo::TextureAtlasData>& fuzzAtlas() {
    static const auto atlas = nubo::TextureAtlasData::loadText(
        R"({"imagePath": "fuzz.png", "SubTexture": [{"name": "a", "width": 8, "height": 8},
            {"name": "b", "x": 8, "width": 4, "height": 4, "rotated": true},
            {"name": "m", "width": 16, "height": 16, "frameX": -2, "frameWidth": 20}]})",
        "", "fuzz atlas");
    return atlas;
}

// Draws the pose into a small target, meshes through the triangle rasteriser, so that fuzzed
// vertices and transforms reach the pixels too.
void draw(const nubo::Armature& armature) {
    static const auto renderer = nubo::CairoRenderer::create(nubo::Size(64, 64));
    static const nubo::RefPtr<nubo::Texture> texture = nubo::create<nubo::Texture>(32, 32);
    const nubo::AffineTransform place{0.25f, 0, 0, 0.25f, 32, 32};
    for (const nubo::DrawItem& item : armature.drawList()) {
        renderer->setBlend(item.blend);
        if (item.isMesh()) {
            renderer->drawTriangles(*texture, {*item.positions, *item.texCoords, *item.triangles},
                                    place * item.transform, 0.5f, {200, 100, 50});
        } else {
            renderer->drawTexture(
                *texture, {item.region->x, item.region->y, item.region->width, item.region->height},
                place * item.transform, 1, nubo::Color3B::white());
        }
    }
    renderer->setBlend(nubo::Renderer::Blend::Normal);
}

void exercise(nubo::Armature& armature) {
    for (const nubo::SkinData& skin : armature.data().skins) {
        armature.setSkin(skin.name);
    }
    armature.setEventListener([](const nubo::ArmatureEvent&) {});
    for (const nubo::AnimationData& animation : armature.data().animations) {
        armature.play(animation.name, 2, 0.05f);
        for (float step : {0.0f, 1.0f / 60, 1.0f / 7, 3.0f}) {
            armature.advanceTime(step);
        }
        draw(armature);
        armature.bounds();
    }
}

}  // namespace

// Feeds arbitrary bytes to the skeleton reader and plays whatever loads, every armature, skin
// and animation, with IK, meshes, deforms, draw orders and events, and draws it: it must log
// and carry on, never crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuietFuzzLog quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    auto skeleton = nubo::SkeletonData::loadText(text, "fuzz_ske.json");
    if (skeleton) {
        for (const nubo::ArmatureData& data : skeleton->armatures()) {
            if (auto armature = nubo::Armature::build(skeleton, fuzzAtlas(), data.name)) {
                exercise(*armature);
            }
        }
    }
    return 0;
}
