/*
 * Runs a session in an SDL window, or headless when the window cannot be opened. Each turn of the
 * loop first turns SDL events into touches and keys queued on the director, then advances the
 * session by the real time passed, then copies the session's cairo surface to the screen through a
 * streaming texture. The window must be gone before SDL shuts down, and the session is started
 * only once it is known whether there is a window to show it in.
 */
#include "app/WindowRunner.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <memory>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"
#include "app/ScriptRunner.h"
#include "app/SdlMixerAudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/input/KeyCode.h"
#include "engine/render/CairoRenderer.h"
#include "engine/scene/Director.h"

namespace nubo {
namespace {

// The SDL objects of one window, released in the reverse order of their making.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool vsync = false;

    // open() can stop after any of its steps, so each pointer is tested and a half-made window is
    // still released.
    ~Window() {
        if (texture) {
            SDL_DestroyTexture(texture);
        }
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
    }

    bool open(int width, int height) {
        // The rectangle starts at the wanted size, so if the display query fails the scale comes
        // out as kDisplayShare. For 720 x 1280 on a usable 1920 x 1040, the width share is 2.53
        // and the height share 0.77; the smaller wins and the window is about 555 x 988. The 1.0
        // keeps a small scene from being enlarged.
        SDL_Rect usable{0, 0, width, height};
        SDL_GetDisplayUsableBounds(0, &usable);
        float scale = std::min({1.0f, share(usable.w, width), share(usable.h, height)});
        window = SDL_CreateWindow(WindowRunner::kTitle, SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, std::max(1, int(width * scale)),
                                  std::max(1, int(height * scale)), SDL_WINDOW_RESIZABLE);
        if (!window) {
            return false;
        }
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
        // A renderer without vsync is still good enough, as the loop then paces itself.
        if (!renderer) {
            renderer = SDL_CreateRenderer(window, -1, 0);
        }
        if (!renderer) {
            return false;
        }
        SDL_RendererInfo info;
        // The flag is read back from the renderer made, not assumed from the one asked for,
        // because runInWindow() sleeps only when this is false.
        vsync = SDL_GetRendererInfo(renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        // The logical size keeps the aspect when the window is scaled and maps mouse
        // positions back to points.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_RenderSetLogicalSize(renderer, width, height);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    width, height);
        return texture != nullptr;
    }

    static float share(int available, int wanted) {
        return WindowRunner::kDisplayShare * static_cast<float>(available) /
               static_cast<float>(wanted);
    }

    void present(cairo_surface_t* surface) {
        // Cairo may still hold back drawing, so it is flushed before its pixels are read directly.
        // The stride goes along because rows can be longer than their visible pixels. The surface
        // must be as large as the texture, since the whole texture is filled from it.
        cairo_surface_flush(surface);
        SDL_UpdateTexture(texture, nullptr, cairo_image_surface_get_data(surface),
                          cairo_image_surface_get_stride(surface));
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        // A resized window of another aspect leaves bars beside the picture; clearing keeps them
        // black.
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
};

// Returns false when the window was closed.
bool deliverEvents(float windowHeight) {
    Director& director = Director::getInstance();
    // SDL counts y down from the top and the scene counts it up from the bottom: in a height of
    // 1280, a click at y 100 becomes 1180. The height is the logical one, which mouse events are
    // already mapped to.
    auto toPoints = [windowHeight](int x, int y) {
        return Vec2(static_cast<float>(x), windowHeight - static_cast<float>(y));
    };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                return false;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    director.queueTouch(
                        event.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended,
                        ScriptRunner::kTouchId, toPoints(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                // Moves count only while the left button is held, so hovering queues no touch.
                if (event.motion.state & SDL_BUTTON_LMASK) {
                    director.queueTouch(TouchPhase::Moved, ScriptRunner::kTouchId,
                                        toPoints(event.motion.x, event.motion.y));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                SDL_Keycode key = event.key.keysym.sym;
                bool isBack = key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
                // Repeats of a held key are dropped, so one press gives one down and one up.
                if (isBack && !event.key.repeat) {
                    director.queueKey(KeyCode::Back, event.type == SDL_KEYDOWN);
                }
                break;
            }
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    director.stopAnimation();
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    director.startAnimation();
                }
                break;
            default:
                break;
        }
    }
    return true;
}

int runInWindow(RunSession& session, Window& window) {
    std::unique_ptr<SdlMixerAudioBackend> audio = SdlMixerAudioBackend::open();
    // When no mixer opens, the audio engine keeps the backend it had.
    if (audio) {
        AudioEngine::getInstance().setBackend(std::move(audio));
    }
    float height = session.options().window.height;
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    // Closing the window ends the loop before another frame is run, yet finish() below still
    // closes the session and gives its status.
    while (!session.finished() && deliverEvents(height)) {
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(now - last) / static_cast<float>(frequency);
        last = now;
        session.frame(std::clamp(dt, 0.0f, WindowRunner::kMaxFrameSeconds));
        window.present(session.renderer()->surface());
        // Without vsync, presenting does not wait, so the rest of the frame is slept away. The
        // time is measured from the start of the turn and covers both logic and drawing: 5 ms
        // spent of 16.7 leaves a delay of 11 ms, the fraction cut off.
        if (!window.vsync) {
            float spent = static_cast<float>(SDL_GetPerformanceCounter() - now) /
                          static_cast<float>(frequency);
            if (spent < WindowRunner::kFrameSeconds) {
                SDL_Delay(static_cast<Uint32>((WindowRunner::kFrameSeconds - spent) * 1000));
            }
        }
    }
    // The mixer closes with SDL; sounds asked for after that are only recorded.
    AudioEngine::getInstance().setBackend(std::make_unique<RecordingAudioBackend>());
    return session.finish();
}

}  // namespace

int WindowRunner::run(RunSession& session) {
    Size size = session.options().window;
    int status = RunSession::kFailedStatus;
    bool opened = false;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
        // This scope destroys the window, renderer and texture before SDL_Quit() below.
        Window window;
        opened = window.open(static_cast<int>(size.width), static_cast<int>(size.height));
        if (opened) {
            // A session that fails to start is still finished, and that call supplies the status.
            status = session.start(true) ? runInWindow(session, window) : session.finish();
        }
    }
    if (!opened) {
        // The error text is fetched while SDL is still up.
        Log::print("window: cannot open a window (%s); running headless", SDL_GetError());
    }
    SDL_Quit();
    if (!opened) {
        // Reached only if start(true) was never called, so the session is started once on either
        // path.
        status = session.start(false) ? HeadlessRunner::run(session) : session.finish();
    }
    return status;
}

}  // namespace nubo
