#pragma once

#include <string>

#include "engine/base/WeakPtr.h"
#include "game/frame/NuboBaseView.h"

namespace nubo {

// One item of an icon list: its picture (the child "icon"), an optional background, and what
// the lock manager and the list need to know about it. Each step derives its own icon and
// overrides onClick() to apply the item.
class NuboListIconView : public NuboBaseView {
public:
    static constexpr const char* kIconName = "icon";
    static constexpr const char* kLockBadgeName = "lock_ad_buy";
    static constexpr int kBgTag = 111;
    // An icon's content is this much larger than its picture, which leaves a margin round it.
    static constexpr float kIconMargin = 1.28f;

    // The item is applied: tapped in its list, or pulled out and dropped.
    virtual void onClick() {}
    virtual int getIconNum() const { return iconNum_; }
    virtual void setIconNum(int num) { iconNum_ = num; }
    virtual int getIconStyle() const { return iconStyle_; }
    virtual void setIconStyle(int style) { iconStyle_ = style; }
    virtual Node* getListView() const { return listView_.get(); }
    virtual void setListView(Node* list) { listView_ = list; }
    virtual std::string getFileName() const { return fileName_; }
    virtual void setFileName(const std::string& file) { fileName_ = file; }
    virtual std::string getIconName() const { return iconName_; }
    virtual void setIconName(const std::string& name) { iconName_ = name; }
    virtual bool getIsLock() const { return isLock_; }
    virtual void setIsLock(bool lock) { isLock_ = lock; }

    // Sets the item's picture, inside an authored "icon" child when there is one; otherwise the
    // picture becomes "icon" and the icon takes its size with a margin. A locked item gets its
    // lock badge.
    void addFile(const std::string& file);
    // A background picture under the item, which gives the icon its size.
    void addBgFile(const std::string& file);
    // The selected item is the greyed one.
    void onClickEffect(bool selected);

    // Hands an icon to the lock manager: when its picture is set (`tapped` false) a locked item
    // is marked and badged; a tap on a locked item (`tapped` true) asks for the unlock offer.
    static void askLockManager(NuboListIconView* icon, bool tapped);

private:
    int iconNum_ = 0;
    int iconStyle_ = 0;
    WeakPtr<Node> listView_;
    std::string fileName_;
    std::string iconName_;
    bool isLock_ = false;
};

}  // namespace nubo
