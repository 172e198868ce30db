/*
 * Keeps one constant table that ties each basket list to its NuboData setter and SaveFaceView
 * operation, and finds rows by list value or by tool name. The pointers and the span handed out
 * refer to the static table itself, so callers never free them.
 */
#include "game/dressup/BasketDressUpList.h"

#include <array>
#include <string>

#include "game/dressup/SaveFaceView.h"
#include "game/frame/NuboData.h"

namespace nubo {
namespace {

// The base can be reset to base 1 but not taken off; the others can be removed.
const std::array<BasketDressUpList, 4> kLists = {{
    {BASKET_DIBU, "dibu", "2/2/dianbu_ui", "icon_basket_dressup_dibu",
     &NuboData::setDressBasketDiBu, 1, &SaveFaceView::addDiBu},
    {BASKET_HUABIAN, "huabian", "2/2/huabian_ui", "icon_basket_dressup_huabian",
     &NuboData::setDressBasketHuaBian, 0, &SaveFaceView::addHuaBian},
    {BASKET_GUAJIAN, "guajian", "2/2/xiaoguajian_ui", "icon_basket_dressup_guajian",
     &NuboData::setDressBasketGuaJian, 0, &SaveFaceView::addGuaJian},
    {BASKET_ZHUANGSHI, "zhuangshi", "2/2/zhuangshihua_ui", "icon_basket_dressup_zhuangshi",
     &NuboData::setDressBasketZhuangShi, 0, &SaveFaceView::addZhuangShi},
}};

}  // namespace

std::span<const BasketDressUpList> BasketDressUpList::all() {
    return kLists;
}

// Takes any int, so an icon's style can be passed unchecked: 3 gives the guajian row, 0 or 5 gives
// nullptr.
const BasketDressUpList* BasketDressUpList::find(int list) {
    for (const BasketDressUpList& entry : kLists) {
        if (entry.list == list) {
            return &entry;
        }
    }
    return nullptr;
}

// Compares text, not pointers, and case counts: "huabian" finds its row, "Huabian" does not.
const BasketDressUpList* BasketDressUpList::findByTool(const std::string& toolName) {
    for (const BasketDressUpList& entry : kLists) {
        if (toolName == entry.toolName) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace nubo
