/*
 * Steps a session until it reports itself finished, letting HTTP transfers settle before each
 * frame, and returns finish()'s status.
 */
#include "app/HeadlessRunner.h"

#include "app/RunSession.h"
#include "engine/network/HttpClient.h"

namespace nubo {

int HeadlessRunner::run(RunSession& session) {
    HttpClient& client = HttpClient::getInstance();
    while (!session.finished()) {
        client.waitForTransfers(kTransferWaitSeconds);
        session.frame(kFrameSeconds);
    }
    return session.finish();
}

}  // namespace nubo
