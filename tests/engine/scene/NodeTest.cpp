/*
 * Builds small node trees on a test stage and checks what they show afterwards: drawing order,
 * lifetime, schedules, coordinate conversion, parent links and lookup by path. The two helpers
 * make named nodes and join child names into one string, so a whole order can be compared at once.
 * Stepping the stage runs frames and also drains the creation references, so a node must have a
 * parent or a RefPtr before the first step.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/WeakPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodePath.h"
#include "support/Stage.h"

namespace nubo {
namespace {

Node* named(const char* name, int z = 0, int tag = Node::kInvalidTag) {
    Node* node = create<Node>();
    node->setName(name);
    node->setLocalZOrder(z);
    node->setTag(tag);
    return node;
}

std::string childNames(const Node* parent) {
    std::string out;
    for (const Node* child : parent->getChildren()) {
        out += child->getName();
    }
    return out;
}

// The z given to addChild replaces the 0 from named(): b at -1 and d at 0 come first, then a and c
// share 1 in order of arrival, giving "bdac".
TEST(Node, ChildrenSortByZThenArrival) {
    test::Stage stage;
    Node* root = stage.scene();
    root->addChild(named("a"), 1);
    root->addChild(named("b"), -1);
    root->addChild(named("c"), 1);
    root->addChild(named("d"), 0);
    EXPECT_EQ(childNames(root), "bdac");
    // Changing the z-order moves the node behind its new equals.
    root->getChildByName("a")->setLocalZOrder(1);
    EXPECT_EQ(childNames(root), "bdca");
}

TEST(Node, RemovedNodeDiesAndWeakHandleEmpties) {
    test::Stage stage;
    Node* child = named("child");
    stage.scene()->addChild(child);
    WeakPtr<Node> weak(child);
    // Without this step the creation reference would keep the child alive after removal, and the
    // weak handle would stay set.
    stage.step();  // drains the creation reference
    ASSERT_TRUE(weak);
    child->removeFromParent();
    EXPECT_FALSE(weak);
}

TEST(Node, CleanupStopsActionsAndSchedulesButPlainRemovalOnlyPauses) {
    test::Stage stage;
    int ticks = 0;
    // The RefPtr keeps the node alive while it has no parent, so the same node can be attached
    // again.
    RefPtr<Node> node = named("n");
    stage.scene()->addChild(node.get());
    node->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    stage.step(2);
    EXPECT_EQ(ticks, 2);

    node->removeFromParentAndCleanup(false);
    stage.step(2);
    EXPECT_EQ(ticks, 2) << "a detached node does not tick";
    stage.scene()->addChild(node.get());
    stage.step();
    EXPECT_EQ(ticks, 3) << "re-attached without clean-up, the schedule resumes";

    node->removeFromParentAndCleanup(true);
    stage.scene()->addChild(node.get());
    stage.step();
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(node->isScheduled("tick"));
}

TEST(Node, TransformsRoundTripWithAnchorRotationAndScale) {
    test::Stage stage;
    Node* parent = named("parent");
    parent->setPosition(100, 200);
    parent->setScale(2.0f);
    stage.scene()->addChild(parent);
    Node* child = named("child");
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    child->setRotation(90);
    parent->addChild(child);

    // The anchor sits at the child's position in its parent.
    Vec2 anchorWorld = child->convertToWorldSpaceAR({0, 0});
    // The parent's scale applies to the child's position: 100 + 2 * 10 = 120 and 200 + 2 * 10 =
    // 220.
    EXPECT_NEAR(anchorWorld.x, 120, 1e-3);
    EXPECT_NEAR(anchorWorld.y, 220, 1e-3);
    // Clockwise: the local +x axis points down the screen after 90 degrees.
    Vec2 right = child->convertToWorldSpaceAR({10, 0});
    // Ten units along local x become 20 in the world and point down, so y goes from 220 to 200
    // while x stays at 120.
    EXPECT_NEAR(right.x, 120, 1e-3);
    EXPECT_NEAR(right.y, 200, 1e-3);
    Vec2 back = child->convertToNodeSpace(child->convertToWorldSpace({3, 7}));
    EXPECT_NEAR(back.x, 3, 1e-3);
    EXPECT_NEAR(back.y, 7, 1e-3);

    // The box is in the parent's space, so the parent's scale of 2 does not count; the quarter
    // turn swaps 40 x 20 into 20 x 40.
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
    EXPECT_NEAR(box.midX(), 10, 1e-3);
}

TEST(Node, RefusesCyclesAndSecondParents) {
    test::Stage stage;
    Node* a = named("a");
    Node* b = named("b");
    stage.scene()->addChild(a);
    a->addChild(b);
    // Would close a loop from a to b and back; the next call would give b a second parent. Both
    // must leave the links as they were.
    b->addChild(a);
    stage.scene()->addChild(b);
    EXPECT_EQ(b->getParent(), a);
    EXPECT_EQ(a->getParent(), stage.scene());
}

TEST(NodePath, FrontMostVisibleMatchWins) {
    test::Stage stage;
    Node* back = named("panel", 0);
    Node* front = named("panel", 5);
    Node* hiddenFront = named("panel", 9);
    hiddenFront->setVisible(false);
    stage.scene()->addChild(back);
    stage.scene()->addChild(front);
    stage.scene()->addChild(hiddenFront);
    for (Node* panel : {back, front, hiddenFront}) {
        panel->addChild(named("step", 0, 2));
        panel->addChild(named("step", 0, 3));
    }
    EXPECT_EQ(stage.find("panel"), front);
    EXPECT_EQ(stage.find("panel/step#3")->getParent(), front);
    EXPECT_EQ(stage.find("step#2")->getTag(), 2);
    EXPECT_EQ(stage.find("#3")->getParent(), front);
    EXPECT_EQ(stage.find("nothing"), nullptr);
    // The renamed node is itself still visible; isShown is false because its parent panel is
    // hidden.
    hiddenFront->getChildByTag(3)->setName("only");
    EXPECT_EQ(stage.find("only"), hiddenFront->getChildByTag(3)) << "hidden when nothing else";
    EXPECT_FALSE(NodePath::isShown(stage.find("only")));
}

}  // namespace
}  // namespace nubo
