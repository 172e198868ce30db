#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentChecker.h"

namespace nubo::test {

// Checks what the named owners say they load against the content pack the search paths find,
// failing the test for an owner that stated nothing and for every problem found.
inline ContentReport checkStatements(std::initializer_list<const char*> owners) {
    std::vector<ContentNeeds> statements;
    for (const char* owner : owners) {
        const ContentNeeds* needs = ContentCatalog::getInstance().find(owner);
        if (!needs) {
            ADD_FAILURE() << owner << " stated nothing";
            continue;
        }
        statements.push_back(*needs);
    }
    ContentReport report = ContentChecker::check(statements);
    for (const ContentProblem& problem : report.problems) {
        ADD_FAILURE() << problem.what;
    }
    return report;
}

}  // namespace nubo::test
