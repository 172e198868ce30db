/*
 * Fills in-memory tables from a data folder and answers HTTP GET requests out of them. start()
 * sets the order: load() fills the tables, addRoutes() registers handlers that refer to them, and
 * the callback given to http_.start() then rewrites the app lists with the server's own address.
 * The handlers look a body up per request, so they see the rewritten text. A failed load or bind
 * makes start() return false.
 */
#include "app/SampleServer.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"

namespace nubo {
namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr const char* kPngType = "image/png";
constexpr const char* kIconExtension = ".png";

// A file that cannot be opened is reported here, so callers only decide whether its absence
// matters.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        MissingLookups::report(MissingLookups::Kind::File, path.string());
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The search resumes after the inserted text, so a `to` that contains `from` is not expanded
// again: "a" to "aa" turns "aba" into "aabaa". `from` must not be empty, or the loop would never
// end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Serves the entry of a table chosen by one query parameter, or 404 for any other value.
httplib::Server::Handler tableHandler(const std::map<std::string, std::string>& table,
                                      const char* parameter) {
    // The table is captured by reference because start() edits the app lists after the routes are
    // registered; a copy would keep the placeholder address. The table must outlive the handler.
    return [&table, parameter](const httplib::Request& req, httplib::Response& res) {
        auto found = table.find(req.get_param_value(parameter));
        if (found == table.end()) {
            res.status = 404;
            return;
        }
        res.set_content(found->second, kJsonType);
    };
}

}  // namespace

std::string SampleServer::appListFileName(int type) {
    return "appList_type" + std::to_string(type) + ".json";
}

std::string SampleServer::policyFileName(int type) {
    return "protocal_p_type" + std::to_string(type) + ".json";
}

bool SampleServer::start(const std::string& dataDir) {
    // A running server keeps the data it has; `dataDir` is not looked at again.
    if (http_.running()) {
        return true;
    }
    if (!load(dataDir)) {
        return false;
    }
    addRoutes();
    // The placeholder can only be replaced once the port is known.
    bool bound = http_.start([this](const std::string& ownBaseUrl) {
        for (auto& [type, body] : appLists_) {
            replaceAll(body, kPlaceholderBaseUrl, ownBaseUrl);
        }
    });
    if (!bound) {
        Log::print(kLogNoPort, LoopbackHttpServer::kHost);
        return false;
    }
    Log::print(kLogStarted, http_.baseUrl().c_str());
    return true;
}

void SampleServer::stop() {
    http_.stop();
}

// Reads on after a failure, so one call reports each missing file. A missing list still gets an
// entry, with an empty body.
bool SampleServer::load(const std::string& dataDir) {
    const std::filesystem::path root(dataDir);
    bool complete = true;
    for (int type : kAppListTypes) {
        std::optional<std::string> body = readFile(root / appListFileName(type));
        complete = complete && body.has_value();
        appLists_[std::to_string(type)] = body.value_or("");
    }
    std::optional<std::string> policy = readFile(root / policyFileName(kPolicyType));
    complete = complete && policy.has_value();
    policies_[std::to_string(kPolicyType)] = policy.value_or("");

    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root / kIconsFolder, error)) {
        if (entry.path().extension() != kIconExtension) {
            continue;
        }
        // An icon that cannot be read is left out without making the load incomplete.
        if (std::optional<std::string> png = readFile(entry.path())) {
            icons_[entry.path().filename().string()] = std::move(*png);
        }
    }
    // If the folder cannot be opened the loop has no entries, and the failure shows up only here.
    if (error) {
        MissingLookups::report(MissingLookups::Kind::File, (root / kIconsFolder).string());
        complete = false;
    }
    return complete;
}

void SampleServer::addRoutes() {
    httplib::Server& routes = http_.routes();
    routes.Get(kAppListPath, tableHandler(appLists_, "type"));
    routes.Get(kPolicyPath, tableHandler(policies_, "p_type"));
    // Icons are looked up by file name in memory, so no request path ever reaches the disk.
    routes.Get(R"(/icons/([A-Za-z0-9_\-]+\.png))",
               [this](const httplib::Request& req, httplib::Response& res) {
                   auto found = icons_.find(req.matches[1]);
                   if (found == icons_.end()) {
                       res.status = 404;
                       return;
                   }
                   res.set_content(found->second, kPngType);
               });
}

}  // namespace nubo
