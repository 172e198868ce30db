/*
 * Follows the picture of the dressed basket from the decoration scene into the girl's hand in a
 * later view. Confirming and then leaving the scene puts a render texture into NuboData, and
 * addSaveFace moves that same node into the hand slot and scales it to fit. The tests check the
 * picture's pixels and geometry, the fit in the hand, a slot without a size, a call before any
 * picture exists, and the replacement of one picture by the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/MissingLookups.h"
#include "engine/render/CairoRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/dressup/LookCatalog.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "support/CaseNames.h"
#include "tests/game/dressup/DecorationStage.h"

namespace nubo::test {
namespace {

constexpr Size kHandSlot{150, 140};

// The pixel of an image at a point given in window space (y up).
Color4B pixelAtPoint(const Image& image, Vec2 point) {
    // The image counts rows from the top, so y is turned over: at a height of 1280, y = 5 reads
    // row 1274. Fractions are cut off, not rounded.
    return image.pixelAt(static_cast<int>(point.x), image.height() - 1 - static_cast<int>(point.y));
}

// The wedding show's part that matters here: a girl whose hand holds the basket slot.
RefPtr<SaveFaceView> showView(Size handSlot) {
    // The view has no parent yet, so the returned reference is what keeps it alive until a test
    // adds it somewhere. The girl and the hand carry the catalogue's names because they are looked
    // up by name.
    RefPtr<SaveFaceView> view = create<SaveFaceView>();
    Node* ui = create<Node>();
    Sprite* girl = Sprite::create("2/dress/ren.png");
    girl->setName(LookCatalog::kGirlName);
    girl->setPosition(360, 640);
    Node* hand = create<Node>();
    hand->setName(LookCatalog::kBasketName);
    hand->setContentSize(handSlot);
    hand->setAnchorPoint({0.5f, 0.5f});
    hand->setPosition(220, 150);
    girl->addChild(hand);
    ui->addChild(girl);
    view->addChild(ui);
    view->setUINode(ui);
    return view;
}

struct DepartureCase {
    std::string label;
    // Zero means that no banner is up.
    int bannerHeight;
};

class SavedPicture : public testing::TestWithParam<DepartureCase> {};

TEST_P(SavedPicture, LeavingKeepsAWindowSizedPictureOfTheBasketAnchoredWhereItShows) {
    DecorationStage stage(GetParam().bannerHeight);
    NuboData& data = NuboData::getInstance();
    // The calls that add the items carry no item number, so the choices have to be in NuboData
    // before them.
    data.setDressBasketDiBu(3);
    data.setDressBasketGuaJian(2);
    stage.view()->addDiBu(false, nullptr, {});
    stage.view()->addGuaJian(false, nullptr, {});
    Node* basket = stage.view()->getBasket();
    // Where things show is measured before leaving, while the view is still on the stage; the
    // picture is compared with these values afterwards.
    const Vec2 shown = DecorationStage::worldOf(basket);
    const NuboScreenManager& screen = NuboScreenManager::getInstance();
    // The content size is in the node's own units, so it is multiplied by the node's scale on
    // screen to be comparable with window pixels.
    const Size onScreen{basket->getContentSize().width * screen.getScreenNodeScaleX(basket),
                        basket->getContentSize().height * screen.getScreenNodeScaleY(basket)};
    const Vec2 girl = DecorationStage::worldOf(
        stage.view()->getUINode()->getChildByName(BasketDressUpView::kRenName));
    // The banner lifts every view, the basket with them.
    EXPECT_EQ(NuboMainLayer::getInstance()->getPositionY() > 0, GetParam().bannerHeight > 0);

    stage.confirm();
    stage.leave();
    RenderTexture* picture = data.getSaveFace();
    ASSERT_NE(picture, nullptr);
    const Size window = Director::getInstance().getWinSize();
    RefPtr<Image> pixels = picture->getTexture()->toImage();
    ASSERT_EQ(pixels->width(), static_cast<int>(window.width));
    ASSERT_EQ(pixels->height(), static_cast<int>(window.height));
    // The texture is as large as the window, but the node's anchor and content size describe the
    // basket within it. The anchor is the basket's place as a fraction of the window, so x = 180
    // in a window 720 wide would give 0.25.
    EXPECT_NEAR(picture->getAnchorPoint().x, shown.x / window.width, 1e-4);
    EXPECT_NEAR(picture->getAnchorPoint().y, shown.y / window.height, 1e-4);
    EXPECT_NEAR(picture->getContentSize().width, onScreen.width, 0.01);
    EXPECT_NEAR(picture->getContentSize().height, onScreen.height, 0.01);

    // The basket is drawn where the anchor says; the girl, the shelf and the backdrop are not.
    EXPECT_EQ(pixelAtPoint(*pixels, shown).a, 255);
    // Half a width leads from the middle to the edge, so three quarters lands a quarter of a width
    // outside the basket, where nothing may be drawn.
    EXPECT_EQ(pixelAtPoint(*pixels, shown + Vec2{onScreen.width * 0.75f, 0}).a, 0);
    EXPECT_EQ(pixelAtPoint(*pixels, girl + Vec2{0, 150}).a, 0);
    EXPECT_EQ(pixelAtPoint(*pixels, {5, 5}).a, 0);
    EXPECT_EQ(pixelAtPoint(*pixels, {window.width - 5, window.height - 5}).a, 0);
}

INSTANTIATE_TEST_SUITE_P(Departures, SavedPicture,
                         testing::Values(DepartureCase{"no banner", 0},
                                         DepartureCase{"banner up", 120}),
                         namedBy(&DepartureCase::label));

TEST(SavedPictureShown, TheBasketFillsTheGirlsHandSlot) {
    DecorationStage stage(120);
    NuboData& data = NuboData::getInstance();
    data.setDressBasketDiBu(5);
    data.setDressBasketZhuangShi(4);
    stage.view()->addDiBu(false, nullptr, {});
    stage.view()->addZhuangShi(false, nullptr, {});
    stage.confirm();
    // Confirming earns the second trophy, whose celebration would take the place of the switch
    // and lead to the trophy room; this test looks at the picture in the show.
    TrophyManager::getInstance().setNewOpenTrophy(0);
    stage.leave();
    RenderTexture* picture = data.getSaveFace();
    ASSERT_NE(picture, nullptr);

    RefPtr<SaveFaceView> show = showView(kHandSlot);
    NuboMainLayer::getInstance()->addUINode(show.get());
    show->addSaveFace();
    Node* hand = show->getUINode()
                     ->getChildByName(LookCatalog::kGirlName)
                     ->getChildByName(LookCatalog::kBasketName);
    // The picture in the hand is the very node that NuboData holds, moved and not copied.
    ASSERT_EQ(picture->getParent(), hand);
    EXPECT_EQ(picture->getPosition(), Vec2(kHandSlot.width / 2, kHandSlot.height / 2));
    // Each axis has its own factor, so the picture fills the slot even if the proportions differ:
    // a content size of 300 by 200 would get 0.5 across and 0.7 up.
    EXPECT_FLOAT_EQ(picture->getScaleX(), kHandSlot.width / picture->getContentSize().width);
    EXPECT_FLOAT_EQ(picture->getScaleY(), kHandSlot.height / picture->getContentSize().height);

    // The loading cover breaks up and clears.
    stage.advance(4);
    // Draws the running scene into an image of its own, so the test also covers what is visible
    // and not just the values of the nodes.
    auto renderer = CairoRenderer::create(Director::getInstance().getWinSize());
    renderer->renderScene(*Director::getInstance().getRunningScene());
    renderer->finish();
    RefPtr<Image> screen = renderer->readPixels();
    ASSERT_TRUE(screen->saveToPNG(testing::TempDir() + "nubo_basket_in_hand.png"));
    // The middle of the hand shows the basket's flowers, not the girl's skin.
    Vec2 middle = hand->convertToWorldSpace({kHandSlot.width / 2, kHandSlot.height / 2});
    Color4B seen = pixelAtPoint(*screen, middle);
    // One and a half slot heights are 210, which is 140 above the slot's upper edge at 70, so this
    // point is outside the picture.
    Color4B skin = pixelAtPoint(*screen, middle + Vec2{0, kHandSlot.height * 1.5f});
    EXPECT_NE(seen, skin);
    EXPECT_TRUE(MissingLookups::empty());
}

// Scaling to a size of zero would make the picture vanish, so the call must leave everything in
// place: the authored sprite stays the hand's only child, the picture keeps its parent, and a
// missing lookup is reported.
TEST(SavedPictureShown, AHandSlotWithoutASizeIsLeftAsAuthored) {
    DecorationStage stage;
    stage.confirm();
    stage.leave();
    RenderTexture* picture = NuboData::getInstance().getSaveFace();
    ASSERT_NE(picture, nullptr);
    Node* parked = picture->getParent();

    RefPtr<SaveFaceView> show = showView({0, 0});
    Node* hand = show->getUINode()
                     ->getChildByName(LookCatalog::kGirlName)
                     ->getChildByName(LookCatalog::kBasketName);
    hand->addChild(Sprite::create("2/dress/lanzi.png"));
    // Cleared right before the call, so that an entry found afterwards can only come from
    // addSaveFace.
    MissingLookups::clear();
    show->addSaveFace();
    EXPECT_EQ(hand->getChildrenCount(), 1u);
    EXPECT_EQ(picture->getParent(), parked);
    EXPECT_FALSE(MissingLookups::empty());
}

// Without confirm and leave there is no picture to move, and the call must simply leave the hand
// empty.
TEST(SavedPictureShown, NothingHappensBeforeTheFirstDeparture) {
    DecorationStage stage;
    RefPtr<SaveFaceView> show = showView(kHandSlot);
    Node* hand = show->getUINode()
                     ->getChildByName(LookCatalog::kGirlName)
                     ->getChildByName(LookCatalog::kBasketName);
    show->addSaveFace();
    EXPECT_EQ(hand->getChildrenCount(), 0u);
}

TEST(SavedPictureReplaced, TwoDeparturesKeepOnlyTheLatestPicture) {
    DecorationStage stage;
    stage.confirm();
    stage.leave();
    // A weak pointer does not keep the first picture alive and turns null once it is freed, which
    // a raw pointer could not show.
    WeakPtr<RenderTexture> first(NuboData::getInstance().getSaveFace());
    ASSERT_NE(first.get(), nullptr);

    NuboScreenManager::getInstance().changeScene(CS_BASKET_DRESSUP, false);
    stage.step();
    NuboData::getInstance().setDressBasketHuaBian(7);
    stage.view()->addHuaBian(false, nullptr, {});
    stage.confirm();
    stage.leave();
    RenderTexture* second = NuboData::getInstance().getSaveFace();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    // The first picture is expected to be gone only after one more step, so the check for null has
    // to follow it.
    stage.step();
    EXPECT_EQ(first.get(), nullptr);

    // The picture moves into a hand and back out without being freed on the way.
    RefPtr<SaveFaceView> show = showView(kHandSlot);
    show->addSaveFace();
    // The second call takes the picture out of the hand and puts it back. The hand's reference is
    // dropped on the way, so another one has to keep the picture alive.
    show->addSaveFace();
    EXPECT_EQ(NuboData::getInstance().getSaveFace(), second);
    EXPECT_GE(second->referenceCount(), 2);
}

}  // namespace
}  // namespace nubo::test
