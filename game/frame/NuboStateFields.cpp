/*
 * Reads state by name and returns it as text. A map built on first use pairs each name with a
 * small function that calls the getter; field runs that function on the live NuboData at each
 * request, so only the functions are kept, never the values. A getter missing from the map counts
 * as an unknown field.
 */
#include "game/frame/NuboStateFields.h"

#include <functional>
#include <map>

#include "game/frame/NuboData.h"
#include "game/frame/NuboSceneTable.h"

namespace nubo {
namespace {

using Field = std::function<std::string(const NuboData&)>;

const std::map<std::string, Field>& stateFields() {
// CoinNum becomes the key "CoinNum" and a call to d.getCoinNum(). The getter's return type picks
// the text overload, bool or int; a type such as long would match both equally and not compile.
#define NUBO_FIELD(name)                                                              \
    {                                                                                 \
#name, [](const NuboData& d) { return NuboStateFields::text(d.get##name()); } \
    }
    static const std::map<std::string, Field> fields = {
        NUBO_FIELD(FirstHome),
        NUBO_FIELD(CoinNum),
        NUBO_FIELD(DressYanJing),
        NUBO_FIELD(DressXieZi),
        NUBO_FIELD(DressTouShi),
        NUBO_FIELD(DressXiangLian),
        NUBO_FIELD(DressLianYiQun),
        NUBO_FIELD(DressTouFa),
        NUBO_FIELD(DressQiang),
        NUBO_FIELD(DressDiMian),
        NUBO_FIELD(DressLiTai),
        NUBO_FIELD(DressHuaLan),
        NUBO_FIELD(DressCaiDai),
        NUBO_FIELD(DressZhuoZi),
        NUBO_FIELD(DressBasketDiBu),
        NUBO_FIELD(DressBasketHuaBan),
        NUBO_FIELD(DressBasketHuaBian),
        NUBO_FIELD(DressBasketGuaJian),
        NUBO_FIELD(DressBasketZhuangShi),
        NUBO_FIELD(BannerVisible),
        NUBO_FIELD(BannerSuccess),
        NUBO_FIELD(BannerClose),
        NUBO_FIELD(BannerCloseTime),
        NUBO_FIELD(RewardVideoStepNum),
        NUBO_FIELD(RewardVideoSuccess),
        NUBO_FIELD(InterstitialSuccess),
        NUBO_FIELD(ISAPPQUEST),
        {"AppList",
         [](const NuboData& d) {
             std::string joined;
             for (const std::string& app : d.getAppList()) {
                 // The comma goes before an entry once there is text: "a" and "b" give "a,b", and
                 // an empty list gives empty text. Commas inside an entry are not escaped.
                 joined += (joined.empty() ? "" : ",") + app;
             }
             return joined;
         }},
    };
#undef NUBO_FIELD
    return fields;
}

}  // namespace

std::string NuboStateFields::sceneName(int scene) {
    const NuboSceneRow* row = NuboSceneTable::getInstance().getRow(scene);
    // For example, -1 has no row and comes back as "-1".
    return row ? row->name : std::to_string(scene);
}

std::optional<std::string> NuboStateFields::field(const std::string& name) {
    auto it = stateFields().find(name);
    if (it == stateFields().end()) {
        // Keeps an unknown name apart from a known field whose text is empty, as AppList is for an
        // empty list.
        return std::nullopt;
    }
    return it->second(NuboData::getInstance());
}

}  // namespace nubo
