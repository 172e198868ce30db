#include "game/promo/PromoPicker.h"

#include "game/promo/PromoCell.h"

namespace nubo {

PromoPicker::Pick PromoPicker::next(const std::vector<Node*>& cells, std::size_t records) {
    Pick pick;
    pick.cell = nextCell(cells, records);
    if (pick.cell != nullptr) {
        pick.index = draw();
    }
    return pick;
}

Node* PromoPicker::nextCell(const std::vector<Node*>& cells, std::size_t limit) {
    return PromoCell::takeCell(cells, filled_, limit);
}

}  // namespace nubo
