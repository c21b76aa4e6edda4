// AccountHooks: the installed protocol and analytics entries of the account.
#include "Model/AccountHooks.h"

#include <utility>

namespace AccountHooks {

namespace {
NewuserReporter& reporter() {
    static NewuserReporter r;
    return r;
}
EventLogger& logger() {
    static EventLogger l;
    return l;
}
}  // namespace

void setNewuserReporter(NewuserReporter r) { reporter() = std::move(r); }
void setEventLogger(EventLogger l) { logger() = std::move(l); }

void reportNewuser(int stage) {
    if (reporter()) reporter()(stage);
}

void logEvent(const std::string& name) {
    if (logger()) logger()(name);
}

}  // namespace AccountHooks
