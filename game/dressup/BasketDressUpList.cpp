#include "game/dressup/BasketDressUpList.h"

#include <array>

#include "game/dressup/SaveFaceView.h"
#include "game/frame/NuboData.h"

namespace nubo {
namespace {

constexpr int kBasketItems = 8;
// Items past the locked ones are always available.
constexpr int kLockedBasketItems = 5;

using D = NuboData;
using V = SaveFaceView;

// The base can be reset to base 1 but not taken off; the others can be removed.
const std::array<BasketDressUpList, 4> kLists = {{
    {{BASKET_DIBU, "dibu", kBasketItems, "2/2/dianbu_ui", "icon_basket_dressup_dibu",
      kLockedBasketItems, &D::setDressBasketDiBu, 1, &V::addDiBu}},
    {{BASKET_HUABIAN, "huabian", kBasketItems, "2/2/huabian_ui", "icon_basket_dressup_huabian",
      kLockedBasketItems, &D::setDressBasketHuaBian, 0, &V::addHuaBian}},
    {{BASKET_GUAJIAN, "guajian", kBasketItems, "2/2/xiaoguajian_ui", "icon_basket_dressup_guajian",
      kLockedBasketItems, &D::setDressBasketGuaJian, 0, &V::addGuaJian}},
    {{BASKET_ZHUANGSHI, "zhuangshi", kBasketItems, "2/2/zhuangshihua_ui",
      "icon_basket_dressup_zhuangshi", kLockedBasketItems, &D::setDressBasketZhuangShi, 0,
      &V::addZhuangShi}},
}};

}  // namespace

const std::vector<DressListRule>& BasketDressUpList::rules() {
    static const std::vector<DressListRule>* table =
        new std::vector<DressListRule>(kLists.begin(), kLists.end());
    return *table;
}

const BasketDressUpList* BasketDressUpList::find(int list) {
    for (const BasketDressUpList& entry : kLists) {
        if (entry.style == list) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace nubo
