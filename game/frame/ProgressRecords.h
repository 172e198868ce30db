#pragma once

#include <algorithm>

namespace nubo {

// The record with this id in one of the saved-progress lists (steps, cards, trophies), or nullptr
// when the list has none: callers pass ids from layout tags, which data can get wrong.
// A const list gives a pointer to const.
template <class Records>
auto findRecordById(Records& records, int id) -> decltype(&*records.begin()) {
    auto found = std::find_if(records.begin(), records.end(),
                              [id](const auto& record) { return record.id == id; });
    return found == records.end() ? nullptr : &*found;
}

}  // namespace nubo
