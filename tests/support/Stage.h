#pragma once

#include <string_view>

#include "engine/base/RefPtr.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Scene.h"

namespace nubo::test {

// A running scene on a fresh director, stepped in fixed 1/60 s frames, with touches and keys
// injected as the platform would deliver them. Every test that needs the frame loop uses it.
class Stage {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit Stage(Size window = {720, 1280});
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    Scene* scene() const { return scene_.get(); }

    void step(int frames = 1);
    // Steps whole frames until at least `seconds` have passed.
    void advance(float seconds);

    // Touch input, delivered at once (not queued for the next frame).
    void press(Vec2 point, int id = 0);
    void move(Vec2 point, int id = 0);
    void release(Vec2 point, int id = 0);
    void cancel(Vec2 point, int id = 0);
    void tap(Vec2 point, int id = 0);
    // Presses at `from`, moves in `steps` equal steps to `to`, releases there.
    void drag(Vec2 from, Vec2 to, int steps = 10, int id = 0);
    void backKey();

    Node* find(std::string_view path) const;

protected:
    // Makes whatever scene the director runs now the stage's scene (the game builds its own).
    void adoptRunningScene();

private:
    RefPtr<Scene> scene_;
};

}  // namespace nubo::test
