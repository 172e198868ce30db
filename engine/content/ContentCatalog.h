#pragma once

#include <string>
#include <vector>

#include "engine/content/ContentNeeds.h"

namespace nubo {

// Every view's statement of what it loads, filled by the registration units before launch and
// read by the content checker.
class ContentCatalog {
public:
    static ContentCatalog& getInstance();

    // A statement for an owner already listed replaces the earlier one, so registering the
    // views twice lists nothing twice.
    void add(ContentNeeds needs);
    const std::vector<ContentNeeds>& getNeeds() const { return needs_; }
    const ContentNeeds* find(const std::string& owner) const;

    // Empty, as before registration; for tests.
    void reset() { needs_.clear(); }

private:
    ContentCatalog() = default;

    std::vector<ContentNeeds> needs_;
};

}  // namespace nubo
