/*
 * Creates the run's shared record on first use and supplies a text splitter that touches none of
 * that record.
 */
#include "game/frame/NuboData.h"

namespace nubo {

NuboData& NuboData::getInstance() {
    static NuboData* data = new NuboData();
    return *data;
}

std::vector<std::string> NuboData::getStringVector(const std::string& text,
                                                   const std::string& delimiter) {
    std::vector<std::string> pieces;
    // An empty delimiter would match at position without ever moving it on, so the loop below
    // would not end.
    if (delimiter.empty()) {
        if (!text.empty()) {
            pieces.push_back(text);
        }
        return pieces;
    }
    std::size_t position = 0;
    for (std::size_t found = text.find(delimiter); found != std::string::npos;
         found = text.find(delimiter, position)) {
        pieces.push_back(text.substr(position, found - position));
        position = found + delimiter.size();
    }
    // Splitting "a,,b," at "," gives "a", "" and "b": the final delimiter leaves position at the
    // text's end.
    if (position < text.size()) {
        pieces.push_back(text.substr(position));
    }
    return pieces;
}

}  // namespace nubo
