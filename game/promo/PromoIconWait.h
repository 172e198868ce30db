#pragma once

#include <functional>
#include <vector>

#include "game/promo/APP_TYPE.h"

namespace nubo {

class Node;

// Shows a record of one of the app lists in a cell once the record's icon has arrived. The icon
// is asked for and the record read afresh on every try, so an icon that lands while the cell
// waits is seen, and a cell removed meanwhile simply ends the wait.
class PromoIconWait {
public:
    // The app-list service's lists a promotion view shows records from.
    enum class List { Xin, HuoBao, TuiChu };

    // What a view does with its cell on the way: each try that finds no icon yet, before the
    // icon is asked for, and once the icon is there (waited: a try came before).
    struct Steps {
        std::function<void(Node* cell, const APP_TYPE& record)> waiting;
        std::function<void(Node* cell, const APP_TYPE& record, bool waited)> ready;
    };

    static const std::vector<APP_TYPE>& records(List list);
    // The record at index of the list as it is now, or nullptr outside it.
    static const APP_TYPE* record(List list, int index);
    // Asks the app manager for the icon of the record at index.
    static void requestIcon(List list, int index);

    // Tries the record at index now and, until its icon is there, again every retryDelay
    // seconds through an action of owner; an index outside the list ends the wait.
    static void showWhenLoaded(Node* owner, Node* cell, List list, int index, float retryDelay,
                               Steps steps);

private:
    static void tryShow(Node* owner, Node* cell, List list, int index, float retryDelay,
                        Steps steps, bool waited);
};

}  // namespace nubo
