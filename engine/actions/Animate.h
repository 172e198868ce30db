#pragma once

#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace nubo {

// Shows a list of image files on the target sprite one after the other, each for the same delay.
// A frame whose file is missing is reported once and the sprite keeps the previous image.
class Animate : public ActionInterval {
public:
    static Animate* create(const std::vector<std::string>& files, float delayPerFrame) {
        return nubo::create<Animate>(files, delayPerFrame);
    }

    bool init(const std::vector<std::string>& files, float delayPerFrame);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    std::vector<std::string> files_;
    int shown_ = -1;
    bool isSprite_ = false;
};

}  // namespace nubo
