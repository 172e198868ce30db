#pragma once

namespace nubo {

class ScrollView;

// Told about every change of a scroll view's content offset, whether it came from a finger, a
// fling or an animation.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    // Scroll views here never zoom; the call exists so that owners can implement the full
    // delegate interface they were written against.
    virtual void scrollViewDidZoom(ScrollView*) {}
};

}  // namespace nubo
