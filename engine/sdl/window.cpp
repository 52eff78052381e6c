/*
 * Hosts the director in an SDL window and supplies its input, drawing and time. open() only
 * installs hooks and a view factory; the window, renderer and painter are made when that factory
 * is first called, so nothing appears on screen until the game asks for a view. frame() runs the
 * director's main loop, whose hooks lead back to pumpEvents() and draw(), and then paces the run.
 * draw() keeps the newest draw list in last_, which later screenshots repaint or dump. close()
 * writes a screenshot that is still due, removes the hooks and shuts SDL down. The headless class
 * at the end uses the render hook alone and paints its list off-screen.
 */
#include "engine/sdl/window.h"

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/base/log.h"
#include "engine/director/application.h"
#include "engine/director/director.h"
#include "engine/director/gl_view.h"
#include "engine/input/event_dispatcher.h"
#include "engine/platform/audio.h"
#include "engine/platform/files.h"
#include "engine/scene/scene.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/painter.h"
#include "engine/ui/text_field.h"

namespace engine::sdl {

// A view whose frame is the window's drawable.
class WindowView : public GLView {
public:
    explicit WindowView(Window* owner) : owner_(owner) {}
    // Tells the window that its view_ pointer is about to dangle. After detach() the owner is
    // null, so a view that outlives the window, or was replaced by a newer one, dies without
    // calling back.
    ~WindowView() override {
        if (owner_) owner_->viewGone(this);
    }
    bool isHeadless() const override { return false; }
    void detach() { owner_ = nullptr; }

private:
    Window* owner_;
};

// On success the video subsystem stays running, so a second call returns at once; runWindowed()
// and open() both call it. On failure it is not left running. `why` may be null.
bool displayAvailable(std::string* why) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = SDL_GetError();
        return false;
    }
    // With no display SDL falls back to a driver that shows nothing; that counts as
    // no display unless the player asked for it by name (SDL_VIDEODRIVER=dummy).
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL_GetHint also looks at the environment variable of that name, so a driver chosen there
    // counts as asked for.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    bool unseen = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (unseen && !(asked && *asked)) {
        if (why) *why = std::string("only SDL's ") + driver + " driver started, which shows nothing";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

namespace {
// The counter starts at an arbitrary point, so only differences between two results mean anything.
double nowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Escape and the system back key both become KEY_BACK. A key without a mapping gives KEY_NONE,
// which handle() does not pass on.
EventKeyboard::KeyCode keyFor(SDL_Keycode k) {
    using K = EventKeyboard::KeyCode;
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return K::KEY_BACK;
        case SDLK_MENU:
            return K::KEY_MENU;
        case SDLK_SPACE:
            return K::KEY_SPACE;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return K::KEY_ENTER;
        case SDLK_LEFT:
            return K::KEY_LEFT_ARROW;
        case SDLK_RIGHT:
            return K::KEY_RIGHT_ARROW;
        case SDLK_UP:
            return K::KEY_UP_ARROW;
        case SDLK_DOWN:
            return K::KEY_DOWN_ARROW;
        case SDLK_p:
            return K::KEY_P;
        case SDLK_F1:
            return K::KEY_F1;
        default:
            return K::KEY_NONE;
    }
}
}  // namespace

Window::Window() = default;

// close() returns at once when the window is not open, so an earlier explicit close() does no
// harm.
Window::~Window() {
    close();
}

// Calling it again while open returns true and ignores the new options. When it fails, opened_
// stays false, so frame() and close() do nothing.
bool Window::open(const WindowOptions& options) {
    if (opened_) return true;
    options_ = options;
    std::string why;
    if (!displayAvailable(&why)) {
        logf(LogLevel::Error, "window: no display (%s)", why.c_str());
        return false;
    }
    videoStarted_ = true;
    // A bad screenshot argument does not stop the run. Clearing the name turns the screenshot off,
    // because draw() and close() both test shotFile_ first.
    if (!options.screenshot.empty() && !parseScreenshotArg(options.screenshot, &shotFile_, &shotFrame_)) {
        logf(LogLevel::Error, "window: bad screenshot '%s' (FILE or FILE@FRAME)", options.screenshot.c_str());
        shotFile_.clear();
    }
    // The director then reads a clock that moves only in frame(), by one animation interval per
    // call. With an interval of 1/50 s, 50 frames add one second however long they really take.
    if (options.fixedStep) Director::getInstance()->setClock([this] { return fixedNow_; });
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL may begin with text input on; here it is on only while a text field is attached, through
    // the hook set below.
    SDL_StopTextInput();
    openMixerAudio(options.mute);

    // The view is handed out autoreleased and the window keeps only a plain pointer to it, so the
    // caller must retain it to keep it alive. A null result means that no window or renderer could
    // be made.
    GLView::setFactory([this](const std::string& name, const Rect& rect, float) -> GLView* {
        WindowView* v = createView(name, rect);
        if (v) v->autorelease();
        return v;
    });
    Director* d = Director::getInstance();
    // These hooks capture `this`, so close() has to clear them before the window object goes away.
    d->setInputHook([this] { pumpEvents(); });
    d->setRenderHook([this](Scene* s) { draw(s); });
    ui::TextField::setInputMethodHook([](ui::TextField*, bool attached) {
        if (attached)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    });
    opened_ = true;
    // Zero makes the pacing in frame() start its schedule from the first paced frame.
    nextFrameAt_ = 0;
    return true;
}

// Makes the window on the first call and on later ones only renames and resizes it, always with a
// new view. A size in the options wins over `rect`, each side on its own. If either side is still
// not positive, both are replaced: a width of 800 with no height from either source gives
// 1280x720, not 800x720.
WindowView* Window::createView(const std::string& name, const Rect& rect) {
    int w = options_.width > 0 ? options_.width : static_cast<int>(rect.size.width);
    int h = options_.height > 0 ? options_.height : static_cast<int>(rect.size.height);
    if (w <= 0 || h <= 0) w = 1280, h = 720;
    const std::string title = name.empty() ? Application::gameTitle() : name;
    if (!window_) {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        // Fullscreen with a size given: the game adapts to that size and the screen
        // shows it letterboxed, from the first frame on. Without one it adapts to the screen.
        if (options_.fullscreen && options_.width > 0)
            fullscreenAtFirstFrame_ = true;
        else if (options_.fullscreen)
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) {
            logf(LogLevel::Error, "window: cannot open a %dx%d window (%s)", w, h, SDL_GetError());
            closeRequested_ = true;  // nothing to show the game in: the run ends
            return nullptr;
        }
        if (!options_.icon.empty()) {
            // Decoded once, only when a window opens (a headless run never reads it).
            if (SDL_Surface* icon = IMG_Load(options_.icon.c_str())) {
                SDL_SetWindowIcon(window_, icon);
                SDL_FreeSurface(icon);
            } else {
                logf(LogLevel::Warning, "window: cannot read the icon %s (%s)", options_.icon.c_str(), IMG_GetError());
            }
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        // Without an accelerated renderer the game still runs on SDL's software one.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            logf(LogLevel::Error, "window: no renderer (%s)", SDL_GetError());
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            closeRequested_ = true;
            return nullptr;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0)
            logf(LogLevel::Info, "window: %dx%d, renderer %s", w, h, info.name);
        painter_ = std::make_unique<Painter>(renderer_);
    } else {
        SDL_SetWindowTitle(window_, title.c_str());
        // In fullscreen the size belongs to the screen, so a new view leaves it alone.
        if (!isFullscreen()) SDL_SetWindowSize(window_, w, h);
    }
    // The old view may still be retained elsewhere; detaching it keeps its destructor from calling
    // this window.
    if (view_) view_->detach();
    view_ = new WindowView(this);
    view_->setViewName(title);
    updateFrameSize();
    return view_;
}

void Window::viewGone(WindowView* view) {
    // The comparison matters when an earlier view dies after a newer one took its place: the newer
    // pointer must stay.
    if (view_ == view) view_ = nullptr;
}

// The frame is measured in drawable pixels, which can outnumber the window's own units on a
// high-density display. The window size is used only when that query fails. Sizes that are not
// positive are ignored, so the view keeps its last usable frame.
void Window::updateFrameSize() {
    if (!renderer_ || !view_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0)
        SDL_GetWindowSize(window_, &w, &h);
    if (w > 0 && h > 0) view_->setFrameSize(static_cast<float>(w), static_cast<float>(h));
}

bool Window::isFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test is true
    // for both fullscreen modes.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::toggleFullscreen() {
    if (!window_) return;
    SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Measured at once, so that the view does not depend on a size event arriving.
    updateFrameSize();
}

// Mouse positions come in window units while the view works in drawable pixels, so they are scaled
// first. The added half aims at the middle of the unit: in a window 800 wide with a drawable of
// 1600, x = 100 becomes 100.5 * 2 = 201. Without a view the position comes back unscaled.
Vec2 Window::windowToDesign(int x, int y) const {
    if (!view_ || !window_) return Vec2(static_cast<float>(x), static_cast<float>(y));
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Size& frame = view_->getFrameSize();
    float sx = ww > 0 ? frame.width / static_cast<float>(ww) : 1;
    float sy = wh > 0 ? frame.height / static_cast<float>(wh) : 1;
    return view_->convertWindowToDesign(
        Vec2((static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(y) + 0.5f) * sy));
}

// The reverse of windowToDesign(), without removing its half unit: drawable x = 201 comes back as
// 100.5, and the floor in pushMouse() makes that 100 again.
Vec2 Window::designToWindow(const Vec2& designPoint) const {
    if (!view_ || !window_) return designPoint;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Size& frame = view_->getFrameSize();
    Vec2 px = view_->convertDesignToWindow(designPoint);
    float sx = frame.width > 0 ? static_cast<float>(ww) / frame.width : 1;
    float sy = frame.height > 0 ? static_cast<float>(wh) / frame.height : 1;
    return Vec2(px.x * sx, px.y * sy);
}

// Queues an SDL event, so the input takes the same path through handle() as a real mouse and has
// its effect at the next pumpEvents(). False means there is no window, or the event was filtered
// out or could not be queued.
bool Window::pushMouse(MousePhase phase, const Vec2& designPoint) {
    if (!window_) return false;
    Vec2 w = designToWindow(designPoint);
    SDL_Event e{};
    // Floor rather than a plain cast, which rounds towards zero and would move a point at -0.4,
    // just outside the window, to 0 inside it.
    int x = static_cast<int>(std::floor(w.x)), y = static_cast<int>(std::floor(w.y));
    if (phase == MousePhase::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window_);
        // handle() ignores motion without the left button held, so the synthetic move has to
        // report it as held.
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.type = phase == MousePhase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(window_);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = phase == MousePhase::Down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    return SDL_PushEvent(&e) == 1;
}

void Window::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

// The left mouse button plays finger 0. touchDown_ is true from touchBegan to the matching
// touchEnded or touchCancelled, so the dispatcher gets no end without a beginning and no second
// beginning in between.
void Window::handle(const SDL_Event& e) {
    EventDispatcher* disp = Director::getInstance()->getEventDispatcher();
    switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closeRequested_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    updateFrameSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The button may be released while another window has the focus, so the touch
                    // is cancelled here. A release that still arrives finds touchDown_ false and
                    // is ignored.
                    if (touchDown_) {
                        touchDown_ = false;
                        disp->touchCancelled(0, windowToDesign(0, 0));
                    }
                    // A handler set in onFocus_ replaces the music pausing of defaultFocus()
                    // altogether.
                    if (onFocus_)
                        onFocus_(false);
                    else
                        defaultFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // A minimised window is the app in the background: the frame
                    // animation stops (and restarts with dt reset when it comes back).
                    if (!minimized_) {
                        minimized_ = true;
                        if (Application* app = Application::getInstance()) app->enterBackground();
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    // SHOWN also comes when a window first appears, so the foreground call is made
                    // only after a minimise was recorded.
                    if (minimized_) {
                        minimized_ = false;
                        if (Application* app = Application::getInstance()) app->enterForeground();
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (onFocus_)
                        onFocus_(true);
                    else
                        defaultFocus(true);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !touchDown_) {
                Vec2 p = windowToDesign(e.button.x, e.button.y);
                Size design = Director::getInstance()->getWinSize();
                // A finger cannot touch the borders around the game.
                if (p.x < 0 || p.y < 0 || p.x > design.width || p.y > design.height) break;
                touchDown_ = true;
                disp->touchBegan(0, p);
            }
            break;
        case SDL_MOUSEMOTION:
            // Only the start of a touch is checked against the design area; a drag may leave it
            // and go on reporting points outside.
            if (touchDown_ && (e.motion.state & SDL_BUTTON_LMASK))
                disp->touchMoved(0, windowToDesign(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && touchDown_) {
                touchDown_ = false;
                disp->touchEnded(0, windowToDesign(e.button.x, e.button.y));
            }
            break;
        case SDL_TEXTINPUT:
            // Typed characters arrive here as UTF-8 after the keyboard layout and input method.
            // The key events below add only backspace and return for the field.
            if (ui::TextField* f = ui::TextField::attachedField()) f->insertText(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            SDL_Keycode k = e.key.keysym.sym;
            // F11 and F12 are handled before the text field and the game, and held-down repeats do
            // not trigger them again.
            if (down && e.key.repeat == 0 && k == SDLK_F11) {
                toggleFullscreen();
                break;
            }
            if (down && e.key.repeat == 0 && k == SDLK_F12) {
                f12Screenshot();
                break;
            }
            // This stands before the repeat check so that holding backspace goes on deleting. The
            // key-up is swallowed too, so the game does not see a release without its press.
            if (ui::TextField* f = ui::TextField::attachedField()) {
                if (k == SDLK_BACKSPACE) {
                    if (down) f->deleteBackward();
                    break;
                }
                if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
                    if (down) f->insertText("\n");
                    break;
                }
            }
            // The game gets one down and one up for a held key, without the repeats between.
            if (e.key.repeat != 0) break;
            EventKeyboard::KeyCode code = keyFor(k);
            // While a field takes the typing, only the back key is a key.
            if (ui::TextField::attachedField() && code != EventKeyboard::KeyCode::KEY_BACK) break;
            if (code != EventKeyboard::KeyCode::KEY_NONE) disp->keyEvent(code, down);
            break;
        }
        default:
            break;
    }
}

// Only music that this function paused is resumed. Music that was already silent when the focus
// was lost stays so on return.
void Window::defaultFocus(bool focused) {
    audio::AudioBackend& a = audio::backend();
    if (!focused) {
        if (a.isMusicPlaying()) {
            a.pauseMusic();
            musicPausedByFocus_ = true;
        }
    } else if (musicPausedByFocus_) {
        musicPausedByFocus_ = false;
        a.resumeMusic();
    }
}

// Does nothing until a view exists, and such calls do not count in frames_, so the first painted
// frame is number 1.
void Window::draw(Scene* scene) {
    if (!renderer_ || !view_) return;
    Director* d = Director::getInstance();
    last_ = render::buildDrawList(scene, d->getWinSize());
    paintLast();
    ++frames_;
    // The picture is read before SDL_RenderPresent, after which the back buffer's contents are
    // undefined. A shotFrame_ of 0 never matches here and leaves the shot to close(). shotDone_ is
    // set even when writing fails, so there is one attempt.
    if (!shotFile_.empty() && !shotDone_ && shotFrame_ > 0 && frames_ == shotFrame_) {
        shotDone_ = true;
        shotWritten_ =
            isTextDumpName(shotFile_) ? writeDrawListDump(last_, shotFile_) : readPixels(shotFile_);
        if (shotWritten_) logf(LogLevel::Info, "screenshot: %s (frame %ld)", shotFile_.c_str(), frames_);
    }
    SDL_RenderPresent(renderer_);
}

// Paints last_ into the back buffer without presenting it. The caller must have checked renderer_
// and view_.
void Window::paintLast() {
    // The whole drawable, even when the renderer has not heard of a resize yet
    // (no size event comes without a window manager).
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    const Rect& vr = view_->getViewportRect();
    const Size& frame = view_->getFrameSize();
    // The view's rectangle is measured from the bottom, SDL's from the top. In a frame 720 high, a
    // viewport at y = 20 with height 600 gets its top edge at 720 - 620 = 100.
    SDL_Rect viewport{static_cast<int>(std::lround(vr.origin.x)),
                      static_cast<int>(std::lround(frame.height - (vr.origin.y + vr.size.height))),
                      static_cast<int>(std::lround(vr.size.width)),
                      static_cast<int>(std::lround(vr.size.height))};
    painter_->paint(last_, viewport, view_->getScaleX());
}

// Reads what is in the back buffer now, so it must follow painting and come before a present. The
// surface and the read use the same pixel format, so no conversion is needed before savePng().
bool Window::readPixels(const std::string& path) {
    if (!renderer_) return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (!ok) logf(LogLevel::Warning, "screenshot: cannot read the window (%s)", SDL_GetError());
    if (ok) ok = savePng(s, path);
    SDL_FreeSurface(s);
    return ok;
}

// A text dump needs only last_. A picture is painted again first, because the back buffer cannot
// be relied on after a present; the repaint is not presented, so the screen does not change.
bool Window::saveScreenshot(const std::string& path) {
    if (isTextDumpName(path)) return writeDrawListDump(last_, path);
    if (!renderer_ || !view_) return false;
    paintLast();
    return readPixels(path);
}

void Window::f12Screenshot() {
    std::string folder = files::writableFolder();
    if (folder.empty()) {
        log("screenshot: no writable folder");
        return;
    }
    // Appended without a separator, so the writable folder has to end in a slash.
    folder += "screenshots/";
    if (!files::makeDirs(folder)) {
        logf(LogLevel::Warning, "screenshot: cannot make %s", folder.c_str());
        return;
    }
    char stamp[32];
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string prefix = Application::gameName();
    // The counter at the end of the name keeps two shots within the same second from sharing a
    // file.
    std::string path = folder + (prefix.empty() ? "screenshot" : prefix) + "-" + stamp + "-" +
                       std::to_string(++f12Count_) + ".png";
    if (saveScreenshot(path)) logf(LogLevel::Info, "screenshot: %s", path.c_str());
}

// Runs one step and returns false when the run should stop. A close noted before the step, such as
// a window that could not be created, ends it without onClose_; one noted during the step calls
// onClose_ first.
bool Window::frame() {
    if (!opened_) return false;
    Director* d = Director::getInstance();
    if (closeRequested_) return false;
    // Switching only now lets the game take its size from the window first. The flag is cleared
    // before the switch, so it happens once.
    if (fullscreenAtFirstFrame_) {
        fullscreenAtFirstFrame_ = false;
        if (!isFullscreen()) toggleFullscreen();
    }
    // Advanced before the main loop, so that this step already sees the new time.
    if (options_.fixedStep) fixedNow_ += d->getAnimationInterval();
    if (!d->mainLoop()) pumpEvents();  // a stopped director still hears the window
    if (closeRequested_) {
        if (onClose_) onClose_();
        return false;
    }
    if (options_.pace) {
        double interval = d->getAnimationInterval();
        double now = nowSeconds();
        // The target moves by whole intervals from the previous target, so small delays do not add
        // up. With a 20 ms interval and a target of 100 ms, arriving at 106 sets 120 and waits 14.
        // Arriving at 125 is more than one interval late, so the schedule restarts at 125 and the
        // next target is 145, without a burst of frames to catch up.
        if (nextFrameAt_ <= 0 || now > nextFrameAt_ + interval) nextFrameAt_ = now;
        nextFrameAt_ += interval;
        double wait = nextFrameAt_ - nowSeconds();
        // The delay is cut to whole milliseconds; the lost fraction is made up in the next frame,
        // since the target itself is not rounded.
        if (wait > 0.0005) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    return true;
}

// The order matters: the last screenshot needs the painter and renderer, and the hooks must go
// before what they use.
void Window::close() {
    if (!opened_) return;
    if (!shotFile_.empty() && !shotDone_ && frames_ > 0) {
        shotDone_ = true;
        if (shotFrame_ > frames_)
            logf(LogLevel::Warning,
                 "screenshot: the run ended at frame %ld, before frame %ld; writing the last", frames_,
                 shotFrame_);
        shotWritten_ = saveScreenshot(shotFile_);
        if (shotWritten_) logf(LogLevel::Info, "screenshot: %s (last frame)", shotFile_.c_str());
    }
    Director* d = Director::getInstance();
    if (options_.fixedStep) d->setClock({});
    d->setInputHook({});
    d->setRenderHook({});
    GLView::setFactory({});
    ui::TextField::setInputMethodHook({});
    if (view_) {
        // The view may still be held elsewhere, so it is told to forget this window.
        view_->detach();
        view_ = nullptr;
    }
    // The painter goes before the renderer, which owns the textures it has cached, and the fonts
    // are closed before TTF_Quit().
    painter_.reset();
    closeMixerAudio();
    FontBook::instance().closeAll();
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
    opened_ = false;
}

// Returns 0 after a normal run, 1 when the game fails to launch and 2 when no display or window
// setup is available. A `frames` of 0 or less sets no limit; the loop then ends when the director
// has ended or frame() returns false.
int runWindowed(Application& app, const WindowOptions& options, long frames) {
    std::string why;
    if (!displayAvailable(&why)) {
        std::string program = Application::gameName();
        std::fprintf(stderr, "%s: no display to open a window on (%s); run with --headless\n",
                     program.empty() ? "window" : program.c_str(), why.c_str());
        return 2;
    }
    Window window;
    if (!window.open(options)) return 2;
    if (!app.launch()) {
        window.close();
        return 1;
    }
    Director* d = Director::getInstance();
    for (long i = 0; (frames <= 0 || i < frames) && !d->hasEnded(); ++i)
        if (!window.frame()) break;
    if (!d->hasEnded()) d->end();
    window.close();
    return 0;
}

// ---- headless screenshots -----------------------------------------------------------

HeadlessScreenshot::HeadlessScreenshot(const std::string& spec) {
    // With a bad spec no hook is installed, and the destructor then leaves the director's render
    // hook alone.
    ok_ = parseScreenshotArg(spec, &file_, &frame_);
    if (!ok_) return;
    // The hook captures `this`, so the object must stay where it is until its destructor removes
    // the hook. Until the file is written or has failed, each frame's list is kept, because
    // finish() may need the last one.
    Director::getInstance()->setRenderHook([this](Scene* s) {
        ++frames_;
        if (written_ || failed_) return;
        last_ = render::buildDrawList(s, Director::getInstance()->getWinSize());
        if (frame_ > 0 && frames_ == frame_) write();
    });
}

HeadlessScreenshot::~HeadlessScreenshot() {
    if (ok_) Director::getInstance()->setRenderHook({});
}

// Either result ends the attempts: the hook stops building lists and finish() does not try again.
bool HeadlessScreenshot::write() {
    bool ok = renderToPng(last_, file_);
    if (ok) {
        written_ = true;
        logf(LogLevel::Info, "screenshot: %s (frame %ld)", file_.c_str(), frames_);
    } else {
        failed_ = true;
    }
    return ok;
}

// Returns whether the picture was written, and may be called again. It writes the last list when
// the wanted frame never came: frame 100 asked for in a run of 40 frames logs a warning and writes
// frame 40. A frame_ of 0 writes the last frame without the warning.
bool HeadlessScreenshot::finish() {
    if (!ok_ || written_) return written_;
    if (failed_) return false;
    if (frames_ == 0) {
        log("screenshot: no frame was drawn");
        return false;
    }
    if (frame_ > frames_)
        logf(LogLevel::Warning, "screenshot: the run ended at frame %ld, before frame %ld; writing the last",
             frames_, frame_);
    return write();
}

}  // namespace engine::sdl
