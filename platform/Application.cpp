// engine::Application: the instance pointer and the recorded openURL.
#include "platform/Application.h"

namespace engine {
namespace {

Application* s_application = nullptr;

} // namespace

Application::Application() { s_application = this; }

Application::~Application() {
    if (s_application == this) s_application = nullptr;
}

Application* Application::getInstance() { return s_application; }

bool Application::openURL(const std::string& url) {
    _openedUrls.push_back(url);
    return true;
}

} // namespace engine
