#include "game/promo/AppManager.h"

#include <cstdint>
#include <optional>
#include <span>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/network/HttpClient.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/frame/NuboData.h"
#include "game/promo/AppListReader.h"
#include "game/promo/NuboServerConfig.h"
#include "game/promo/PromoLogFormats.h"

namespace nubo {
namespace {

// Everything that differs between the three lists, in the order of AppManager's List indices.
struct ListInfo {
    const char* tag;
    const char* path;
    const char* iconPrefix;
    const char* logListed;
    const char* logRecord;
};

constexpr std::array<ListInfo, 3> kListInfo = {{
    {AppManager::kTuiChuTag, AppManager::kTuiChuPath, AppManager::kTuiChuIconPrefix,
     AppManager::kLogTuiChuListed, AppManager::kLogTuiChuRecord},
    {AppManager::kXinTag, AppManager::kXinPath, AppManager::kXinIconPrefix,
     AppManager::kLogXinListed, AppManager::kLogXinRecord},
    {AppManager::kHuoBaoTag, AppManager::kHuoBaoPath, AppManager::kHuoBaoIconPrefix,
     AppManager::kLogHuoBaoListed, AppManager::kLogHuoBaoRecord},
}};

// The package identifier is what follows the first "=" of a store link such as
// "market://details?id=a.b.c"; a link without one is its own identifier.
std::string packageOf(const std::string& link) {
    std::size_t equals = link.find('=');
    return equals == std::string::npos ? link : link.substr(equals + 1);
}

void forget(std::vector<std::string>& tags, const std::string& tag) {
    std::erase(tags, tag);
}

const char* errorTextOf(const HttpResponse* response) {
    return response == nullptr ? "" : response->errorBuffer.c_str();
}

std::optional<std::size_t> listOfTag(const std::string& tag) {
    for (std::size_t list = 0; list < kListInfo.size(); ++list) {
        if (tag == kListInfo[list].tag) {
            return list;
        }
    }
    return std::nullopt;
}

}  // namespace

AppManager* AppManager::getInstance() {
    static AppManager* instance = [] {
        auto* manager = new AppManager();
        Director::getInstance().addFrameHook([manager] { manager->retryFailedLists(); });
        return manager;
    }();
    return instance;
}

double AppManager::now() {
    return Director::getInstance().getTotalTime();
}

AppManager::AppManager() : badgeVariant_(Random::next() % kBadgeVariants) {}

void AppManager::addXinAppHttp() {
    addListHttp(kXin);
}

void AppManager::addHuoBaoAppHttp() {
    addListHttp(kHuoBao);
}

void AppManager::addTuiChuAppHttp() {
    addListHttp(kTuiChu);
}

void AppManager::addListHttp(List list) {
    const std::string tag = kListInfo[list].tag;
    if (ishadValueFromVector(listRequestTags_, tag)) {
        return;
    }
    send(NuboServerConfig::getInstance().urlFor(kListInfo[list].path), tag,
         &AppManager::onResponseCallback);
    listRequestTags_.push_back(tag);
}

void AppManager::onResponseCallback(const HttpResponse* response) {
    std::optional<std::size_t> list = response == nullptr ? std::nullopt : listOfTag(response->tag);
    if (response == nullptr || !response->succeeded) {
        if (response != nullptr) {
            forget(listRequestTags_, response->tag);
        }
        Log::print(kLogHttpFail, errorTextOf(response));
        // Without a network the views keep waiting while the list is asked for ever more rarely.
        if (list) {
            retryLater(static_cast<List>(*list));
        }
        return;
    }
    if (list) {
        listBackoff_[*list].succeeded();
        readList(static_cast<List>(*list), response->body);
    }
}

void AppManager::retryLater(List list) {
    listBackoff_[list].failed(now());
    listRetryPending_[list] = true;
    Log::print(kLogListRetry, kListInfo[list].tag, listBackoff_[list].delay());
}

void AppManager::retryFailedLists() {
    for (std::size_t list = 0; list < kListCount; ++list) {
        if (listRetryPending_[list] && !listBackoff_[list].isWaiting(now())) {
            listRetryPending_[list] = false;
            addListHttp(static_cast<List>(list));
        }
    }
}

void AppManager::readList(List list, const std::string& body) {
    if (received_[list]) {
        return;
    }
    const std::vector<std::string>& appList = NuboData::getInstance().getAppList();
    const std::unordered_set<std::string> installed(appList.begin(), appList.end());
    const AppListReader::Result apps = AppListReader::read(body, kMaxAppsPerList);
    if (apps.outcome == AppListReader::Outcome::NoApps) {
        // The request tag stays recorded, so this list is not asked for again in this run.
        Log::print(kLogNoApps, kListInfo[list].tag);
        return;
    }
    if (apps.outcome == AppListReader::Outcome::Truncated) {
        Log::print(kLogListCut, kListInfo[list].tag, kMaxAppsPerList, kMaxAppsPerList);
    }
    for (std::size_t i = 0; i < apps.entries.size(); ++i) {
        if (!apps.entries[i]) {
            Log::print(kLogEntryNotObject, kListInfo[list].tag, static_cast<unsigned>(i));
            continue;
        }
        addEntry(list, *apps.entries[i], installed);
    }
    if (allReceived()) {
        NuboData::getInstance().setISAPPQUEST(true);
    }
    if (list == kHuoBao) {
        redrawBottomNew();
    }
    if (allReceived()) {
        startIconLoader();
    }
}

void AppManager::addEntry(List list, const APP_TYPE& record,
                          const std::unordered_set<std::string>& installed) {
    Log::print(kLogRecommend, record.isRecommend ? 1 : 0);
    const std::string package = packageOf(record.appLink);
    // The game is on the device whether or not the host reported it, and never promotes itself.
    if (installed.count(package) != 0 || package == NuboServerConfig::kGamePackage) {
        Log::print(kLogInstalled, package.c_str());
        received_[list] = true;
        // The game's own entry says whether the host may download promoted apps directly.
        if (package == NuboServerConfig::kGamePackage) {
            Log::print(kLogDirectDownload, record.isRecommend ? 1 : 0);
            directDownload_ = record.isRecommend;
        }
        return;
    }
    Log::print(kLogNotInstalled, package.c_str());
    // The same app (the same store link) twice in one list: only the first is listed.
    if (!listedLinks_[list].insert(record.appLink).second) {
        return;
    }
    Log::print("%s", kListInfo[list].logListed);
    received_[list] = true;
    lists_[list].push_back(record);
    Log::print(kListInfo[list].logRecord, record.appName.c_str(), record.appImage.c_str(),
               record.acImage1.c_str(), record.acImage2.c_str());
}

bool AppManager::allReceived() const {
    return std::all_of(received_.begin(), received_.end(), [](bool received) { return received; });
}

void AppManager::redrawBottomNew() {
    const std::size_t count = lists_[kHuoBao].size();
    // With no hot apps the indices are plain random numbers that match no cell.
    auto draw = [count] {
        return count == 0 ? Random::next() : Random::next() % static_cast<int>(count);
    };
    bottomNew_[0] = Random::next() % kBadgeVariants;
    for (std::size_t i = 1; i < kBottomNewCount; ++i) {
        bottomNew_[i] = draw();
    }
    if (count <= kSpreadBottomNewAbove) {
        return;
    }
    for (int bad = getNotGoodIndex(); bad != kAllGood; bad = getNotGoodIndex()) {
        bottomNew_[static_cast<std::size_t>(bad)] = draw();
        Log::print("%s", kLogWhileTrue);
    }
}

int AppManager::getNotGoodIndex() {
    std::sort(bottomNew_.begin(), bottomNew_.end());
    for (std::size_t i = 0; i < kBottomNewCount; ++i) {
        Log::print(kLogBottomNew, static_cast<unsigned>(i), bottomNew_[i]);
    }
    for (std::size_t i = 0; i + 1 < kBottomNewCount; ++i) {
        const int gap = bottomNew_[i + 1] - bottomNew_[i];
        if (gap == 0) {
            return static_cast<int>(i);
        }
        if (gap == 1) {
            return static_cast<int>(i + 1);
        }
    }
    return kAllGood;
}

void AppManager::startIconLoader() {
    Scene* scene = Director::getInstance().getRunningScene();
    if (scene == nullptr || scene->getChildByName(kLoaderNodeName) != nullptr) {
        return;
    }
    Node* loader = create<Node>();
    scene->addChild(loader);
    loader->setName(kLoaderNodeName);
    loader->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(kLoaderInterval),
                         CallFunc::create([] { getInstance()->loadNextIcon(); }))));
}

void AppManager::loadNextIcon() {
    // One download at a time, so icons never crowd out what the player waits for.
    if (iconInFlight_) {
        return;
    }
    // Exit-dialog icons first, as the dialog can open at any moment; each list from its end. A
    // record whose download failed a moment ago is passed over, so it holds up no other icon.
    for (List list : {kTuiChu, kXin, kHuoBao}) {
        const std::vector<APP_TYPE>& records = lists_[list];
        for (std::size_t i = records.size(); i-- > 0;) {
            if (!records[i].hasIcon &&
                !iconWaiting(kListInfo[list].iconPrefix + records[i].appName)) {
                addPng(list, static_cast<int>(i));
                return;
            }
        }
    }
}

void AppManager::addPngHttp(int index) {
    addPng(kXin, index);
}

void AppManager::addPngHttp2(int index) {
    addPng(kTuiChu, index);
}

void AppManager::addPngHttp3(int index) {
    addPng(kHuoBao, index);
}

void AppManager::addPng(List list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= lists_[list].size()) {
        return;
    }
    const APP_TYPE& record = lists_[list][static_cast<std::size_t>(index)];
    if (record.hasIcon) {
        return;
    }
    const std::string tag = kListInfo[list].iconPrefix + record.appName;
    if (ishadValueFromVector(iconRequestTags_, tag) || iconWaiting(tag)) {
        return;
    }
    // The client fetches only http and https, across redirects too, so an icon address from the
    // server can never make it read a local file.
    send(record.appImage, tag, &AppManager::onResponseCallbackApp);
    iconRequestTags_.push_back(tag);
    iconInFlight_ = true;
}

bool AppManager::iconWaiting(const std::string& tag) const {
    auto found = iconBackoff_.find(tag);
    return found != iconBackoff_.end() && found->second.isWaiting(now());
}

void AppManager::onResponseCallbackApp(const HttpResponse* response) {
    iconInFlight_ = false;
    if (response == nullptr || !response->succeeded) {
        Log::print(kLogHttpFail, errorTextOf(response));
        if (response != nullptr) {
            forget(iconRequestTags_, response->tag);
            RetryBackoff& backoff = iconBackoff_[response->tag];
            backoff.failed(now());
            Log::print(kLogIconRetry, response->tag.c_str(), backoff.delay());
        }
        return;
    }
    iconBackoff_.erase(response->tag);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(response->body.data());
    Image* image = create<Image>(std::span<const std::uint8_t>(bytes, response->body.size()),
                                 std::string_view(response->tag));
    // A body that does not decode (the decoder has logged why) becomes an empty icon: the
    // server answered, so asking again would only get the same bytes.
    Texture* texture = image == nullptr ? nullptr : create<Texture>(*image);
    for (std::size_t list = 0; list < kListCount; ++list) {
        for (APP_TYPE& record : lists_[list]) {
            if (!record.hasIcon && kListInfo[list].iconPrefix + record.appName == response->tag) {
                record.icon = texture;
                record.hasIcon = true;
                Log::print("%s", kLogPngSuccess);
            }
        }
    }
}

void AppManager::send(const std::string& url, const std::string& tag,
                      void (AppManager::*handler)(const HttpResponse*)) {
    HttpClient::getInstance().get(
        url, tag, [handler, generation = generation_](const HttpResponse& response) {
            AppManager* manager = getInstance();
            if (manager->generation_ == generation) {
                (manager->*handler)(&response);
            }
        });
}

void AppManager::reset() {
    if (Scene* scene = Director::getInstance().getRunningScene()) {
        scene->removeChildByName(kLoaderNodeName);
    }
    const std::uint64_t generation = generation_;
    *this = AppManager();
    generation_ = generation + 1;
}

}  // namespace nubo
