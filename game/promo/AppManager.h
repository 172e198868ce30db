#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/network/HttpResponse.h"
#include "game/promo/APP_TYPE.h"
#include "game/promo/RetryBackoff.h"

namespace nubo {

// The maker's other apps, for the app wall, the exit dialog and the recommendation pop-ups. At
// start the three lists are fetched from the maker's server; apps already on the device and the
// game itself are left out. Once all three lists are in, one loader node in the running scene
// downloads the icons one at a time into memory. Nothing is kept on disk: every run fetches again.
// Failures are retried without running hot: a failed list is asked for again after a growing
// delay (RetryBackoff), and a failed icon is skipped by the loader for such a delay while the
// loader goes on with the other records.
class AppManager {
public:
    static constexpr const char* kTuiChuTag = "http_tuichu_app";
    static constexpr const char* kXinTag = "http_xin_app";
    static constexpr const char* kHuoBaoTag = "http_huobao_app";
    static constexpr const char* kTuiChuPath = "/port/api/appList?type=1";
    static constexpr const char* kXinPath = "/port/api/appList?type=2";
    static constexpr const char* kHuoBaoPath = "/port/api/appList?type=5";
    static constexpr const char* kTuiChuIconPrefix = "tuichu_";
    static constexpr const char* kXinIconPrefix = "xin_";
    static constexpr const char* kHuoBaoIconPrefix = "huobao_";

    // The one node of the running scene whose repeating action steps the icon loader.
    static constexpr const char* kLoaderNodeName = "http_request_node";
    static constexpr float kLoaderInterval = 0.02f;
    // A list answer is read up to this many entries; the rest are dropped with one log line.
    // Reading and logging this many takes a few milliseconds, so no answer can stall a frame.
    static constexpr std::size_t kMaxAppsPerList = 1000;

    static constexpr int kBadgeVariants = 6;
    static constexpr std::size_t kBottomNewCount = 6;
    // Only with more hot apps than this are the badged cells spread at least two apart.
    static constexpr std::size_t kSpreadBottomNewAbove = 14;
    // What getNotGoodIndex() returns when no two badge indices are too close.
    static constexpr int kAllGood = 666;

    static constexpr const char* kLogInstalled = "AppList : package_name = %s is installed";
    static constexpr const char* kLogNotInstalled = "AppList : package_name = %s is not installed";
    static constexpr const char* kLogRecommend = "AppList : is_recommend = %d";
    static constexpr const char* kLogDirectDownload = "AppList : direct download = %d";
    static constexpr const char* kLogTuiChuListed = "AppList : http_tuichu_app";
    static constexpr const char* kLogXinListed = "AppList : http_xin_app";
    static constexpr const char* kLogHuoBaoListed = "AppList : http_huobao_app";
    static constexpr const char* kLogTuiChuRecord =
        "http tuichu_app name:%s\niamge:%s\nimage1:%s\nimage2:%s";
    static constexpr const char* kLogXinRecord =
        "http xin_app name:%s\niamge:%s\nimage1:%s\nimage2:%s";
    static constexpr const char* kLogHuoBaoRecord =
        "http huobao_app name:%s\niamge:%s\nimage1:%s\nimage2:%s";
    static constexpr const char* kLogNoApps = "AppList : %s answer holds no data.apps";
    static constexpr const char* kLogEntryNotObject = "AppList : %s entry %u is not an object";
    static constexpr const char* kLogListCut =
        "AppList : %s holds more than %zu apps; the first %zu are kept";
    static constexpr const char* kLogListRetry = "AppList : %s asked again in %.0f s";
    static constexpr const char* kLogIconRetry = "AppList : icon %s skipped for %.0f s";
    static constexpr const char* kLogPngSuccess = "http png success";
    static constexpr const char* kLogBottomNew = "AppList : Bottom_New[%u] = %d";
    static constexpr const char* kLogWhileTrue = "AppList : while (true)";

    static AppManager* getInstance();

    virtual ~AppManager() = default;

    virtual bool getisFirst() const { return isFirst_; }
    virtual void setisFirst(bool value) { isFirst_ = value; }

    // Each sends its list request unless one is already out or has been answered.
    void addXinAppHttp();
    void addHuoBaoAppHttp();
    void addTuiChuAppHttp();
    // Handles a list response; nullptr stands for a request that produced no response at all.
    void onResponseCallback(const HttpResponse* response);

    // Ask for the icon of the record at index of the xin, tuichu and huobao list respectively;
    // nothing is sent for a bad index, a record that has its icon or a request still in flight.
    void addPngHttp(int index);
    void addPngHttp2(int index);
    void addPngHttp3(int index);
    // Handles an icon response; nullptr stands for a request that produced no response at all.
    void onResponseCallbackApp(const HttpResponse* response);

    // Records compare by store link, strings by text.
    template <class T>
    static bool ishadValueFromVector(const std::vector<T>& list, const T& value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    }

    // Sorts the badge indices and names one that is too close to its neighbour, or kAllGood.
    int getNotGoodIndex();

    bool getIsTuiChu() const { return received_[kTuiChu]; }
    bool getIsXin() const { return received_[kXin]; }
    bool getIsHuoBao() const { return received_[kHuoBao]; }
    const std::vector<APP_TYPE>& getTuiChuApps() const { return lists_[kTuiChu]; }
    const std::vector<APP_TYPE>& getXinApps() const { return lists_[kXin]; }
    const std::vector<APP_TYPE>& getHuoBaoApps() const { return lists_[kHuoBao]; }
    // Which of the app wall's six patterns of "new" badges this run uses.
    int getBadgeVariant() const { return badgeVariant_; }
    // Indices into the huobao list whose cells in the app wall's more section carry a badge.
    const std::array<int, kBottomNewCount>& getBottomNew() const { return bottomNew_; }
    // Whether the host may download a promoted app directly instead of opening its store page.
    bool getIsDirectDownload() const { return directDownload_; }

    // Back to the state of a fresh launch, loader node included; answers to requests sent before
    // are dropped when they arrive. For tests and a runner that starts over.
    void reset();

private:
    // Indices of the three lists in every per-list table.
    enum List : std::size_t { kTuiChu, kXin, kHuoBao, kListCount };

    AppManager();
    AppManager& operator=(const AppManager&) = default;

    // Game time, the clock of every retry delay.
    static double now();

    void addListHttp(List list);
    void retryLater(List list);
    // Sends the list requests whose delay after a failure has run out; runs every frame.
    void retryFailedLists();
    void readList(List list, const std::string& body);
    void addEntry(List list, const APP_TYPE& record,
                  const std::unordered_set<std::string>& installed);
    void addPng(List list, int index);
    bool iconWaiting(const std::string& tag) const;
    bool allReceived() const;
    void redrawBottomNew();
    void startIconLoader();
    void loadNextIcon();
    void send(const std::string& url, const std::string& tag,
              void (AppManager::*handler)(const HttpResponse*));

    std::array<bool, kListCount> received_{};
    int badgeVariant_;
    std::array<int, kBottomNewCount> bottomNew_{1, 6, 10, 20, 30, 40};
    std::array<std::vector<APP_TYPE>, kListCount> lists_;
    // The store links of each list's records, to find a repeated app at once.
    std::array<std::unordered_set<std::string>, kListCount> listedLinks_;
    bool directDownload_ = true;
    std::vector<std::string> iconRequestTags_;
    // Whether an icon download is out now; the loader sends the next one only after it.
    bool iconInFlight_ = false;
    std::vector<std::string> listRequestTags_;
    std::array<RetryBackoff, kListCount> listBackoff_;
    std::array<bool, kListCount> listRetryPending_{};
    // By icon request tag, for the records whose last download failed.
    std::unordered_map<std::string, RetryBackoff> iconBackoff_;
    bool isFirst_ = true;
    // Bumped by reset() so that answers to requests of an earlier run are recognised and dropped.
    std::uint64_t generation_ = 0;
};

}  // namespace nubo
