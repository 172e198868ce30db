/*
 * Runs a stored callback on the first step after each start.
 */
#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace nubo {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback) {
        return nubo::create<CallFunc>(std::move(callback));
    }
    bool init(std::function<void()> callback) {
        callback_ = std::move(callback);
        return true;
    }

protected:
    void execute() override {
        // Calling an empty std::function throws std::bad_function_call, so an empty callback makes
        // this a no-op.
        if (callback_) {
            callback_();
        }
    }

private:
    std::function<void()> callback_;
};

}  // namespace nubo
