/*
 * Caches decoded pictures in two lists, one for canvases and one for sources, and runs the timer
 * behind the draw lock. initImage_ points into the canvas list without owning the picture, so code
 * that replaces a cached canvas has to repoint it too.
 */
#include "game/toolkit/NuboDrawImageManager.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace nubo {

RefPtr<Image> NuboDrawImageManager::decode(const std::string& file) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    return path.empty() ? RefPtr<Image>() : RefPtr<Image>(create<Image>(path));
}

Image* NuboDrawImageManager::cachedImage(std::vector<DrawImageIcon>& icons,
                                         const std::string& file) {
    for (const DrawImageIcon& icon : icons) {
        if (icon.file == file) {
            return icon.image.get();
        }
    }
    // A failed decode is stored as well, so later requests get null without trying the file again.
    icons.push_back({file, decode(file)});
    return icons.back().image.get();
}

Image* NuboDrawImageManager::getInitImageIcon(const std::string& file) {
    return cachedImage(initIcons_, file);
}

Image* NuboDrawImageManager::getDrawImageIcon(const std::string& file) {
    return cachedImage(drawIcons_, file);
}

// Restores a cached canvas to the picture in its file; a name that is not cached changes nothing.
void NuboDrawImageManager::onClearDrawImage(const std::string& file) {
    for (DrawImageIcon& icon : initIcons_) {
        if (icon.file != file) {
            continue;
        }
        // The canvas is edited in place, so that the current step's pointer stays valid.
        RefPtr<Image> fresh = decode(file);
        if (icon.image && fresh && fresh->dataSize() == icon.image->dataSize()) {
            std::copy(fresh->data(), fresh->data() + fresh->dataSize(), icon.image->data());
        } else {
            // Sizes differ or one picture is absent, so the entry is replaced. initImage_ moves
            // first, while the old picture still exists to compare with; it becomes null if the
            // decode failed.
            if (initImage_ == icon.image.get()) {
                initImage_ = fresh.get();
            }
            icon.image = fresh;
        }
    }
}

void NuboDrawImageManager::onDrawImageAll(const std::string& initFile,
                                          const std::string& drawFile) {
    for (DrawImageIcon& icon : initIcons_) {
        if (icon.file != initFile) {
            continue;
        }
        RefPtr<Image> picture = decode(drawFile);
        if (initImage_ == icon.image.get()) {
            initImage_ = picture.get();
        }
        // The entry keeps its old name, so looking up initFile now yields the picture from
        // drawFile until onClearDrawImage reloads it.
        icon.image = picture;
    }
}

void NuboDrawImageManager::addDrawLockTime() {
    // Keeps a second timer from starting, which would advance lockTicks_ twice as fast.
    if (lockTimeNode_) {
        return;
    }
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) {
        return;
    }
    Node* timer = create<Node>();
    scene->addChild(timer);
    lockTimeNode_ = timer;
    lockTicks_ = 0;
    // The callback runs before the delay, so each cycle begins with a tick. It captures this, so
    // the manager has to outlive the timer.
    timer->runAction(RepeatForever::create(Sequence::create(
        CallFunc::create([this] { onLockTick(); }), DelayTime::create(kLockTick))));
}

void NuboDrawImageManager::onLockTick() {
    isDrawLock_ = true;
    // Ticks alternate: the first finds 0 and leaves drawing locked, the second finds 1, resets the
    // count and unlocks. Each state therefore lasts about one kLockTick.
    if (lockTicks_++ >= 1) {
        lockTicks_ = 0;
        isDrawLock_ = false;
    }
}

}  // namespace nubo
