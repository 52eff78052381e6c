#pragma once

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
