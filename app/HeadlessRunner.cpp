#include "app/HeadlessRunner.h"

#include "app/RunSession.h"

namespace nubo {

int HeadlessRunner::run(RunSession& session) {
    while (!session.finished()) {
        session.frame(kFrameSeconds);
    }
    return session.finish();
}

}  // namespace nubo
