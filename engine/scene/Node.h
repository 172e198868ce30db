#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Color3B.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace nubo {

class Action;
class Renderer;
class TileGrid;

// The base of everything in the scene graph. A parent owns its children; a node owns the actions
// and schedules it runs. Positions are in the parent's space, y up, rotation in degrees
// clockwise, anchor relative to the content size.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    using ScheduleCallback = std::function<void(float)>;
    static constexpr unsigned int kRepeatForever = 0xffffffffu;

    Node();

    virtual bool init();

    // Children. Local z-order sorts drawing; equal z keeps the order of arrival.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    Node* getChildByName(std::string_view name) const;
    Node* getChildByTag(int tag) const;
    // Children in drawing order (sorted by local z-order, stable).
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // Geometry.
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // The X scale; callers that scale unevenly read the axes separately.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // Appearance. Opacity cascades to children; colour tints only this node.
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // Transforms and conversions.
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The same conversions measured from the anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;

    // Life on the stage: a node is running while it is attached under the running scene.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions and schedules and drops touch and key listeners, for this node and below.
    virtual void cleanup();

    // Actions. An action started inside another action's call-back first steps next frame.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Interval schedules, keyed by name. repeat counts the firings after the first; a zero
    // interval fires every frame.
    void schedule(ScheduleCallback callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void schedule(ScheduleCallback callback, float interval, const std::string& key) {
        schedule(std::move(callback), interval, kRepeatForever, 0.0f, key);
    }
    void scheduleOnce(ScheduleCallback callback, float delay, const std::string& key) {
        schedule(std::move(callback), 0.0f, 0, delay, key);
    }
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // Pausing stops this node's actions, schedules and listeners until resumed.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Drawing. visit() draws this node and its subtree in z-order; draw() draws only this node.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform,
                       float parentOpacity);
    virtual void draw(Renderer& renderer, const AffineTransform& transform, float opacity);

    // The tiled grid an effect runs on, or nullptr when the node is drawn plainly.
    TileGrid* getGrid() const { return grid_.get(); }
    void setGrid(std::unique_ptr<TileGrid> grid);

    // Called by the scheduler once per frame while the node has work and is running.
    void tick(float dt);

protected:
    ~Node() override;

    // Visits the children drawn before (negative z) and after the node itself.
    void visitChildren(Renderer& renderer, const AffineTransform& transform, float opacity,
                       bool behind);

private:
    friend class Scheduler;
    struct Timer;

    void insertChild(Node* child, int localZOrder);
    void detachChild(std::size_t index, bool cleanup);
    void sortChildrenIfNeeded() const;
    void markTransformDirty() { transformDirty_ = true; }
    bool hasWork() const { return !actions_.empty() || !timers_.empty(); }
    void registerWithSchedulerIfNeeded();
    void tickTimers(float dt);
    void tickActions(float dt);
    void compactWork();

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    unsigned int orderOfArrival_ = 0;
    unsigned int nextArrival_ = 0;
    int localZOrder_ = 0;
    std::string name_;
    int tag_ = kInvalidTag;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;

    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    bool running_ = false;
    bool paused_ = false;

    std::vector<RefPtr<Action>> actions_;
    std::vector<std::unique_ptr<Timer>> timers_;
    int ticking_ = 0;
    bool workDirty_ = false;
    int schedulerSlot_ = -1;

    std::unique_ptr<TileGrid> grid_;
};

}  // namespace nubo
