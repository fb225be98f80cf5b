/*
 * Owns the one SDL window and its OpenGL ES context, and turns SDL's events into calls on Input,
 * Screen and FrameLoop. Open makes a visible window, while RequireContext makes a hidden one when
 * something must be drawn without it. The visible flag tells the two apart: Present and PumpEvents
 * do nothing while it is false. Close clears all three variables.
 */
#include "engine/device/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/scene/frame_loop.h"

namespace qx {
namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
bool visible = false;

void CreateWindow(const char* title, Uint32 flags) {
  // Otherwise SDL would catch SIGINT and SIGTERM and turn them into quit events. The hints come
  // before SDL_InitSubSystem because the video start-up reads them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // Input relates the two itself.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw Error("cannot open a window: {}", SDL_GetError());
  // To be set before the window is made, since SDL picks the window's pixel format by them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, Screen::Width(),
                            Screen::Height(), SDL_WINDOW_OPENGL | flags);
  if (!window) throw Error("cannot open a window: {}", SDL_GetError());
}

// SDL counts y down from the top, the engine up from the bottom: in a window 720 high, y 100
// becomes 620.
Vector2 FromWindow(int x, int y) { return Vector2(x, Screen::Height() - y); }

void OnWindowEvent(const SDL_WindowEvent& event) {
  // clang-format off
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: return Screen::Resize(event.data1, event.data2);
    case SDL_WINDOWEVENT_FOCUS_GAINED: return FrameLoop::Focus(true);
    case SDL_WINDOWEVENT_FOCUS_LOST: return FrameLoop::Focus(false);
    case SDL_WINDOWEVENT_MINIMIZED: return FrameLoop::Pause(true);
    case SDL_WINDOWEVENT_RESTORED: return FrameLoop::Pause(false);
  }
  // clang-format on
}

void OnFinger(const SDL_TouchFingerEvent& event) {
  // The system's ids are arbitrary; the game's are the smallest that are free.
  static std::array<std::optional<SDL_FingerID>, 10> fingers;
  // A new finger looks for an empty slot, a moving or lifted one for the slot with its own id. If
  // ids 71 and 98 come down they become touches 0 and 1, and once 71 lifts, the next finger is 0
  // again.
  const auto wanted = event.type == SDL_FINGERDOWN ? std::nullopt : std::optional(event.fingerId);
  const auto slot = std::find(fingers.begin(), fingers.end(), wanted);
  // An eleventh finger finds no slot, and its later moves and release find none either.
  if (slot == fingers.end()) return;
  *slot = event.type == SDL_FINGERUP ? std::nullopt : std::optional(event.fingerId);
  // SDL gives finger positions as fractions from the top left: (0.25, 0.25) on 1280 by 720 becomes
  // (320, 540).
  const Vector2 position = Vector2(event.x, 1 - event.y) * Vector2(Screen::Width(), Screen::Height());
  // The slot has been updated by now, so an empty one reports the release.
  Input::InjectTouch(static_cast<int>(slot - fingers.begin()), position, slot->has_value());
}

void OnEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return FrameLoop::RequestQuit();
    case SDL_WINDOWEVENT:
      return OnWindowEvent(event.window);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Repeats are dropped, so a held key is one press; typed text comes separately as
      // SDL_TEXTINPUT. The cast needs Key to be numbered like SDL's scancodes.
      if (!event.key.repeat)
        Input::InjectKey(static_cast<Key>(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
      return;
    case SDL_TEXTINPUT:
      return Input::InjectText(event.text.text);
    case SDL_MOUSEMOTION:
      return Input::InjectMouseMove(FromWindow(event.motion.x, event.motion.y));
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Left is 0 and right is 1; the middle and any extra buttons all count as 2.
      const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                         : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                                   : 2;
      // The pointer moves first, so that the click lands where it was made.
      Input::InjectMouseMove(FromWindow(event.button.x, event.button.y));
      return Input::InjectMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
    }
    case SDL_MOUSEWHEEL:
      return Input::InjectScroll(event.wheel.preciseY);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return OnFinger(event.tfinger);
  }
}

// The graphics driver keeps caches until the process ends, and is unloaded when the window closes. Keeping
// its libraries mapped lets the leak checker name them, so that its suppressions can match.
void PinDriverLibraries() {
#if defined(__SANITIZE_ADDRESS__)
  // RTLD_NOLOAD touches only libraries that are already mapped, and RTLD_NODELETE then keeps them
  // mapped. Returning 0 goes on to the next library.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libEGL_mesa") ||
                     std::strstr(name, "libLLVM") || std::strstr(name, "libgallium")))
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

void Window::Open(const std::string& title) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    throw Error("there is no display; run with --headless");
  CreateWindow(title.c_str(), SDL_WINDOW_RESIZABLE);
  RequireContext();
  // Set last, so it stays false if the window or context could not be made.
  visible = true;
}

bool Window::IsVisible() { return visible; }

void Window::RequireContext() {
  if (context) return;
  if (!window) {
    // The override priority wins over a driver named in the environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    CreateWindow("", SDL_WINDOW_HIDDEN);
  }
  // This also makes the new context current on the calling thread.
  context = SDL_GL_CreateContext(window);
  if (!context) throw Error("the driver has no OpenGL ES 3.1: {}", SDL_GetError());
  SDL_GL_SetSwapInterval(0);  // The host paces frames itself, to the game's target rate.
  PinDriverLibraries();
}

void Window::Present() {
  if (visible) SDL_GL_SwapWindow(window);
}

void Window::PumpEvents() {
  // The flag is tested before each poll, so events stop as soon as one of them closes the window.
  for (SDL_Event event; visible && SDL_PollEvent(&event);) OnEvent(event);
}

void Window::Close() {
  if (!window) return;
  // The context goes before its window. The pointers are cleared on the way, so a later
  // RequireContext starts afresh.
  SDL_GL_DeleteContext(std::exchange(context, nullptr));
  SDL_DestroyWindow(std::exchange(window, nullptr));
  // Ends all of SDL's subsystems, not just video, so any other use of SDL must be over by now.
  SDL_Quit();
  visible = false;
}

}  // namespace qx
