/*
 * Runs the game against real time in an SDL window: each turn of the loop queues the waiting
 * events as engine input, steps the engine by the measured time, then draws and presents. The
 * view's screen size ties the parts together: it is copied from the renderer's output, and mouse
 * and finger positions are scaled into it. The objects are created in order of need, so the
 * reverse destruction removes the renderer before its window and shuts SDL down last.
 */
#include "app/WindowRunner.h"

#include <SDL.h>

#include <memory>
#include <ostream>

#include "app/Application.h"
#include "app/Screenshot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"

namespace app {
namespace {

// Without vsync a frame waits until this long has passed, so the loop does not spin a core at full speed.
constexpr double kMinFrameSeconds = 1.0 / 60.0;

// SDL's video for the life of the run; everything made with it must be gone before it quits.
class SdlVideo {
public:
    // A failure is kept as a flag rather than thrown, so the caller can still print SDL_GetError.
    SdlVideo() : m_ready(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {}
    // SDL_Quit closes every subsystem, not just the two started here, so anything else that uses
    // SDL must be destroyed earlier too.
    ~SdlVideo() { SDL_Quit(); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    bool Ready() const { return m_ready; }

private:
    bool m_ready;
};

// Lets a unique_ptr own the window; it skips the call when the pointer is null.
struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

// Turns SDL events into engine input and application events.
class EventPump {
public:
    EventPump(engine::Engine& engine, SDL_Window& window, render::Renderer& renderer)
        : m_engine(engine), m_window(window), m_renderer(renderer)
    {
        // Gives the view a size before the first frame, without waiting for a resize event.
        UpdateScreenSize();
    }

    // Handles every waiting event; false once the player closed the window.
    bool Pump()
    {
        SDL_Event event;
        // Drains the whole queue. A close request does not cut this short: events queued behind it
        // are still handled, and the flag is never cleared again.
        while (SDL_PollEvent(&event)) {
            Handle(event);
        }
        return !m_closed;
    }

private:
    void Handle(const SDL_Event& event)
    {
        engine::Input& input = m_engine.GetInput();
        switch (event.type) {
        case SDL_QUIT: m_closed = true; break;
        case SDL_WINDOWEVENT: HandleWindow(event.window); break;
        case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
        case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
        case SDL_KEYUP:
            // Back acts on release, so holding the key down queues it once.
            if (!event.key.repeat && (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                      event.key.keysym.scancode == SDL_SCANCODE_AC_BACK)) {
                input.QueueBackKey();
            }
            break;
        case SDL_TEXTINPUT: input.QueueText(event.text.text); break;
        case SDL_KEYDOWN:
            // Acts on key down and lets repeats through, so holding the key keeps erasing. Typed
            // characters come separately as text input events.
            if (event.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) {
                input.QueueBackspace();
            }
            break;
        // Touch also arrives as mouse events (and the other way round); each is taken once, from its source.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                input.QueuePointerDown(FromWindow(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                input.QueuePointerUp(FromWindow(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                input.QueuePointerMove(FromWindow(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEWHEEL:
            // Taken as reported, so natural scrolling set in the system keeps its direction.
            input.QueueScroll(FromWindow(event.wheel.mouseX, event.wheel.mouseY),
                              {event.wheel.preciseX, event.wheel.preciseY});
            break;
        case SDL_FINGERDOWN:
            if (event.tfinger.touchId != SDL_MOUSE_TOUCHID) {
                input.QueuePointerDown(FromTouch(event.tfinger.x, event.tfinger.y));
            }
            break;
        case SDL_FINGERUP:
            if (event.tfinger.touchId != SDL_MOUSE_TOUCHID) {
                input.QueuePointerUp(FromTouch(event.tfinger.x, event.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (event.tfinger.touchId != SDL_MOUSE_TOUCHID) {
                input.QueuePointerMove(FromTouch(event.tfinger.x, event.tfinger.y));
            }
            break;
        default: break;
        }
    }

    void HandleWindow(const SDL_WindowEvent& event)
    {
        switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreenSize(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: SetPaused(true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetPaused(false); break;
        case SDL_WINDOWEVENT_CLOSE: m_closed = true; break;
        default: break;
        }
    }

    // Forwards only changes, because losing focus and entering the background can both report the
    // same pause. It is a flag, not a count: after both of those, the first focus gain or return
    // to the foreground resumes the game.
    void SetPaused(bool paused)
    {
        if (paused != m_paused) {
            m_paused = paused;
            m_engine.ApplicationPause(paused);
        }
    }

    void UpdateScreenSize()
    {
        int width = 0;
        int height = 0;
        // Asks the renderer rather than the window, since the view works in output pixels.
        m_renderer.OutputSize(width, height);
        m_engine.GetView().SetScreenSize(width, height);
    }

    // Mouse positions are in window coordinates; the output may have more pixels (high-DPI screens).
    engine::Vec2 FromWindow(int x, int y) const
    {
        int windowWidth = 0;
        int windowHeight = 0;
        SDL_GetWindowSize(&m_window, &windowWidth, &windowHeight);
        const engine::View& view = m_engine.GetView();
        // With a window 1280 wide and an output of 2560, the scale is 2 and x = 100 becomes 200. A
        // window size of zero falls back to a scale of 1 instead of dividing by zero.
        const float sx = windowWidth > 0 ? static_cast<float>(view.ScreenWidth()) / windowWidth : 1.0f;
        const float sy = windowHeight > 0 ? static_cast<float>(view.ScreenHeight()) / windowHeight : 1.0f;
        return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
    }

    // Fingers come as fractions of the window.
    engine::Vec2 FromTouch(float x, float y) const
    {
        const engine::View& view = m_engine.GetView();
        // On an output 2560 wide, a finger at 0.25 lands at x = 640, so the window size is not
        // needed.
        return {x * static_cast<float>(view.ScreenWidth()), y * static_cast<float>(view.ScreenHeight())};
    }

    // Borrowed, not owned: the engine, window and renderer must outlive the pump.
    engine::Engine& m_engine;
    SDL_Window& m_window;
    render::Renderer& m_renderer;
    bool m_closed = false;
    bool m_paused = false;
};

}  // namespace

int WindowRunner::Run(const Options& options, std::ostream& out, std::ostream& err)
{
    // Declared first so that it is destroyed last, after the window and renderer, on every return
    // below.
    SdlVideo video;
    if (!video.Ready()) {
        err << "game: no display for a window (" << SDL_GetError() << "); try --headless" << std::endl;
        return 1;
    }
    Application application(options, FrontEnd::Window);
    // Started before the window is created, so a failed start returns 2 without a window
    // appearing.
    if (!application.StartOrReport(err)) {
        return 2;
    }
    engine::Engine& engine = application.GetEngine();

    std::unique_ptr<SDL_Window, WindowDeleter> window(SDL_CreateWindow(
        kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth, kWindowHeight, SDL_WINDOW_RESIZABLE));
    if (!window) {
        err << "game: the window could not be opened (" << SDL_GetError() << ")" << std::endl;
        return 1;
    }
    std::unique_ptr<render::Renderer> renderer = render::Renderer::ForWindow(*window);
    if (!renderer) {
        err << "game: nothing to draw the window with (" << SDL_GetError() << ")" << std::endl;
        return 1;
    }
    // Needs a working renderer already, because its constructor reads the output size.
    EventPump events(engine, *window, *renderer);

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool firstFrame = true;
    // Events are pumped before the finish test, so input queued here reaches the step of the same
    // turn, and a closed window ends the loop without another step.
    while (events.Pump() && !application.IsFinished()) {
        application.BeforeFrame();
        // Taken once per turn, so the difference from the previous value spans a whole turn,
        // including drawing, presenting and any delay. The step therefore follows real time even
        // when frames are slow.
        const Uint64 now = SDL_GetPerformanceCounter();
        // The first frame has nothing measured behind it: it counts as one fixed step.
        const double elapsed = firstFrame ? engine::Engine::kFixedStep : static_cast<double>(now - last) / frequency;
        firstFrame = false;
        last = now;
        engine.Step(static_cast<float>(elapsed));
        renderer->Draw(engine);
        renderer->Present();
        if (!renderer->HasVsync()) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
            if (spent < kMinFrameSeconds) {
                // The delay takes whole milliseconds and the cast drops the fraction: after 6 ms
                // of work, 10.67 ms remain and 10 are requested. Only time since this turn's
                // reading counts as work, not the event handling before it.
                SDL_Delay(static_cast<Uint32>((kMinFrameSeconds - spent) * 1000.0));
            }
        }
    }

    int status = 0;
    if (options.screenshot) {
        // The presented frame is gone from the back buffer; draw the last state again to read it.
        renderer->Draw(engine);
        // A failed screenshot only changes the exit code; the run is still finished properly
        // below.
        if (!Screenshot::Save(*renderer, *options.screenshot)) {
            err << "game: screenshot " << options.screenshot->string() << " could not be written" << std::endl;
            status = 1;
        }
    }
    // Reached however the loop ended, but not after the early returns above. It runs while the
    // window and renderer still exist.
    application.Finish(out, err);
    return status;
}

}  // namespace app
