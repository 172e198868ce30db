#pragma once

#include <map>
#include <string>

#include "app/LoopbackHttpServer.h"

namespace nubo {

// The stand-in for the maker's server that the runner and the tests talk to: the three app lists,
// the policy text and the icons, read once from a data folder (content/server) and then served
// from memory on 127.0.0.1. Icon addresses in the data use a placeholder host, replaced by this
// server's own address as the lists are served.
class SampleServer {
public:
    static constexpr const char* kPlaceholderBaseUrl = "http://sample-server.invalid";
    static constexpr const char* kAppListPath = "/port/api/appList";
    static constexpr const char* kPolicyPath = "/port/api/protocal";
    static constexpr const char* kIconsFolder = "icons";
    static constexpr const char* kLogNoPort = "sample server: no free port on %s";
    static constexpr const char* kLogStarted = "sample server: listening on %s";

    // The list types the game asks for, and the policy type.
    static constexpr int kAppListTypes[] = {1, 2, 5};
    static constexpr int kPolicyType = 1;

    // Reads the data and starts answering, once per server; false (with a log line) when a file is
    // missing or no port could be bound.
    bool start(const std::string& dataDir);
    void stop();
    std::string baseUrl() const { return http_.baseUrl(); }

    static std::string appListFileName(int type);
    static std::string policyFileName(int type);

private:
    bool load(const std::string& dataDir);
    void addRoutes();

    LoopbackHttpServer http_;
    // Keyed by the query value; filled before the server thread starts and only read afterwards.
    std::map<std::string, std::string> appLists_;
    std::map<std::string, std::string> policies_;
    std::map<std::string, std::string> icons_;
};

}  // namespace nubo
