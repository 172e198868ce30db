/*
 * Scales a node to end factors, one for both axes or one for each; the start factors are read when
 * the action starts.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

namespace nubo {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

}  // namespace nubo
