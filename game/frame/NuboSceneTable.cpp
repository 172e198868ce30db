/*
 * Keeps the rules of each scene in an array indexed by the scene's value. frameRows builds the
 * starting rows for both the constructor and reset; the setters then change single rows through
 * findRow, which logs a bad value and leaves the table alone. Readers get pointers into the same
 * array, so a view or hook registered later shows through a pointer taken earlier.
 */
#include "game/frame/NuboSceneTable.h"

#include <utility>

#include "engine/base/Log.h"
#include "game/frame/LogoView.h"
#include "game/frame/NuboData.h"
#include "game/promo/YinSiZhengCeManager.h"

namespace nubo {
namespace {

constexpr const char* kUnknownSceneLog = "scene table: no scene %d, nothing registered";

// Starts from the defaults of NuboSceneRow, so the button bar shows and its next button leads to
// the map behind the loading cover unless the caller changes that. The view factory stays empty
// until setView fills it.
NuboSceneRow bannerRow(CURRENTSCENE scene, const char* name) {
    NuboSceneRow row;
    row.scene = scene;
    row.name = name;
    row.banner = true;
    return row;
}

// The policy text is asked for once per run, on the first visit of the home screen.
void requestPolicyOnFirstHome() {
    NuboData& data = NuboData::getInstance();
    // The flag turns true with the first visit, so a false value here means that home has not been
    // entered yet. This function is the row's enter hook: setting another hook for CS_HOME
    // replaces it and drops the request.
    if (!data.getFirstHome()) {
        YinSiZhengCeManager::getInstance()->addYinSiHttp();
    }
    data.setFirstHome(true);
}

NuboSceneTable::Rows frameRows() {
    NuboSceneRow none;
    none.name = "CS_NONE";

    NuboSceneRow logo;
    logo.scene = CS_LOGO;
    logo.name = "CS_LOGO";
    logo.allInit = true;
    logo.showButtonBar = false;
    logo.createView = [] { return LogoView::create(); };

    NuboSceneRow home = bannerRow(CS_HOME, "CS_HOME");
    home.screenStars = true;
    home.showButtonBar = false;
    home.onEnter = requestPolicyOnFirstHome;

    NuboSceneRow map = bannerRow(CS_MAP, "CS_MAP");
    map.showNextAndMap = false;

    NuboSceneRow mask = bannerRow(CS_MASK, "CS_MASK");
    mask.interstitial = true;

    // The woven basket goes straight on to its decoration.
    NuboSceneRow basket = bannerRow(CS_BASKET, "CS_BASKET");
    basket.splash = true;
    basket.nextScene = CS_BASKET_DRESSUP;
    // A switch made without the loading cover also skips this row's leave hook and the purge of
    // cached data.
    basket.nextWithLoading = false;

    NuboSceneRow trophy = bannerRow(CS_TROPHY, "CS_TROPHY");
    trophy.screenStars = true;

    // The position in this list is the index used for lookups, so it must follow the order of
    // CURRENTSCENE. A forgotten row at the end would still compile, because std::array fills the
    // gap with a default row whose name is empty.
    return {none,
            logo,
            home,
            map,
            mask,
            basket,
            bannerRow(CS_BASKET_DRESSUP, "CS_BASKET_DRESSUP"),
            bannerRow(CS_DRESSUP, "CS_DRESSUP"),
            bannerRow(CS_SCENE, "CS_SCENE"),
            bannerRow(CS_SHOW, "CS_SHOW"),
            trophy};
}

}  // namespace

NuboSceneTable& NuboSceneTable::getInstance() {
    // Allocated once and never deleted, so no destructor runs at exit while other code may still
    // reach the table.
    static NuboSceneTable* table = new NuboSceneTable();
    return *table;
}

NuboSceneTable::NuboSceneTable() : rows_(frameRows()) {}

void NuboSceneTable::reset() {
    rows_ = frameRows();
}

NuboSceneRow* NuboSceneTable::findRow(CURRENTSCENE scene) {
    if (scene < 0 || static_cast<std::size_t>(scene) >= rows_.size()) {
        Log::print(kUnknownSceneLog, static_cast<int>(scene));
        return nullptr;
    }
    return &rows_[static_cast<std::size_t>(scene)];
}

void NuboSceneTable::setView(CURRENTSCENE scene, std::function<Node*()> factory,
                             ContentNeeds (*contentNeeds)()) {
    if (NuboSceneRow* row = findRow(scene)) {
        // Both fields are overwritten together: registering a view again without content needs
        // clears the ones given before.
        row->createView = std::move(factory);
        row->contentNeeds = contentNeeds;
    }
}

void NuboSceneTable::setEnterHook(CURRENTSCENE scene, std::function<void()> hook) {
    if (NuboSceneRow* row = findRow(scene)) {
        row->onEnter = std::move(hook);
    }
}

void NuboSceneTable::setLeaveHook(CURRENTSCENE scene, std::function<void()> hook) {
    if (NuboSceneRow* row = findRow(scene)) {
        row->onLeave = std::move(hook);
    }
}

// Takes a plain int because the screen manager stores the current scene as one. An unknown value
// gives nullptr without the log line that findRow prints.
const NuboSceneRow* NuboSceneTable::getRow(int scene) const {
    if (scene < 0 || static_cast<std::size_t>(scene) >= rows_.size()) {
        return nullptr;
    }
    return &rows_[static_cast<std::size_t>(scene)];
}

const NuboSceneRow* NuboSceneTable::getRowByName(std::string_view name) const {
    for (const NuboSceneRow& row : rows_) {
        // Compares the characters, not the pointers, and case counts. "CS_NONE" is found too,
        // since it has a row of its own.
        if (name == row.name) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace nubo
