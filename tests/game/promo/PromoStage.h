#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/LoopbackHttpServer.h"
#include "support/GameStage.h"

namespace nubo::test {

// One promoted app as the test's server lists it.
struct PromoApp {
    std::string name;
    bool recommend = false;
    // The server answers this app's icon with bytes that do not decode.
    bool brokenIcon = false;

    std::string link() const;
};

// The game's scene on the built sample pack, with a maker's server on 127.0.0.1 whose three
// app lists the test writes before it starts. Icons are real PNG files; the server can hold
// them back (answering 503) to play a slow network.
class PromoStage : public GameStage {
public:
    enum class Hooks { None, Registered };

    // With Hooks::Registered the promotion views are in the frame's hooks before the frame is
    // built, as the program has them: the back key opens the exit dialog and the button bar
    // carries the more-games button.
    explicit PromoStage(Hooks hooks = Hooks::None);
    ~PromoStage();

    // The lists by the server's type ("1" tuichu, "2" xin, "5" huobao).
    std::map<std::string, std::vector<PromoApp>> lists;

    // Starts the server with the lists as they are now.
    void startServer();
    // Starts it with that many apps in each list, named "t0".., "x0".. and "h0"...
    void serveApps(int tuichu, int xin, int huobao);
    // Asks for the three lists, as start-up does, and waits until the manager has all three.
    void fetchLists();
    // Also waits until every icon has arrived.
    void fetchListsAndIcons();
    void holdIcons(bool hold) { iconsHeld_ = hold; }

    // Steps frames until the condition holds; fails the test after a few seconds of real time.
    bool stepUntil(const std::function<bool()>& done);

    // Named apps "<prefix>0" ... for a list; every third one recommended.
    static std::vector<PromoApp> apps(const std::string& prefix, int count);
    // The world position of a node's centre, for touches.
    static Vec2 centreOf(Node* node);

private:
    std::string listBody(const std::string& type, const std::string& baseUrl) const;

    LoopbackHttpServer server_;
    std::map<std::string, std::string> bodies_;
    std::string icon_;
    std::atomic<bool> iconsHeld_ = false;
};

}  // namespace nubo::test
