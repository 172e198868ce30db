#include <gtest/gtest.h>

#include <sstream>

#include "PromoStage.h"
#include "engine/base/MissingLookups.h"
#include "engine/content/ContentCatalog.h"
#include "engine/layout/LayoutReader.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/promo/AppView.h"
#include "game/promo/MoreGamesBtnView.h"
#include "game/promo/TuiChuView.h"

namespace nubo {
namespace {

using test::PromoStage;

int childrenNamed(Node* parent, const std::string& name) {
    int count = 0;
    for (Node* child : parent->getChildren()) {
        count += child->getName() == name ? 1 : 0;
    }
    return count;
}

TEST(PromoViews, ThreeBackPressesOpenOneExitDialogAndAFreshOneAfterItCloses) {
    PromoStage stage(PromoStage::Hooks::Registered);
    stage.startServer();
    for (int press = 0; press < 3; ++press) {
        stage.backKey();
        stage.advance(0.2f);
    }
    EXPECT_EQ(childrenNamed(stage.scene(), TuiChuView::kViewName), 1);

    auto* dialog = dynamic_cast<TuiChuView*>(stage.scene()->getChildByName(TuiChuView::kViewName));
    ASSERT_NE(dialog, nullptr);
    stage.tap(PromoStage::centreOf(dialog->getUINode()->getChildByName(TuiChuView::kCloseName)));
    stage.advance(1);
    EXPECT_EQ(childrenNamed(stage.scene(), TuiChuView::kViewName), 0);
    stage.backKey();
    stage.step();
    EXPECT_EQ(childrenNamed(stage.scene(), TuiChuView::kViewName), 1);
}

TEST(PromoViews, TheBarsMoreGamesButtonOpensTheWall) {
    PromoStage stage(PromoStage::Hooks::Registered);
    stage.startServer();
    NuboButtonLayer* bar = NuboButtonLayer::getInstance();
    bar->setVisible(true);
    MoreGamesBtnView* button = nullptr;
    for (Node* child : bar->getChildren()) {
        button = button != nullptr ? button : dynamic_cast<MoreGamesBtnView*>(child);
    }
    ASSERT_NE(button, nullptr);
    Node* sprite = button->getUINode()->getChildByName(MoreGamesView::kButtonName);
    stage.tap(PromoStage::centreOf(sprite));
    stage.advance(0.1f);
    EXPECT_EQ(childrenNamed(stage.scene(), AppView::kViewName), 1);
}

// The node at a "/"-separated path of direct children.
Node* childAt(Node* root, const std::string& path) {
    std::istringstream names(path);
    Node* node = root;
    for (std::string name; node != nullptr && std::getline(names, name, '/');) {
        node = node->getChildByName(name);
    }
    return node;
}

TEST(PromoViews, WhatEachViewSaysItLoadsIsInTheSamplePack) {
    PromoStage stage(PromoStage::Hooks::Registered);
    const std::vector<std::string> owners = {"AppView",     "TuiChuView",    "CaiNiXiHuanView",
                                             "AddMoreView", "MoreGamesView", "MoreGamesBtnView"};
    for (const std::string& owner : owners) {
        const ContentNeeds* needs = ContentCatalog::getInstance().find(owner);
        ASSERT_NE(needs, nullptr) << owner;
        for (const LayoutNeed& layout : needs->layouts) {
            RefPtr<Node> root = LayoutReader::createNode(layout.file);
            ASSERT_NE(root, nullptr) << layout.file;
            for (const LayoutNodeNeed& node : layout.nodes) {
                Node* found = childAt(root.get(), node.path);
                ASSERT_NE(found, nullptr) << layout.file << ": " << node.path;
                if (node.hitTested) {
                    EXPECT_GT(found->getContentSize().width, 0) << node.path;
                    EXPECT_GT(found->getContentSize().height, 0) << node.path;
                }
            }
        }
        for (const std::string& picture : needs->pictures) {
            EXPECT_NE(create<Image>(FileUtils::getInstance().fullPathForFilename(picture)), nullptr)
                << picture;
        }
        for (const std::string& particles : needs->particles) {
            EXPECT_NE(ParticleSystem::create(particles), nullptr) << particles;
        }
    }
    EXPECT_TRUE(MissingLookups::empty());
}

}  // namespace
}  // namespace nubo
