/*
 * Keeps the open state of the map's steps in one shared list, filled before the first caller gets
 * it, and writes the progress out when a step goes from closed to open.
 */
#include "game/steps/MapManager.h"

#include "engine/base/Log.h"
#include "game/frame/NuboLocalManager.h"
#include "game/frame/ProgressRecords.h"

namespace nubo {

MapManager& MapManager::getInstance() {
    static MapManager* manager = [] {
        auto* created = new MapManager();
        created->onInitMap();
        return created;
    }();
    return *manager;
}

void MapManager::onInitMap() {
    for (int id = 1; id <= kMapCount; ++id) {
        maps_.push_back(MAP_TYPE{id, false, false});
    }
}

void MapManager::onOpenMap(int id) {
    MAP_TYPE* map = findRecordById(maps_, id);
    if (map == nullptr) {
        Log::print(kLogUnknownStep, id);
        return;
    }
    if (map->open) {
        return;
    }
    setNewOpenMap(id);
    map->open = true;
    // The flag is set before the write, so that the saved progress already has the step open.
    NuboLocalManager::getInstance().onWriteLocal();
}

MAP_TYPE MapManager::getMap(int id) const {
    const MAP_TYPE* map = findRecordById(maps_, id);
    return map != nullptr ? *map : MAP_TYPE{id, false, false};
}

void MapManager::reset() {
    newOpenMap_ = 0;
    maps_.clear();
    onInitMap();
}

}  // namespace nubo
