/*
 * Supplies the girl's dress-up categories as data for the shared list code. Each rule ties a style
 * to a tool name, icon pictures, a lock key, a NuboData setter and the compositor method that
 * shows the result. The same table serves the running list and contentNeeds.
 */
#include "game/dressup/DressUpListView.h"

#include "game/dressup/DressUpListIconView.h"
#include "game/dressup/LookCatalog.h"
#include "game/dressup/SaveFaceView.h"
#include "game/frame/NuboData.h"

namespace nubo {
namespace {

// Items past the locked ones are always available.
constexpr int kLockedGirlItems = 6;
constexpr int kLockedDresses = 9;

std::vector<DressListRule> makeRules() {
    using C = LookCatalog;
    using D = NuboData;
    using V = SaveFaceView;
    // Values are positional and must follow the field order of DressListRule. For the hair row,
    // item 3 loads "3/2/toufa_ui3.png", and the clear icon writes 1 instead of 0, so hair is never
    // cleared to none.
    return {
        {DRESS_UP_TOUFA, C::kTouFaSlot, C::kHairStyles, "3/2/toufa_ui", "icon_dressup_girl_toufa",
         kLockedGirlItems, &D::setDressTouFa, 1, &V::addTouFa},
        {DRESS_UP_TOUSHI, C::kTouShiSlot, C::kGirlItems, "3/2/toushi_ui",
         "icon_dressup_girl_toushi", kLockedGirlItems, &D::setDressTouShi, 0, &V::addTouShi},
        {DRESS_UP_XIANGLIAN, C::kXiangLianSlot, C::kGirlItems, "3/2/xianglian_ui",
         "icon_dressup_girl_xianglian", kLockedGirlItems, &D::setDressXiangLian, 0,
         &V::addXiangLian},
        {DRESS_UP_LIANYIQUN, C::kLianYiQunSlot, C::kDresses, "3/2/yifu_ui",
         "icon_dressup_girl_lianyiqun", kLockedDresses, &D::setDressLianYiQun, 1, &V::addLianYiQun},
        {DRESS_UP_XIEZI, C::kXieZiSlot, C::kGirlItems, "3/2/xie_ui", "icon_dressup_girl_xiezi",
         kLockedGirlItems, &D::setDressXieZi, 1, &V::addXieZi},
    };
}

}  // namespace

// Built once and never freed, so rule pointers from findRule stay valid for the whole run.
const std::vector<DressListRule>& DressUpListView::rules() {
    static const std::vector<DressListRule>* table = new std::vector<DressListRule>(makeRules());
    return *table;
}

void DressUpListView::onRun() {
    loadLayout(kLayoutFile);
}

NuboListIconView* DressUpListView::createIcon() const {
    return DressUpListIconView::create();
}

ContentNeeds DressUpListView::contentNeeds() {
    return listNeeds("DressUpListView", kLayoutFile, rules());
}

}  // namespace nubo
