#include <gtest/gtest.h>

#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TestTempDir.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/widgets/Menu.h"
#include "support/Stage.h"

namespace nubo {
namespace {

// One 40 x 20 button with real pictures for its three looks, centred at (100, 100), and a
// listener behind it that hears what the menu does not claim.
class MenuTouches : public ::testing::Test {
protected:
    MenuTouches() {
        for (const char* file : {"up.png", "down.png", "off.png"}) {
            create<Image>(40, 20)->saveToPNG(dir.file(file));
        }
        FileUtils::getInstance().addSearchPath(dir.path().string());
        item = MenuItemImage::create("up.png", "down.png", "off.png", [this](Ref* sender) {
            ++clicks;
            lastSender = sender;
        });
        item->setPosition(100, 100);
        menu = Menu::create({item});
        stage.scene()->addChild(menu);

        auto* behind = EventListenerTouchOneByOne::create();
        behind->onTouchBegan = [this](Touch*, Event*) {
            ++heardBehind;
            return false;
        };
        Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(behind, 1);
    }
    ~MenuTouches() override { FileUtils::getInstance().clearSearchPaths(); }

    bool pressedLook() const {
        return item->getPressedImage()->isVisible() && !item->getNormalImage()->isVisible();
    }

    TestTempDir dir;
    test::Stage stage;
    MenuItemImage* item = nullptr;
    Menu* menu = nullptr;
    int clicks = 0;
    int heardBehind = 0;
    Ref* lastSender = nullptr;
};

TEST_F(MenuTouches, PressedWhileTheFingerIsOnAndClickedOnReleaseInside) {
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    stage.press({110, 105});
    EXPECT_TRUE(pressedLook());
    EXPECT_EQ(clicks, 0);
    stage.move({85, 95});
    EXPECT_TRUE(pressedLook());
    stage.release({85, 95});
    EXPECT_FALSE(pressedLook());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(lastSender, item);
    EXPECT_EQ(heardBehind, 0);
}

TEST_F(MenuTouches, ReleaseOutsideDoesNotClick) {
    stage.press({100, 100});
    stage.move({200, 100});
    EXPECT_FALSE(pressedLook());
    stage.release({200, 100});
    EXPECT_EQ(clicks, 0);
}

TEST_F(MenuTouches, DisabledItemShowsItsLookAndLetsTouchesThrough) {
    item->setEnabled(false);
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    stage.tap({100, 100});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(heardBehind, 1);
    item->setEnabled(true);
    stage.tap({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(MenuTouches, MenuTakenOffStageMidTouchWorksWhenItComesBack) {
    RefPtr<Menu> kept(menu);
    stage.press({100, 100});
    EXPECT_TRUE(pressedLook());
    menu->removeFromParent();
    EXPECT_FALSE(pressedLook());
    stage.release({100, 100});
    stage.scene()->addChild(menu);
    stage.tap({100, 100});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace nubo
