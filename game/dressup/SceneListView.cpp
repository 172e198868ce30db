/*
 * Supplies the table behind the venue decoration list. Each row ties a category to its slot, its
 * icon pictures, the NuboData setter for the choice and the SaveFaceView method that draws it. The
 * inherited list code gets the rows through getRules, while this class adds the layout and the
 * icon type. SceneToolView reads the same table, so shelf and list share their categories.
 */
#include "game/dressup/SceneListView.h"

#include "game/dressup/LookCatalog.h"
#include "game/dressup/SaveFaceView.h"
#include "game/dressup/SceneListIconView.h"
#include "game/frame/NuboData.h"

namespace nubo {
namespace {

// Items past the locked ones are always available.
constexpr int kLockedVenueItems = 5;

std::vector<DressListRule> makeRules() {
    using C = LookCatalog;
    using D = NuboData;
    using V = SaveFaceView;
    constexpr int kItems = C::kVenueItems;
    constexpr int kLocked = kLockedVenueItems;
    // The number after each setter is the item the clear icon puts back; it is 0 for the ribbons
    // alone, which leaves none chosen.
    return {
        {SCENE_QIANG, C::kQiangSlot, kItems, "4/2/qiang_ui", "icon_dressup_qiang", kLocked,
         &D::setDressQiang, 1, &V::addQiang},
        {SCENE_DIMIAN, C::kDiMianSlot, kItems, "4/2/dimian_ui", "icon_dressup_dimian", kLocked,
         &D::setDressDiMian, 1, &V::addDiMian},
        {SCENE_LITAI, C::kLiTaiSlot, kItems, "4/2/ditan_ui", "icon_dressup_litai", kLocked,
         &D::setDressLiTai, 1, &V::addLiTai},
        {SCENE_HUALAN, C::kHuaLanSlot, kItems, "4/2/hualan_ui", "icon_dressup_hualan", kLocked,
         &D::setDressHuaLan, 1, &V::addHuaLan},
        {SCENE_CAIDAI, C::kCaiDaiSlot, kItems, "4/2/caidai_ui", "icon_dressup_caidai", kLocked,
         &D::setDressCaiDai, 0, &V::addCaiDai},
        {SCENE_ZHUOZI, C::kZhuoZiSlot, kItems, "4/2/zhuozi_ui", "icon_dressup_zhuozi", kLocked,
         &D::setDressZhuoZi, 1, &V::addZhuoZi},
    };
}

}  // namespace

const std::vector<DressListRule>& SceneListView::rules() {
    // Built on the first call and never deleted, so references to the rows stay valid until the
    // process ends.
    static const std::vector<DressListRule>* table = new std::vector<DressListRule>(makeRules());
    return *table;
}

void SceneListView::onRun() {
    loadLayout(kLayoutFile);
}

NuboListIconView* SceneListView::createIcon() const {
    return SceneListIconView::create();
}

ContentNeeds SceneListView::contentNeeds() {
    return listNeeds("SceneListView", kLayoutFile, rules());
}

}  // namespace nubo
