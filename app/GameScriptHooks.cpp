#include "app/GameScriptHooks.h"

#include <functional>
#include <map>
#include <utility>

#include "app/ScriptHooks.h"
#include "engine/host/HostCalls.h"
#include "engine/storage/SettingsStore.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboSceneTable.h"
#include "game/frame/NuboScreenManager.h"

namespace nubo {
namespace {

std::string text(bool value) {
    return value ? "true" : "false";
}
std::string text(int value) {
    return std::to_string(value);
}

using Field = std::function<std::string(const NuboData&)>;

const std::map<std::string, Field>& stateFields() {
#define NUBO_FIELD(name)                                             \
    {                                                                \
#name, [](const NuboData& d) { return text(d.get##name()); } \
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
                 joined += (joined.empty() ? "" : ",") + app;
             }
             return joined;
         }},
    };
#undef NUBO_FIELD
    return fields;
}

ScriptHooks::Outcome compare(const std::string& want, const std::string& got) {
    return {want == got, got};
}

ScriptHooks::Outcome expectScene(const ScriptCommand& command) {
    if (command.args.size() != 1) {
        return {false, "expect scene needs one scene name"};
    }
    return compare(command.args[0],
                   GameScriptHooks::sceneName(NuboScreenManager::getInstance().CurrentScene));
}

// The stored value read with the getter its expected text implies.
ScriptHooks::Outcome expectSetting(const ScriptCommand& command) {
    if (command.args.size() != 2) {
        return {false, "expect setting needs a key and a value"};
    }
    SettingsStore& store = SettingsStore::getInstance();
    const std::string& key = command.args[0];
    const std::string& want = command.args[1];
    if (!store.hasKey(key)) {
        return {false, "no value under " + key};
    }
    if (want == "true" || want == "false") {
        return compare(want, text(store.getBoolForKey(key)));
    }
    std::string asText = store.getStringForKey(key, "");
    return compare(want, asText.empty() ? text(store.getIntegerForKey(key)) : asText);
}

ScriptHooks::Outcome expectHostCall(const ScriptCommand& command) {
    if (command.args.size() != 1) {
        return {false, "expect host-call needs a method name"};
    }
    std::string made;
    for (const HostCallRecord& call : HostCalls::getInstance().calls()) {
        made += (made.empty() ? "" : " ") + call.name;
    }
    return {HostCalls::getInstance().wasCalled(command.args[0]),
            made.empty() ? "no host calls" : "host calls: " + made};
}

ScriptHooks::Outcome expectState(const ScriptCommand& command) {
    if (command.args.size() != 2) {
        return {false, "expect state needs a field and a value"};
    }
    bool known = false;
    std::string got = GameScriptHooks::stateField(command.args[0], known);
    if (!known) {
        return {false, "no state field " + command.args[0]};
    }
    return compare(command.args[1], got);
}

}  // namespace

void GameScriptHooks::install(ScriptHooks& hooks) {
    hooks.addExpectation("scene", expectScene);
    hooks.addExpectation("setting", expectSetting);
    hooks.addExpectation("host-call", expectHostCall);
    hooks.addExpectation("state", expectState);
}

std::string GameScriptHooks::sceneName(int scene) {
    const NuboSceneRow* row = NuboSceneTable::getInstance().getRow(scene);
    return row ? row->name : std::to_string(scene);
}

std::string GameScriptHooks::stateField(const std::string& field, bool& known) {
    auto it = stateFields().find(field);
    known = it != stateFields().end();
    return known ? it->second(NuboData::getInstance()) : std::string();
}

}  // namespace nubo
