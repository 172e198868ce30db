#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "game/toolkit/NuboDropView.h"
#include "game/toolkit/TOOLPOSITION.h"
#include "game/toolkit/TOOL_DROP_TYPE.h"

namespace nubo {

// A shelf of tool sprites from an authored layout: the UI node holds "tool", whose children are
// the pages, whose children are the tools (plus "yingzi" shadows and unpickable "noclick"
// nodes). The shelf finds the pressed tool, tells a click from a drag, wobbles the tool left on
// the shelf while its copy is dragged, puts tools back in their authored places, and opens and
// closes boxes (a "...guan" closed and a "...kai" open picture sharing a stem). Subclasses say
// what dragging and clicking each tool does through the onTool... hooks.
class ToolView : public NuboDropView {
public:
    static constexpr const char* kToolName = "tool";
    static constexpr const char* kNoClickName = "noclick";
    static constexpr const char* kBgName = "bg";
    static constexpr const char* kBoxClosedSuffix = "guan";
    static constexpr const char* kBoxOpenSuffix = "kai";
    // A press that drifts further than this in x or y is no click.
    static constexpr int kClickSlop = 50;
    // Multiplied by the small screen scale: how far a tool is pulled off the shelf to drag it.
    static constexpr float kPullOutDistance = 60;
    static constexpr float kWobbleAngle = 20;
    static constexpr float kWobbleHalfPeriod = 0.5f;
    static constexpr float kLiftHeight = 30;
    static constexpr float kLiftDuration = 0.2f;
    static constexpr float kJumpHeight = 50;
    static constexpr float kJumpDuration = 0.5f;

    void onEnter() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    // A drag of the click node is about to start: set the drop node, call onDropBegin and
    // return true, or return false to refuse.
    virtual bool onToolDropBegan(Touch* touch);
    virtual void onToolDropMoved(Touch* touch);
    virtual void onToolDropEnded(Touch* touch);
    virtual void onToolClick(Touch* touch);
    virtual void onCloseHeZi(const std::string& name);
    virtual bool getIsVertical() const { return isVertical_; }
    virtual void setIsVertical(bool vertical) { isVertical_ = vertical; }
    virtual TOOL_DROP_TYPE getDropType() const { return dropType_; }
    virtual void setDropType(TOOL_DROP_TYPE type) { dropType_ = type; }

    // Wobbles the drop node left on the shelf and lifts it a little; its shadows hide.
    void onToolDropMove();
    // Puts the drop node back in its authored place, or every tool when there is none.
    void onToolDropMoveEnd();
    // Undoes every click effect: all tools shown, in place, untinted, every box closed.
    void onInitTool();
    // Opens the clicked closed box and closes every other; a clicked open box, or nothing,
    // closes them all.
    void onDecodeHeZiState(Node* clicked);

    // Click effects on the click node.
    void onToolClickJump();
    void onToolClickMove();
    void onToolClickGray();
    // Points at the tool to use next: the first tool with that name jumps until onInitTool.
    void onForeverJumpTool(const std::string& name);
    Node* getYingZi(Node* node) const;

    Vec2 getTouchBeganPoint() const { return touchBeganPoint_; }
    const std::vector<TOOLPOSITION>& getToolPositions() const { return toolPositions_; }

protected:
    // The UI node's "tool" child, or nullptr.
    Node* getToolNode() const;

private:
    bool isPulledOut(Touch* touch) const;
    // Puts a tool back from its first recorded place; false when it has none.
    bool restoreToolPlace(Node* tool) const;
    // Raises the tool a little above its place and hides its shadows.
    static void lift(Node* tool);
    static void runJump(Node* tool, bool forever);
    // Every node of every page, pages in order.
    std::vector<Node*> getPageChildren() const;
    // Whether the lock manager keeps this tool locked; with `offerUnlock`, a tap on a locked
    // tool also asks it to offer the unlock.
    static bool onLockedToolTouched(Node* tool, bool offerUnlock);

    Vec2 touchBeganPoint_;
    std::vector<TOOLPOSITION> toolPositions_;
    bool isVertical_ = false;
    TOOL_DROP_TYPE dropType_ = TOOL_DROP_PULL_OUT;
};

}  // namespace nubo
