#pragma once

#include <string>

#include "engine/content/ContentNeeds.h"

#include "game/frame/ALIGNTYPE.h"
#include "game/frame/NuboBaseView.h"
#include "game/frame/SCALETYPE.h"

namespace nubo {

// A small button that opens the privacy-policy box. Its layout carries several variants of the
// button under "yinsizhengce"; only those tagged 1 are shown. The portrait and the landscape
// entries differ only in their layout and where it goes.
class YinSiZhengCeEntryView : public NuboBaseView {
public:
    static constexpr const char* kButtonsName = "yinsizhengce";
    static constexpr int kShownTag = 1;
    static constexpr const char* kOpenSound = "doudou.mp3";

    void onRun() override;
    // Shows the variants tagged 1 and hides the rest.
    void addAction();
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

protected:
    // The needs of an entry whose layout is `layoutFile`.
    static ContentNeeds entryNeeds(const char* owner, const char* layoutFile);

    YinSiZhengCeEntryView(std::string layoutFile, ALIGNTYPE align, SCALETYPE scale)
        : layoutFile_(std::move(layoutFile)), align_(align), scale_(scale) {}

private:
    Node* getButtons() const;

    std::string layoutFile_;
    ALIGNTYPE align_;
    SCALETYPE scale_;
};

}  // namespace nubo
