/*
 * Keeps one process-wide list of statements, unique by owner and in order of first registration.
 */
#include "engine/content/ContentCatalog.h"

#include <utility>

namespace nubo {

ContentCatalog& ContentCatalog::getInstance() {
    // Allocated on first use and not deleted, so it can still be read while static objects are
    // destroyed.
    static ContentCatalog* catalog = new ContentCatalog();
    return *catalog;
}

void ContentCatalog::add(ContentNeeds needs) {
    for (ContentNeeds& listed : needs_) {
        if (listed.owner == needs.owner) {
            listed = std::move(needs);
            return;
        }
    }
    needs_.push_back(std::move(needs));
}

// The pointer is into the vector, so a later add() or reset() can invalidate it.
const ContentNeeds* ContentCatalog::find(const std::string& owner) const {
    for (const ContentNeeds& listed : needs_) {
        if (listed.owner == owner) {
            return &listed;
        }
    }
    return nullptr;
}

}  // namespace nubo
