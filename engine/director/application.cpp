/*
 * Keeps one process-wide pointer to the current application, plus a mutex-guarded pair of game
 * names that don't depend on an instance. The names live in a function-local static built on first
 * use, and the getters return copies made under the lock.
 */
#include "engine/director/application.h"

#include <cctype>
#include <mutex>

#include "engine/base/log.h"

namespace engine {

namespace {
Application* g_app = nullptr;

struct GameNames {
    std::mutex mutex;
    std::string title;
    std::string name;
};
GameNames& names() {
    static GameNames n;
    return n;
}
}  // namespace

Application::Application() {
    if (g_app) logf(LogLevel::Warning, "Application: a second instance replaces the first");
    g_app = this;
}

Application::~Application() {
    // A replaced instance that is destroyed late must not clear the pointer to its successor.
    if (g_app == this) g_app = nullptr;
}

Application* Application::getInstance() {
    return g_app;
}

void Application::setGameName(std::string_view title, std::string_view name) {
    std::lock_guard<std::mutex> lock(names().mutex);
    names().title = title;
    names().name = name;
}

std::string Application::gameTitle() {
    std::lock_guard<std::mutex> lock(names().mutex);
    return names().title;
}

std::string Application::gameName() {
    std::lock_guard<std::mutex> lock(names().mutex);
    return names().name;
}

std::string Application::environmentName(std::string_view suffix) {
    std::string upper = gameName();
    if (upper.empty()) return "";
    // toupper is undefined for negative char values, hence the cast. Name "mygame" with suffix
    // "FONT" gives "MYGAME_FONT".
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper + "_" + std::string(suffix);
}

bool Application::launch() {
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

}  // namespace engine
