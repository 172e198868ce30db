/*
 * Pairs the next free cell with a drawn list index, taking the cell first so that no index is used
 * up when cells or records have run out.
 */
#include "game/promo/PromoPicker.h"

#include "game/promo/PromoCell.h"

namespace nubo {

void PromoPicker::refill() {
    // Only the pool starts over; filled_ keeps its count.
    pool_.fill(static_cast<int>(PromoIconWait::records(list_).size()));
}

PromoPicker::Pick PromoPicker::next(const std::vector<Node*>& cells) {
    Pick pick;
    pick.cell = nextCell(cells, PromoIconWait::records(list_).size());
    if (pick.cell != nullptr) {
        pick.index = draw();
    }
    return pick;
}

Node* PromoPicker::nextCell(const std::vector<Node*>& cells, std::size_t limit) {
    return PromoCell::takeCell(cells, filled_, limit);
}

}  // namespace nubo
