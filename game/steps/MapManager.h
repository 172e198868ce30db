#pragma once

#include <vector>

namespace nubo {

// One step of the step map. A step that is open can be entered; one that is also buyOpen is shown
// in its own colours, while an open step that is not buyOpen is shown grey and pulsing.
struct MAP_TYPE {
    int id = 0;
    bool open = false;
    bool buyOpen = false;
};

// Keeps which steps of the step map are open and which one was opened last and not yet
// celebrated on the map.
class MapManager {
public:
    static constexpr int kMapCount = 6;
    static constexpr const char* kLogUnknownStep = "map: no step with id %d";

    // Creates the manager with its six closed steps on first use.
    static MapManager& getInstance();

    virtual ~MapManager() = default;

    // The id of the step opened most recently; 0 once the map has celebrated it.
    virtual int getNewOpenMap() const { return newOpenMap_; }
    virtual void setNewOpenMap(int id) { newOpenMap_ = id; }

    // Appends the steps 1 to 6, both flags false.
    void onInitMap();
    // Opens a closed step, remembers it for the map's sparkle and saves the progress. A step that
    // is already open is left alone and nothing is written.
    void onOpenMap(int id);
    // A copy of the step; an unknown id gives a closed record with that id.
    MAP_TYPE getMap(int id) const;
    // The steps in id order, for the saved-progress loader and writer.
    std::vector<MAP_TYPE>& getMaps() { return maps_; }

    // Back to the six closed steps of a fresh launch, for tests and a runner that starts over.
    void reset();

private:
    MapManager() = default;

    int newOpenMap_ = 0;
    std::vector<MAP_TYPE> maps_;
};

}  // namespace nubo
