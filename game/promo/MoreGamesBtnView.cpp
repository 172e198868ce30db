/*
 * Sets up the bar's button from its own layout with the base class's addLayout and addAction;
 * onRun leaves out addStrip, and touches are handled by the base class.
 */
#include "game/promo/MoreGamesBtnView.h"

namespace nubo {

void MoreGamesBtnView::onRun() {
    addLayout(kBarLayoutFile, ALIGN_NONE, SCALE_SMALL);
    // Multiplies the present scale instead of replacing it: a scale of 1 becomes 0.45 on each
    // axis.
    setScale(getScaleX() * kBarScale, getScaleY() * kBarScale);
    addAction();
}

ContentNeeds MoreGamesBtnView::contentNeeds() {
    return {"MoreGamesBtnView",
            {{kBarLayoutFile, {{kButtonName, LayoutNodeNeed::kAnyTag, true}}}},
            buttonPictures(),
            {kSparkFile},
            {},
            {}};
}

}  // namespace nubo
