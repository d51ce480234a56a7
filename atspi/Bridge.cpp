#include "atspi/Bridge.h"

#include <cstdlib>
#include <cstring>

#include "atspi/AtspiEvents.h"
#include "atspi/KeyEvents.h"

namespace atspi {

Bridge::Bridge(platform::Application& app, std::string applicationName, ToolkitInfo toolkit, BusLocations where,
               std::function<void()> wake)
    : tree_(app, std::move(applicationName)),
      objects_(tree_, std::move(toolkit)),
      keys_(app, [this](const a11y::KeyEvent& key, std::chrono::steady_clock::time_point heldSince) {
          return worker_->AskAboutKey(KeyEventCall(key), heldSince + BusWorker::kKeyAnswerLimit);
      }) {
    tree_.SetIdleWork([this] { Service(); });
    worker_ = std::make_unique<BusWorker>(std::move(where), std::move(wake));
}

// The keys first (what they hold goes on), then the thread: nothing calls
// into the tree after this.
Bridge::~Bridge() {
    keys_.SetOn(false);
    worker_.reset();
}

bool Bridge::TurnedOffByEnvironment() {
    const char* off = std::getenv("NO_AT_BRIDGE");
    return off != nullptr && std::strcmp(off, "1") == 0;
}

void Bridge::Service() {
    if (auto session = worker_->TakeNewSession()) {
        objects_.SetSession(session->uniqueName, session->desktop);
        tree_.SetListener([this](const a11y::Event& e) { OnEvent(e); });
        // The window the user is in became active before the bus was there:
        // a reader hears where it is as it would had it watched the start.
        tree_.RepeatActivation();
    }
    serving_ = worker_->Serving();
    if (const std::optional<bool> consumed = worker_->TakeKeyAnswer()) keys_.Answer(*consumed);
    keys_.SetOn(serving_);
    if (!serving_) {
        // Every idle turn comes here: the listener goes once, when the bus does.
        if (tree_.Listening()) tree_.SetListener(nullptr);
        return;
    }
    std::vector<BusMessage> replies;
    for (const BusMessage& call : worker_->TakeRequests()) {
        BusMessage reply = objects_.Handle(call);
        if (!call.noReply) replies.push_back(std::move(reply));
    }
    worker_->Send(std::move(replies));
}

void Bridge::OnEvent(const a11y::Event& e) {
    std::vector<BusMessage> signals = SignalsFor(e, tree_, objects_);
    if (!signals.empty()) worker_->Send(std::move(signals));
}

}  // namespace atspi
