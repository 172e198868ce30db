#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dressup/DressUpListView.h"
#include "game/dressup/DressUpToolView.h"
#include "game/dressup/DressUpView.h"
#include "game/dressup/LookCatalog.h"
#include "game/frame/NuboData.h"
#include "tests/game/dressup/DressSceneStage.h"

namespace nubo::test {
namespace {

using Lines = std::vector<std::string>;

class DressUpViewTest : public testing::Test {
protected:
    DressUpView* view() const { return stage.view<DressUpView>(); }
    Node* slot(LookKind kind, std::size_t index = 0) const { return view()->getSlot(kind, index); }
    void open(const char* tool) { stage.openList(view()->getToolView()->getUINode(), tool); }
    Node* list() const { return view()->getListView(); }

    DressSceneStage stage{CS_DRESSUP};
};

TEST_F(DressUpViewTest, ToolOpensItsList) {
    open(LookCatalog::kLianYiQunSlot);
    EXPECT_TRUE(list()->isVisible());
    EXPECT_EQ(view()->getListView()->getIcons().size(), 17u);
}

}  // namespace
}  // namespace nubo::test
