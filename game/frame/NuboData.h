#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"

namespace nubo {

// The one in-memory record of the current run: dress-up choices, banner and advertisement
// flags, the item waiting for an unlock and the installed apps. Only the coin balance and the
// reward-video step count outlive the run, through the saved progress.
class NuboData {
public:
    static NuboData& getInstance();

    // Splits text at every occurrence of delimiter, keeping empty pieces except a last one.
    static std::vector<std::string> getStringVector(const std::string& text,
                                                    const std::string& delimiter);

    virtual ~NuboData() = default;

    virtual bool getFirstHome() const { return firstHome_; }
    virtual void setFirstHome(bool value) { firstHome_ = value; }
    virtual int getCoinNum() const { return coinNum_; }
    virtual void setCoinNum(int value) { coinNum_ = value; }
    virtual int getDressYanJing() const { return dressYanJing_; }
    virtual void setDressYanJing(int value) { dressYanJing_ = value; }
    virtual int getDressXieZi() const { return dressXieZi_; }
    virtual void setDressXieZi(int value) { dressXieZi_ = value; }
    virtual int getDressTouShi() const { return dressTouShi_; }
    virtual void setDressTouShi(int value) { dressTouShi_ = value; }
    virtual int getDressXiangLian() const { return dressXiangLian_; }
    virtual void setDressXiangLian(int value) { dressXiangLian_ = value; }
    virtual int getDressLianYiQun() const { return dressLianYiQun_; }
    virtual void setDressLianYiQun(int value) { dressLianYiQun_ = value; }
    virtual int getDressTouFa() const { return dressTouFa_; }
    virtual void setDressTouFa(int value) { dressTouFa_ = value; }
    virtual int getDressQiang() const { return dressQiang_; }
    virtual void setDressQiang(int value) { dressQiang_ = value; }
    virtual int getDressDiMian() const { return dressDiMian_; }
    virtual void setDressDiMian(int value) { dressDiMian_ = value; }
    virtual int getDressLiTai() const { return dressLiTai_; }
    virtual void setDressLiTai(int value) { dressLiTai_ = value; }
    virtual int getDressHuaLan() const { return dressHuaLan_; }
    virtual void setDressHuaLan(int value) { dressHuaLan_ = value; }
    virtual int getDressCaiDai() const { return dressCaiDai_; }
    virtual void setDressCaiDai(int value) { dressCaiDai_ = value; }
    virtual int getDressZhuoZi() const { return dressZhuoZi_; }
    virtual void setDressZhuoZi(int value) { dressZhuoZi_ = value; }
    virtual int getDressBasketDiBu() const { return dressBasketDiBu_; }
    virtual void setDressBasketDiBu(int value) { dressBasketDiBu_ = value; }
    virtual int getDressBasketHuaBan() const { return dressBasketHuaBan_; }
    virtual void setDressBasketHuaBan(int value) { dressBasketHuaBan_ = value; }
    virtual int getDressBasketHuaBian() const { return dressBasketHuaBian_; }
    virtual void setDressBasketHuaBian(int value) { dressBasketHuaBian_ = value; }
    virtual int getDressBasketGuaJian() const { return dressBasketGuaJian_; }
    virtual void setDressBasketGuaJian(int value) { dressBasketGuaJian_ = value; }
    virtual int getDressBasketZhuangShi() const { return dressBasketZhuangShi_; }
    virtual void setDressBasketZhuangShi(int value) { dressBasketZhuangShi_ = value; }
    // The saved picture of the decorated basket. The store holds the one reference: setting a
    // new picture releases the old one.
    virtual RenderTexture* getSaveFace() const { return saveFace_.get(); }
    virtual void setSaveFace(RenderTexture* picture) { saveFace_ = picture; }
    virtual bool getBannerVisible() const { return bannerVisible_; }
    virtual void setBannerVisible(bool value) { bannerVisible_ = value; }
    virtual bool getBannerSuccess() const { return bannerSuccess_; }
    virtual void setBannerSuccess(bool value) { bannerSuccess_ = value; }
    virtual bool getBannerClose() const { return bannerClose_; }
    virtual void setBannerClose(bool value) { bannerClose_ = value; }
    virtual bool getBannerCloseTime() const { return bannerCloseTime_; }
    virtual void setBannerCloseTime(bool value) { bannerCloseTime_ = value; }
    virtual int getRewardVideoStepNum() const { return rewardVideoStepNum_; }
    virtual void setRewardVideoStepNum(int value) { rewardVideoStepNum_ = value; }
    // The locked item waiting for an advertisement to unlock it; empty once the item is gone.
    virtual Node* getOpenLock() const { return openLock_.get(); }
    virtual void setOpenLock(Node* node) { openLock_ = node; }
    virtual bool getRewardVideoSuccess() const { return rewardVideoSuccess_; }
    virtual void setRewardVideoSuccess(bool value) { rewardVideoSuccess_ = value; }
    virtual bool getInterstitialSuccess() const { return interstitialSuccess_; }
    virtual void setInterstitialSuccess(bool value) { interstitialSuccess_ = value; }
    // All three app lists of the cross-promotion service have arrived.
    virtual bool getISAPPQUEST() const { return iSAPPQUEST_; }
    virtual void setISAPPQUEST(bool value) { iSAPPQUEST_ = value; }
    // Copies in both directions, so callers never alias the stored list.
    virtual std::vector<std::string> getAppList() const { return appList_; }
    virtual void setAppList(const std::vector<std::string>& list) { appList_ = list; }

    // Back to the defaults of a fresh launch; for tests and a runner that starts over.
    void reset() { *this = NuboData(); }

private:
    NuboData() = default;
    NuboData& operator=(const NuboData&) = default;

    bool firstHome_ = false;
    int coinNum_ = 0;
    int dressYanJing_ = 1;
    int dressXieZi_ = 1;
    int dressTouShi_ = 0;
    int dressXiangLian_ = 0;
    int dressLianYiQun_ = 1;
    int dressTouFa_ = 1;
    int dressQiang_ = 1;
    int dressDiMian_ = 1;
    int dressLiTai_ = 1;
    int dressHuaLan_ = 1;
    int dressCaiDai_ = 0;
    int dressZhuoZi_ = 1;
    int dressBasketDiBu_ = 1;
    int dressBasketHuaBan_ = 0;
    int dressBasketHuaBian_ = 0;
    int dressBasketGuaJian_ = 0;
    int dressBasketZhuangShi_ = 0;
    RefPtr<RenderTexture> saveFace_;
    bool bannerVisible_ = false;
    bool bannerSuccess_ = false;
    bool bannerClose_ = false;
    bool bannerCloseTime_ = true;
    int rewardVideoStepNum_ = 0;
    WeakPtr<Node> openLock_;
    bool rewardVideoSuccess_ = false;
    bool interstitialSuccess_ = false;
    bool iSAPPQUEST_ = false;
    std::vector<std::string> appList_;
};

}  // namespace nubo
