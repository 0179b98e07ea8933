/*
 * Opens an SDL window with a GL context and drives the world through it. Create builds video,
 * context and renderer in that order, since each needs the one before. Run loops over Step, which
 * queues waiting device events as input commands, advances the world, draws it and swaps buffers.
 * Impl holds the state they share: the drawable size, used for both drawing and pointer positions,
 * and the quit flag that events set and Step reads. Screenshots, limits and pacing belong to Run
 * alone.
 */
#include "engine/render/WindowHost.h"

#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/FramePacer.h"

#include <SDL.h>

#include <algorithm>

#if GOOLER_DEBUG_OVERLAY
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#endif

#include <chrono>
#include <map>
#include <thread>

namespace engine {

struct WindowHost::Impl {
  WindowHostOptions options;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool gles = false;
  std::unique_ptr<GlRenderer> renderer;
  int width = 0, height = 0;
  bool mouseDown = false;
  // Maps SDL's finger ids to the touch ids sent to the game, which start at 1 because 0 is the
  // mouse.
  std::map<SDL_FingerID, int> fingers;
  bool quit = false;
  void (*finish)() = nullptr;
#if GOOLER_DEBUG_OVERLAY
  bool overlay = false;
#endif

  void UpdateSize(World* world) {
    SDL_GL_GetDrawableSize(window, &width, &height);
    if (world) world->Service<Screen>().SetSize(width, height);
  }
  // Scales window units to drawable pixels, which differ on high-DPI displays, and flips y. With a
  // 540x960 window and a 1080x1920 drawable, (100, 200) becomes (200, 1920 - 400) = (200, 1520).
  // The max with 1 prevents a division by zero.
  Vec2 ToScreen(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    float sx = static_cast<float>(width) / static_cast<float>(std::max(ww, 1)), sy = static_cast<float>(height) / static_cast<float>(std::max(wh, 1));
    // Screen points have their origin at the bottom-left.
    return {static_cast<float>(x) * sx, static_cast<float>(height) - static_cast<float>(y) * sy};
  }
  void Events(World& world);
};

namespace {

// Letters, digits and F keys are mapped by offset, so Key must keep each group consecutive and in
// SDL's order: SDLK_c is 2 past SDLK_a and gives Key::A + 2. Other unlisted keys give None, which
// Events drops.
Key MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    default: return Key::None;
  }
}

void* GetProc(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace

WindowHost::WindowHost() : impl_(std::make_unique<Impl>()) {}

WindowHost::~WindowHost() {
#if GOOLER_DEBUG_OVERLAY
  if (impl_->overlay) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
#endif
  // The renderer goes first so that its teardown still has a GL context, and the context goes
  // before its window.
  impl_->renderer.reset();
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<WindowHost> WindowHost::Create(const WindowHostOptions& options, std::string* error) {
  // The constructor is private, so make_unique cannot reach it. From here host owns each piece as
  // it is made, and an early return cleans up through the destructor.
  std::unique_ptr<WindowHost> host(new WindowHost());
  Impl& d = *host->impl_;
  d.options = options;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("no video: ") + SDL_GetError();
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
  // A desktop core context first (what the developer overlay draws with), then OpenGL ES 3.0.
  struct Try { int profile, major, minor; bool gles; };
  const Try tries[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
  std::string last;
  // SDL reads the attributes when it creates the window, so each attempt sets them first and makes
  // a new window. If both fail, the caller gets the last attempt's error.
  for (const Try& t : tries) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, t.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, t.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, t.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    d.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!d.window) {
      last = SDL_GetError();
      continue;
    }
    d.context = SDL_GL_CreateContext(d.window);
    if (d.context) {
      d.gles = t.gles;
      break;
    }
    last = SDL_GetError();
    SDL_DestroyWindow(d.window);
    d.window = nullptr;
  }
  if (!d.context) {
    if (error) *error = "no OpenGL context: " + last;
    return nullptr;
  }
  SDL_GL_MakeCurrent(d.window, d.context);
  // A screenshot run turns vsync off, as waiting for the display would slow it down.
  SDL_GL_SetSwapInterval(options.vsync && options.screenshotFile.empty() ? 1 : 0);
  std::string why;
  d.renderer = GlRenderer::Create(&GetProc, d.gles, &why);
  if (!d.renderer) {
    if (error) *error = "renderer: " + why;
    return nullptr;
  }
  d.finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
  d.UpdateSize(nullptr);
#if GOOLER_DEBUG_OVERLAY
  // The overlay's shaders are written in desktop GLSL 3.30, so an ES context goes without it.
  if (!d.gles && !options.hidden) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    d.overlay = ImGui_ImplSDL2_InitForOpenGL(d.window, d.context) && ImGui_ImplOpenGL3_Init("#version 330");
  }
#endif
  return host;
}

GlRenderer& WindowHost::renderer() { return *impl_->renderer; }
int WindowHost::drawableWidth() const { return impl_->width; }
int WindowHost::drawableHeight() const { return impl_->height; }
bool WindowHost::isGles() const { return impl_->gles; }
double WindowHost::Now() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

void WindowHost::Impl::Events(World& world) {
  Input& input = world.Service<Input>();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
#if GOOLER_DEBUG_OVERLAY
    if (overlay) ImGui_ImplSDL2_ProcessEvent(&e);
#endif
    switch (e.type) {
      case SDL_QUIT: quit = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize(&world);
        // The game counts a new play day when it comes back after midnight.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world.SetApplicationFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) world.SetApplicationFocus(false);
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE) quit = true;
        // Auto-repeat is dropped, so a held key queues a single press until it is released.
        if (Key k = MapKey(e.key.keysym.sym); k != Key::None && !e.key.repeat) input.Queue(InputCommand::KeyPress(k));
        break;
      case SDL_KEYUP:
        if (Key k = MapKey(e.key.keysym.sym); k != Key::None) input.Queue(InputCommand::KeyRelease(k));
        break;
      // Touches reach us twice on some systems: as fingers and as an emulated mouse.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          mouseDown = true;
          input.Queue(InputCommand::Down(0, ToScreen(e.button.x, e.button.y)));
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown) input.Queue(InputCommand::Move(0, ToScreen(e.motion.x, e.motion.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        // Without a recorded press there is no Up, so the commands for touch 0 stay paired.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown) {
          mouseDown = false;
          input.Queue(InputCommand::Up(0, ToScreen(e.button.x, e.button.y)));
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window with y downwards: y = 0.25 at a
        // height of 1920 becomes 0.75 * 1920 = 1440.
        Vec2 p(e.tfinger.x * static_cast<float>(width), (1 - e.tfinger.y) * static_cast<float>(height));
        int id;
        if (e.type == SDL_FINGERDOWN) {
          id = 1;
          // One more than the highest id in use, so a new finger cannot share an id with one still
          // down. With 1 and 2 held and 1 lifted, the next gets 3; once all are up, numbering
          // restarts at 1.
          for (auto& [f, i] : fingers) id = std::max(id, i + 1);
          fingers[e.tfinger.fingerId] = id;
          input.Queue(InputCommand::Down(id, p));
        } else {
          auto it = fingers.find(e.tfinger.fingerId);
          if (it == fingers.end()) break;
          id = it->second;
          if (e.type == SDL_FINGERUP) {
            fingers.erase(it);
            input.Queue(InputCommand::Up(id, p));
          } else {
            input.Queue(InputCommand::Move(id, p));
          }
        }
        break;
      }
      default: break;
    }
  }
}

bool WindowHost::Step(World& world, double dt) {
  Impl& d = *impl_;
  d.Events(world);
  // Quitting skips the frame: nothing is stepped, drawn or presented.
  if (d.quit) return false;
  world.Frame(dt);
  d.renderer->Render(world, d.width, d.height);
#if GOOLER_DEBUG_OVERLAY
  if (d.overlay) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Once);
    ImGui::Begin("Developer", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::Text("frame %.2f ms", world.time().unscaledDeltaTime() * 1000.0);
    ImGui::Text("time scale %.2f", world.time().timeScale());
    ImGui::Text("scene %s", world.scenes().activeSceneName().c_str());
    auto& st = d.renderer->stats();
    ImGui::Text("meshes %d  widgets %d  draws %d", st.meshes, st.graphics, st.drawCalls);
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  }
#endif
  SDL_GL_SwapWindow(d.window);
  return true;
}

void WindowHost::RenderOnly(World& world) {
  Impl& d = *impl_;
  d.renderer->Render(world, d.width, d.height);
  // GL calls can return before the GPU has done the work, so a timing around this method needs the
  // finish to include it.
  if (d.finish) d.finish();
}

int WindowHost::Run(World& world) {
  Impl& d = *impl_;
  d.UpdateSize(&world);
  double last = Now();
  long frames = 0;
  // A screenshot run steps as fast as it can; a player's window keeps to the target rate.
  const bool paced = d.options.screenshotFile.empty();
  std::vector<double> times = d.options.screenshotTimes;
  if (times.empty()) times.push_back(d.options.screenshotAt);
  // Shots are numbered in time order, not list order: with {2, 1}, the first file shows second 1.
  std::sort(times.begin(), times.end());
  size_t shot = 0;
  FramePacer pacer;
  while (true) {
    double now = Now();
    // A stall (a debugger, a dragged window) must not turn into one huge step.
    double dt = d.options.fixedFrameSeconds > 0 ? d.options.fixedFrameSeconds : std::min(now - last, 0.25);
    // Moves on by the real time even when dt was capped, so a 3 s stall counts as 0.25 s and the
    // rest is dropped, not caught up.
    last = now;
    if (!Step(world, dt)) return 0;
    ++frames;
    // A loop, because several moments can fall due in one frame, and each still gets its file. The
    // 1e-9 allows for many small steps adding up to just under the wanted time.
    while (!d.options.screenshotFile.empty() && shot < times.size() && world.time().unscaledTime() >= times[shot] - 1e-9) {
      std::string file = d.options.screenshotFile;
      // Even a single entry in screenshotTimes is numbered. A dot before the last slash belongs to
      // a folder, so out.d/hub becomes out.d/hub-1.
      if (d.options.screenshotTimes.size() > 0) {
        const size_t dot = file.rfind('.');
        const size_t slash = file.rfind('/');
        const std::string tag = "-" + std::to_string(shot + 1);
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) file += tag;
        else file.insert(dot, tag);
      }
      std::vector<uint8_t> px;
      int w = 0, h = 0;
      if (!d.renderer->ReadPixels(px, w, h) || !WritePng(file, px, w, h)) {
        Log::Error("cannot write the screenshot '{}'", file);
        return 1;
      }
      if (++shot == times.size()) return 0;
    }
    // Limits are checked after the frame, so one frame runs even with maxFrames at 0. Negative
    // values mean no limit.
    if (d.options.maxFrames >= 0 && frames >= d.options.maxFrames) return 0;
    if (d.options.maxSeconds >= 0 && world.time().unscaledTime() >= d.options.maxSeconds) return 0;
    if (!paced) continue;
    // Read again each frame, so a changed target rate takes effect at the next wait.
    pacer.SetTarget(world.time().targetFrameRate());
    if (double wait = pacer.Wait(Now()); wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
}

}  // namespace engine
