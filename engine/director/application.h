#pragma once

#include <string>
#include <string_view>

namespace engine {

// The game's entry points as the platform calls them. Exactly one instance exists.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The instance, or null before one is made.
    static Application* getInstance();

    // The game's names, wherever the engine has to name the game: `title` titles the window;
    // `name` (lower case, no spaces) names the writable folder ($XDG_DATA_HOME/<name>/), the
    // screenshots, the engine's messages on the terminal and the environment variables
    // <NAME>_FONT and <NAME>_ANALYTICS_KEY. The game sets them first thing; they may be set
    // before the instance exists (the host works out the writable folder before it makes
    // one). Empty until set.
    static void setGameName(std::string_view title, std::string_view name);
    static std::string gameTitle();
    static std::string gameName();
    // The environment variable <NAME>_<suffix>, the name in upper case; "" while there is no
    // name, so nothing is read from the environment.
    static std::string environmentName(std::string_view suffix);

    // Asks for the GL context bits (GLView::setGLContextAttrs).
    virtual void initGLContextAttrs() {}
    // Launch: set up the view and run the first scene; false aborts the start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Host side: GL attributes, then the launch handler.
    bool launch();
    void enterBackground() { applicationDidEnterBackground(); }
    void enterForeground() { applicationWillEnterForeground(); }
};

}  // namespace engine
