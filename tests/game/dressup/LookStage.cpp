/*
 * Builds a small dressing scene in code and lets tests read back what ended up on it. The
 * constructor makes a view with a background and a UI node, hangs sized empty slots in them by
 * walking the catalogue's rules, and adds the view to the main layer. The helpers then read live
 * state: a slot's children, a stage's recorded sound calls and the sprites on the effect layer.
 */
#include "tests/game/dressup/LookStage.h"

#include "engine/base/MissingLookups.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "game/dressup/LookCatalog.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboMainLayer.h"
#include "game/toolkit/DragonBonesView.h"

namespace nubo::test {
namespace {

// Centres the slot with the size its parent has at this moment, so a parent needs its size first:
// in the 400 by 700 girl a slot sits at (200, 350).
Node* addSlot(Node* parent, const std::string& name, Size size) {
    Node* slot = create<Node>();
    slot->setName(name);
    slot->setContentSize(size);
    slot->setAnchorPoint({0.5f, 0.5f});
    slot->setPosition(parent->getContentSize().width / 2, parent->getContentSize().height / 2);
    parent->addChild(slot);
    return slot;
}

}  // namespace

LookStage::LookStage() {
    FileUtils::getInstance().setContentRoot(NUBO_CONTENT_DIR);
    view_ = create<SaveFaceView>();
    Node* ui = create<Node>();
    ui->setContentSize({680, 1024});
    Node* background = create<Node>();
    background->setContentSize({680, 1024});
    view_->addChild(background);
    view_->addChild(ui);
    view_->setUIBgNode(background);
    view_->setUINode(ui);

    const Size side{kSlotSide, kSlotSide};
    Node* girl = addSlot(ui, LookCatalog::kGirlName, {400, 700});
    Node* basket = addSlot(ui, LookCatalog::kBasketName, {300, 280});
    for (const LookRule& rule : LookCatalog::rules()) {
        for (const std::vector<std::string>& path : rule.slots) {
            // A background rule hangs its slots on the background whatever their path says.
            // Otherwise the first name of the path picks the girl, and any other first name falls
            // to the basket. Just the last name is given to a node, so names in between get none.
            Node* parent = rule.root == LookRule::Root::Background  ? background
                           : path.front() == LookCatalog::kGirlName ? girl
                                                                    : basket;
            addSlot(parent, path.back(), side);
        }
    }
    // Shares its name with the basket beside the girl; the two are told apart by their parent.
    addSlot(girl, LookCatalog::kBasketName, kGirlBasketSize);
    NuboMainLayer::getInstance()->addUINode(view_.get());
    // Cleared last, so a test that checks for missing lookups does not see those from the building
    // above.
    MissingLookups::clear();
}

// Afterwards view() returns null and slot(), which goes through the view, must not be called.
void LookStage::dropView() {
    view_->removeFromParent();
    view_ = nullptr;
}

std::vector<std::string> LookStage::drawn(Node* slot) {
    std::vector<std::string> lines;
    for (Node* child : slot->getChildren()) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) {
            lines.push_back("sprite " + sprite->getFileName());
        } else if (auto* bones = dynamic_cast<DragonBonesView*>(child)) {
            ArmatureNode* armature = bones->getArmatureNode();
            lines.push_back("skeleton " + (armature && !armature->getAnimationNames().empty()
                                               ? armature->getAnimationNames().front()
                                               : std::string("(empty)")));
        } else if (dynamic_cast<ParticleSystem*>(child)) {
            lines.push_back("particle " + child->getName());
        } else {
            // A child of any other type still gets a line, so unexpected contents make a
            // comparison differ instead of going unnoticed.
            lines.push_back("node " + child->getName());
        }
    }
    return lines;
}

int LookStage::plays(const GameStage& stage, std::string_view file) {
    int count = 0;
    for (const auto& call : stage.audio().calls()) {
        // Matches part of the recorded file name, so a bare name also counts calls made with a
        // folder in front of it.
        if (call.kind == RecordingAudioBackend::Call::Kind::PlayEffect &&
            call.file.find(file) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

std::vector<Node*> LookStage::flyingCopies(std::string_view file) {
    std::vector<Node*> copies;
    for (Node* child : NuboEffectLayer::getInstance()->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (sprite && sprite->getFileName() == file) {
            copies.push_back(child);
        }
    }
    return copies;
}

}  // namespace nubo::test
