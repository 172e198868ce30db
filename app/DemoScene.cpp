/*
 * Builds a scene whose pictures are computed pixel by pixel, then adds a particle effect, a
 * button, a ball to drag and a strip to scroll. The shape functions all go through paint(), giving
 * it a colour per point, and coverage() turns the distance from a shape's edge into alpha. init()
 * adds the still nodes itself and leaves the rest to one helper each. The button and the ball have
 * touch listeners that hold only weak pointers to their sprites and share hits() to decide whether
 * a touch is theirs.
 */
#include "app/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <numbers>

#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TintTo.h"
#include "engine/base/Log.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/LineNode.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/widgets/ScrollView.h"

namespace nubo {
namespace {

// Paints a picture pixel by pixel: `shade` returns the colour at a point given in [0, 1]².
Texture* paint(int width, int height, const std::function<Color4B(float, float)>& shade) {
    RefPtr<Image> image = nubo::create<Image>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Samples at pixel centres: a width of 4 gives 0.125, 0.375, 0.625 and 0.875. The
            // samples lie evenly about the middle, so symmetrical shapes come out symmetrical.
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            image->setPixel(x, y, shade(u, v));
        }
    }
    return nubo::create<Texture>(*image);
}

// Edges fade over a pixel or so, so the shapes do not look jagged.
std::uint8_t coverage(float distanceInside, float pixel) {
    // Both arguments use the same unit. A point on the edge gets 0.5 * 255, cut to 127; half a
    // pixel further in gives 255 and half a pixel further out gives 0. The clamp keeps the cast
    // within a byte.
    return static_cast<std::uint8_t>(std::clamp(distanceInside / pixel + 0.5f, 0.0f, 1.0f) * 255);
}

Texture* disc(int side, Color3B color) {
    return paint(side, side, [&](float u, float v) {
        // The disc has radius 0.5 and so touches the picture's sides; in the corners `inside` is
        // negative and the alpha becomes 0.
        float inside = 0.5f - std::hypot(u - 0.5f, v - 0.5f);
        return Color4B(color.r, color.g, color.b, coverage(inside, 1.0f / side));
    });
}

Texture* flower(int side) {
    return paint(side, side, [side](float u, float v) {
        float dx = u - 0.5f;
        float dy = v - 0.5f;
        float radius = std::hypot(dx, dy);
        if (radius < 0.14f) {
            return Color4B(255, 214, 64, coverage(0.14f - radius, 1.0f / side));
        }
        // The outline swings between 0.24 and 0.48 five times per turn, which makes five petals
        // and stays short of the picture's edge at 0.5. The factor on the angle must be a whole
        // number, or the outline would break where atan2 jumps from pi to -pi.
        float petals = 0.36f + 0.12f * std::cos(5 * std::atan2(dy, dx));
        return Color4B(240, 120, 170, coverage(petals - radius, 1.0f / side));
    });
}

// Measures in pixels from the centre, with abs() folding the four quarters into one, so that the
// corners stay round when width and height differ. A 260 by 90 box has a corner radius of 22.5. In
// the middle of its right side x = 130, qx = 22.5 and qy = 0, so `inside` is 0, the edge itself.
// At the tip of a corner qx and qy are both 22.5, their hypot is about 31.8, and `inside` is about
// -9.3, fully transparent.
Texture* roundedBox(int width, int height, Color3B color) {
    float corner = 0.25f * static_cast<float>(std::min(width, height));
    return paint(width, height, [=](float u, float v) {
        float x = std::abs(u - 0.5f) * static_cast<float>(width);
        float y = std::abs(v - 0.5f) * static_cast<float>(height);
        float qx = std::max(x - (static_cast<float>(width) / 2 - corner), 0.0f);
        float qy = std::max(y - (static_cast<float>(height) / 2 - corner), 0.0f);
        float inside = corner - std::hypot(qx, qy);
        inside = std::min(
            {inside, static_cast<float>(width) / 2 - x, static_cast<float>(height) / 2 - y});
        // The distance is already in pixels here, so one pixel is 1.0 and not 1 / side.
        return Color4B(color.r, color.g, color.b, coverage(inside, 1.0f));
    });
}

// A fountain of soft pink sparks, written out as a particle description so that the demo loads
// it the way the game loads its own.
constexpr const char* kSparkleDescription = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>duration</key><real>-1</real>
<key>maxParticles</key><integer>80</integer>
<key>particleLifespan</key><real>1.4</real>
<key>particleLifespanVariance</key><real>0.4</real>
<key>angle</key><real>90</real>
<key>angleVariance</key><real>35</real>
<key>speed</key><real>160</real>
<key>speedVariance</key><real>40</real>
<key>gravityx</key><real>0</real>
<key>gravityy</key><real>-120</real>
<key>startParticleSize</key><real>26</real>
<key>finishParticleSize</key><real>6</real>
<key>startColorRed</key><real>1</real>
<key>startColorGreen</key><real>0.55</real>
<key>startColorBlue</key><real>0.75</real>
<key>startColorAlpha</key><real>0.9</real>
<key>finishColorRed</key><real>1</real>
<key>finishColorGreen</key><real>0.9</real>
<key>finishColorBlue</key><real>0.4</real>
<key>finishColorAlpha</key><real>0</real>
<key>emitterType</key><integer>0</integer>
<key>blendFuncSource</key><integer>770</integer>
<key>blendFuncDestination</key><integer>1</integer>
</dict></plist>
)";

// Tests in the node's own space, so the node's position, scale and rotation are accounted for. The
// whole content rectangle counts, borders and transparent corners included.
bool hits(const Node* node, Vec2 world) {
    Vec2 local = node->convertToNodeSpace(world);
    const Size& size = node->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

}  // namespace

bool DemoScene::init() {
    if (!Scene::init()) {
        return false;
    }
    Size win = Director::getInstance().getWinSize();
    // Painted at the window's own size: a stretched small picture would fade at its edges.
    int width = std::max(1, static_cast<int>(win.width));
    // The cast drops the fraction, so without the lower bound of 1 a size below one would give an
    // empty picture.
    int height = std::max(1, static_cast<int>(win.height));
    Sprite* background = Sprite::createWithTexture(paint(width, height, [](float, float v) {
        // With v between 0 and 1 the channels run from 250, 236, 242 to 210, 206, 232, so none of
        // the casts can overflow a byte.
        return Color4B(static_cast<std::uint8_t>(250 - 40 * v),
                       static_cast<std::uint8_t>(236 - 30 * v),
                       static_cast<std::uint8_t>(242 - 10 * v), 255);
    }));
    background->setName(kBackgroundName);
    background->setAnchorPoint(Vec2(0, 0));
    addChild(background);

    Sprite* bloom = Sprite::createWithTexture(flower(256));
    bloom->setName(kFlowerName);
    bloom->setPosition(win.width / 2, win.height * 0.62f);
    // A full turn ends at the angle it began with, so the repeat shows no jump.
    bloom->runAction(RepeatForever::create(RotateBy::create(6, 360)));
    addChild(bloom);

    LineNode* stem = LineNode::create();
    stem->setName(kStemName);
    stem->addSegment(Vec2(win.width / 2, win.height * 0.52f),
                     Vec2(win.width / 2, win.height * 0.3f), 10, Color4B(90, 160, 90, 255));
    addChild(stem);

    Label* title = Label::createWithSystemFont(kTitle, Label::kDefaultFamily, 48);
    title->setName(kTitleName);
    title->setTextColor(Color4B(150, 70, 120, 255));
    title->setPosition(win.width / 2, win.height * 0.88f);
    addChild(title);

    addSparkles();
    addButton();
    addBall();
    addScrollStrip();
    return true;
}

// Lays out twelve square tiles, each 110 wide with a gap of 20, which makes the content 12 * 130 =
// 1560 wide, a gap after the last tile included. The view takes 80% of the window, so the content
// is wider than the view as long as the window is narrower than 1950.
void DemoScene::addScrollStrip() {
    Size win = Director::getInstance().getWinSize();
    const float viewWidth = win.width * 0.8f, height = 110, gap = 20;
    const int tiles = 12;
    ScrollView* strip = ScrollView::create({viewWidth, height});
    strip->setName(kStripName);
    strip->setDirection(ScrollView::Direction::Horizontal);
    strip->setPosition((win.width - viewWidth) / 2, win.height * 0.06f);
    strip->setContentSize({tiles * (height + gap), height});
    for (int i = 0; i < tiles; ++i) {
        // Runs from 120 to 230 over the twelve tiles. More than thirteen tiles would push it past
        // 255 and wrap the colour.
        std::uint8_t shade = static_cast<std::uint8_t>(120 + 10 * i);
        Sprite* tile = Sprite::createWithTexture(roundedBox(
            static_cast<int>(height), static_cast<int>(height), Color3B(shade, 120, 255 - shade)));
        tile->setAnchorPoint({0, 0});
        tile->setPosition(static_cast<float>(i) * (height + gap), 0);
        // Tiles belong to the container and not to the strip itself, since the container is what
        // scrolling moves.
        strip->getContainer()->addChild(tile);
    }
    addChild(strip);
}

void DemoScene::addSparkles() {
    std::string path = FileUtils::getInstance().getWritablePath() + kParticleFile;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the particle system reads it. A file left by an earlier run is overwritten.
    std::ofstream(path) << kSparkleDescription;
    ParticleSystem* sparkles = ParticleSystem::create(path);
    sparkles->setName(kSparklesName);
    Size win = Director::getInstance().getWinSize();
    sparkles->setPosition(win.width / 2, win.height * 0.7f);
    addChild(sparkles);
}

// Treats a touch as a tap only if it both begins and ends on the button. Sliding off before
// letting go cancels it, with nothing logged.
void DemoScene::addButton() {
    Size win = Director::getInstance().getWinSize();
    Sprite* button = Sprite::createWithTexture(roundedBox(260, 90, Color3B(96, 160, 220)));
    button->setName(kButtonName);
    button->setPosition(win.width / 2, win.height * 0.2f);
    addChild(button);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The listener can outlive the sprite and must not keep it alive, so the callbacks hold a weak
    // pointer and test it before each use.
    WeakPtr<Sprite> weak(button);
    listener->onTouchBegan = [weak](Touch* touch, Event*) {
        // Returning true claims the touch, and only a claimed touch leads to the later callbacks;
        // swallowing then keeps it from the listeners behind.
        return weak && hits(weak.get(), touch->getLocation());
    };
    listener->onTouchEnded = [weak](Touch* touch, Event*) {
        if (!weak || !hits(weak.get(), touch->getLocation())) {
            return;
        }
        Log::print("%s", kButtonTappedLog);
        // A second tap may come while the last flash is still running. Stopping it first keeps two
        // tints from setting the colour at once.
        weak->stopAllActions();
        // White is the neutral tint, so the flash ends with the button in its painted colours.
        weak->runAction(Sequence::create(TintTo::create(0.1f, Color3B(255, 170, 90)),
                                         TintTo::create(0.3f, Color3B::white())));
    };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                        button);
}

// Once the ball has claimed a touch, the moves are not tested against its outline again, so a
// quick drag cannot lose it.
void DemoScene::addBall() {
    Size win = Director::getInstance().getWinSize();
    Sprite* ball = Sprite::createWithTexture(disc(96, Color3B(120, 200, 120)));
    ball->setName(kBallName);
    ball->setPosition(win.width * 0.25f, win.height * 0.35f);
    addChild(ball);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    WeakPtr<Sprite> weak(ball);
    listener->onTouchBegan = [weak](Touch* touch, Event*) {
        return weak && hits(weak.get(), touch->getLocation());
    };
    listener->onTouchMoved = [weak](Touch* touch, Event*) {
        if (weak) {
            // Adding the movement, instead of jumping to the touch, keeps the ball under the
            // finger at the point where it was grabbed. The ball is a direct child of the scene,
            // so the step is added without conversion.
            weak->setPosition(weak->getPosition() + touch->getDelta());
        }
    };
    listener->onTouchEnded = [weak](Touch*, Event*) {
        if (weak) {
            // Logged on every release of a claimed touch, moved or not. Coordinates are rounded to
            // whole numbers: 240.4, 336.6 is written as "240,337".
            Log::print("%s at %.0f,%.0f", kBallDroppedLog, weak->getPositionX(),
                       weak->getPositionY());
        }
    };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                        ball);
}

}  // namespace nubo
