#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace nubo {

// One trophy: earned (open) and put on its place in the trophy room (lock). The id equals the
// tag of the trophy's node in the room layout.
struct TROPHY_TYPE {
    int id = 0;
    bool open = false;
    bool lock = false;
};

// Keeps the seven trophies, which of them was earned last and not yet celebrated, and decides
// when a scene switch must give way to the celebration pop-up.
class TrophyManager {
public:
    static constexpr int kTrophyCount = 7;
    static constexpr const char* kLogUnknownTrophy = "trophy: no trophy with id %d";
    static constexpr const char* kLogNoOpenView = "trophy: no pop-up to celebrate trophy %d";

    // Shows the celebration pop-up for the pending trophy above every scene and pop-up and
    // returns whether it is now on screen. The pop-up switches to the trophy room by itself, which
    // is why the scene switcher abandons its own switch when one is shown.
    using ShowOpenView = std::function<bool()>;

    // Creates the manager with its seven closed trophies on first use.
    static TrophyManager& getInstance();

    virtual ~TrophyManager() = default;

    // The id of the trophy earned last and not yet celebrated; 0 for none.
    virtual int getNewOpenTrophy() const { return newOpenTrophy_; }
    virtual void setNewOpenTrophy(int id) { newOpenTrophy_ = id; }

    // Appends the trophies 1 to 7, both flags false.
    void onInitTrophy();
    // Earns a closed trophy, makes it the one to celebrate and saves the progress. A trophy that
    // is already open is left alone and nothing is written.
    void onOpenTrophy(int id);
    // Records whether the trophy sits on its place in the room and saves the progress.
    void changeTrophyPosition(int id, bool flag);
    // A copy of the trophy; an unknown id gives a closed, unplaced record with that id.
    TROPHY_TYPE getTrophy(int id) const;
    // True when a trophy waits to be celebrated and its pop-up has been put on screen. Without a
    // pop-up on screen it returns false, so that the scene switch goes ahead instead of waiting
    // for a pop-up that will never switch scenes; the trophy then stays pending for the next one.
    bool getIsNewOpenTrophy();
    // The trophies in id order, for the saved-progress loader and writer.
    std::vector<TROPHY_TYPE>& getTrophies() { return trophies_; }

    // The view layer sets this when it starts, to create the celebration pop-up and add it to
    // the effect layer. It is empty until then, and getIsNewOpenTrophy shows nothing.
    void setShowOpenView(ShowOpenView showOpenView) { showOpenView_ = std::move(showOpenView); }

    // Back to the seven closed trophies of a fresh launch, with no pop-up hook; for tests and a
    // runner that starts over.
    void reset();

private:
    TrophyManager() = default;

    int newOpenTrophy_ = 0;
    std::vector<TROPHY_TYPE> trophies_;
    ShowOpenView showOpenView_;
};

}  // namespace nubo
