/*
 * Points the file lookup at one directory, gathers what the views say they load into the shared
 * catalog, and turns the checker's report into printed lines and an exit status. The search paths
 * have to be rebuilt and the catalog filled before the check runs, since it depends on both. The
 * singletons it changes are not put back, so a run leaves the process set up for `dir`.
 */
#include "app/ContentCheck.h"

#include "app/LockDemoView.h"
#include "app/ToolkitDemoList.h"
#include "app/ToolkitDemoShelf.h"
#include "app/ToolkitDemoView.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/MissingLookups.h"
#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentChecker.h"
#include "engine/platform/FileUtils.h"
#include "game/NuboGameViews.h"
#include "game/frame/NuboMain.h"

namespace nubo {
namespace {

std::string joined(const std::vector<std::string>& owners) {
    std::string text;
    for (const std::string& owner : owners) {
        // An empty `text` marks the first owner, so {"A", "B"} becomes "A, B" with no leading
        // comma.
        text += (text.empty() ? "" : ", ") + owner;
    }
    return text;
}

}  // namespace

int ContentCheck::run(const std::string& dir, std::FILE* out) {
    MissingLookups::clear();
    FileUtils& files = FileUtils::getInstance();
    files.setContentRoot(dir);
    files.clearSearchPaths();
    NuboMain::addSearchPaths();

    registerGameViews();
    ContentCatalog& catalog = ContentCatalog::getInstance();
    for (ContentNeeds needs : {ToolkitDemoView::contentNeeds(), ToolkitDemoShelf::contentNeeds(),
                               ToolkitDemoList::contentNeeds(), LockDemoView::contentNeeds()}) {
        catalog.add(std::move(needs));
    }

    ContentReport report = ContentChecker::check(catalog.getNeeds());
    AutoreleasePool::instance().drain();
    if (report.passed()) {
        std::fprintf(out, kPassedLine, dir.c_str(), report.filesChecked, report.nodesChecked);
        return 0;
    }
    std::fprintf(out, kFailedLine, dir.c_str(), report.problems.size(),
                 report.problems.size() == 1 ? "" : "s");
    for (const ContentProblem& problem : report.problems) {
        std::fprintf(out, kProblemLine, problem.what.c_str(), joined(problem.owners).c_str());
    }
    return kFailedStatus;
}

}  // namespace nubo
