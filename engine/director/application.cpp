#include "engine/director/application.h"

#include "engine/base/log.h"

namespace engine {

namespace {
Application* g_app = nullptr;
}

Application::Application() {
    if (g_app) logf(LogLevel::Warning, "Application: a second instance replaces the first");
    g_app = this;
}

Application::~Application() {
    if (g_app == this) g_app = nullptr;
}

Application* Application::getInstance() {
    return g_app;
}

bool Application::launch() {
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

}  // namespace engine
