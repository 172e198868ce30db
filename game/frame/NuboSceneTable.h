#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "game/frame/CURRENTSCENE.h"
#include "game/frame/NuboSceneRow.h"

namespace nubo {

// One row per CURRENTSCENE value, in value order. Every row exists from start-up with the
// frame's rules and, except for the logo, an empty factory; the registration units above the
// frame add the views and hooks before launch.
class NuboSceneTable {
public:
    static constexpr std::size_t kSceneCount = CS_TROPHY + 1;
    using Rows = std::array<NuboSceneRow, kSceneCount>;

    static NuboSceneTable& getInstance();

    // `contentNeeds`, when given, says what the view loads (its contentNeeds()).
    void setView(CURRENTSCENE scene, std::function<Node*()> factory,
                 ContentNeeds (*contentNeeds)() = nullptr);
    // Replaces the row's enter or leave hook.
    void setEnterHook(CURRENTSCENE scene, std::function<void()> hook);
    void setLeaveHook(CURRENTSCENE scene, std::function<void()> hook);

    // nullptr for a value that is not a scene.
    const NuboSceneRow* getRow(int scene) const;
    const NuboSceneRow* getRowByName(std::string_view name) const;
    const Rows& getRows() const { return rows_; }

    // Back to the frame's own rows, with no registered views or hooks; for tests.
    void reset();

private:
    NuboSceneTable();

    NuboSceneRow* findRow(CURRENTSCENE scene);

    Rows rows_;
};

}  // namespace nubo
