#pragma once

#include <vector>

namespace nubo {

// One collection card and whether the player has collected it.
struct COLLECTION_TYPE {
    int id = 0;
    bool open = false;
};

// The twelve collection cards of the saved progress. Nothing in the game opens or shows a card;
// the cards are loaded and written back with the rest of the progress.
class CollectionManager {
public:
    static constexpr int kCollectionCount = 12;

    // Creates the manager with its twelve closed cards on first use.
    static CollectionManager& getInstance();

    // Appends the cards 1 to 12, all closed.
    void onInitCollect();
    // The cards in id order, for the saved-progress loader and writer.
    std::vector<COLLECTION_TYPE>& getCollections() { return collections_; }

    // Back to the twelve closed cards of a fresh launch, for tests and a runner that starts over.
    void reset();

private:
    CollectionManager() = default;

    std::vector<COLLECTION_TYPE> collections_;
};

}  // namespace nubo
