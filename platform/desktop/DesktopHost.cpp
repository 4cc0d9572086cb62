/*
 * Brings up SDL, a window, a renderer, fonts, sound and the runtime, then drives them frame by
 * frame. A frame runs betweenFrames, hands pending events to HandleEvent, ticks the runtime, and
 * draws the canvases with the console overlay on top. Run paces itself by the system clock and
 * skips drawing when the canvases report no change, while RunFrame draws unconditionally with a
 * time step given by the caller. Start builds things in order of dependence and may stop at any
 * step; the destructor takes down whatever exists, users before what they use.
 */
#include "platform/desktop/DesktopHost.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/audio/SilentAudioDevice.h"
#include "platform/desktop/CanvasRenderer.h"
#include "platform/desktop/ConsoleOverlay.h"
#include "platform/desktop/FontLibrary.h"
#include "platform/desktop/MixerAudioDevice.h"
#include "platform/desktop/SynthSound.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontMetrics.h"

namespace korvath {

namespace {

constexpr const char* kTitle = "Korvath";

constexpr const char* kNoDisplay =
    "no display found (run it in a desktop session, or use `korvath screenshot` or --headless)";

bool IsHeadlessDriver(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// A variable set to the empty string counts as not set.
bool Set(const char* variable) {
  const char* value = SDL_getenv(variable);
  return value && *value;
}

// Without a display server to talk to, SDL would fall back to its offscreen driver (after the
// display libraries have complained on stderr); say so plainly instead. Setting SDL_VIDEODRIVER
// still picks any driver, such as kmsdrm on a console.
bool NoDisplayServer() {
#ifdef __linux__
  return !Set("SDL_VIDEODRIVER") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY");
#else
  return false;
#endif
}

// Whether the renderer draws through OpenGL on a software rasterizer, as on a display without a
// graphics driver (a virtual one): that rasterizer holds about a hundred megabytes and draws no
// faster than SDL's own software renderer.
bool OnSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // Comparing six characters also accepts names that go on after "opengl", such as "opengles2".
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  // Without a name there is nothing to judge by, and the renderer is kept.
  if (!name) return false;
  const std::string_view text(reinterpret_cast<const char*>(name));
  for (const char* rasterizer : {"llvmpipe", "softpipe", "Software Rasterizer"})
    if (text.find(rasterizer) != std::string_view::npos) return true;
  return false;
}

}  // namespace

DesktopHost::DesktopHost(const DesktopOptions& options)
    : options_(options), sprites_(options.dataDir.empty() ? SpriteRegistry() : SpriteRegistry(options.dataDir / "sprites")) {}

// When Start fails, the host goes out of scope here and its destructor undoes the steps that did
// succeed, so Start needs no cleanup of its own.
std::unique_ptr<DesktopHost> DesktopHost::Create(const DesktopOptions& options, std::string& error) {
  std::unique_ptr<DesktopHost> host(new DesktopHost(options));
  if (!host->Start(error)) return nullptr;
  return host;
}

bool DesktopHost::Start(std::string& error) {
  if (options_.offscreen) {
    // SDL reads these hints while it starts and creates the window and renderer, so they come
    // before SDL_Init. Override priority makes them win over environment variables of the same
    // names.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    // The window's pixels stay in memory; no GL emulation under them.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  }
  if (!options_.offscreen && NoDisplayServer()) {
    error = kNoDisplay;
    return false;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  // Set as soon as SDL_Init succeeds, so that a failure in any later step still reaches SDL_Quit
  // in the destructor.
  sdlStarted_ = true;
  // SDL may still have settled on a driver that shows nothing, for instance through
  // SDL_VIDEODRIVER=dummy; a host meant for a real window refuses it.
  if (!options_.offscreen && IsHeadlessDriver(SDL_GetCurrentVideoDriver())) {
    error = kNoDisplay;
    return false;
  }
  if (TTF_Init() != 0) {
    error = std::string("cannot start the font renderer: ") + TTF_GetError();
    return false;
  }
  IMG_Init(IMG_INIT_PNG);

  const Uint32 windowFlags = options_.offscreen ? 0 : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // A lambda because the window may be opened a second time below. It assigns window_ even on
  // failure, so the destructor then finds null and not a window already destroyed.
  auto openWindow = [this, windowFlags, &error] {
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width, options_.height,
                               windowFlags);
    if (!window_) {
      error = std::string("cannot open the window: ") + SDL_GetError();
      return false;
    }
    if (!options_.offscreen)
      SDL_SetWindowMinimumSize(window_, Letterbox::kReferenceWidth / 4, Letterbox::kReferenceHeight / 4);
    return true;
  };
  if (!openWindow()) return false;
  if (!options_.offscreen) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ && OnSoftwareGl(renderer_)) {
      // A fresh window without OpenGL, its pixels handed straight to the display.
      Log::Debug("the display's OpenGL is a software rasterizer: drawing with the software renderer");
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      SDL_DestroyWindow(window_);
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      if (!openWindow()) return false;
    }
  }
  // Reached by the offscreen host, after a software OpenGL was given up, and when no accelerated
  // renderer could be made.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = std::string("cannot make a renderer: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info;
  SDL_DisplayMode mode;
  // The pacer learns the display's rate only if the renderer really waits for vsync; asking for it
  // at creation does not guarantee it.
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) &&
      SDL_GetWindowDisplayMode(window_, &mode) == 0)
    pacer_.SetVsyncRate(mode.refresh_rate);

  fonts_ = std::make_shared<FontLibrary>(FontLibrary::Locate(options_.fontDir));
  if (!fonts_->ok()) {
    error = fonts_->error();
    return false;
  }
  FontMetrics::Set(fonts_);

  IClock* clock = options_.offscreen ? static_cast<IClock*>(&manualClock_) : &systemClock_;
  if (options_.sound) {
    std::string why;
    mixer_ = MixerAudioDevice::Open(options_.dataDir.string(), &why);
    if (!mixer_) Log::Warning("no sound device (" + why + "); playing silently");
  }
  // Exactly one of mixer_ and silent_ exists from here on; audio() dereferences silent_ whenever
  // there is no mixer.
  if (!mixer_) silent_ = std::make_unique<SilentAudioDevice>(*clock);
  IAudioDevice::SetCurrent(&audio());

  console_.SetDeveloperMode(options_.developerMode);
  DevConsole::SetCurrent(&console_);
  if (!options_.bundleCacheDir.empty()) {
    bundles_ = std::make_unique<BundleCache>(options_.bundleCacheDir);
    BundleCache::SetCurrent(bundles_.get());
  }

  runtime_ = std::make_unique<Runtime>(clock);
  canvas_ = std::make_unique<CanvasRenderer>(renderer_, *fonts_, sprites_);
  overlay_ = std::make_unique<ConsoleOverlay>(console_, renderer_, *fonts_);
  SDL_StartTextInput();
  return true;
}

DesktopHost::~DesktopHost() {
  // The scene first: its components still talk to the console, the sound device and the fonts.
  runtime_.reset();
  overlay_.reset();
  canvas_.reset();
  // Cleared only if still pointing at this host's console, so that another one made current since
  // is left alone.
  if (DevConsole::Current() == &console_) DevConsole::SetCurrent(nullptr);
  if (bundles_ && BundleCache::Current() == bundles_.get()) BundleCache::SetCurrent(nullptr);
  mixer_.reset();
  silent_.reset();
  if (fonts_) FontMetrics::Set(nullptr);
  fonts_.reset();
  // The overlay and the canvas renderer were released above because their textures belong to this
  // renderer; the fonts likewise went before TTF_Quit.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) {
    IMG_Quit();
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
  }
}

std::string DesktopHost::rendererName() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "";
}

IAudioDevice& DesktopHost::audio() {
  if (mixer_) return *mixer_;
  return *silent_;
}

AudioClipPtr DesktopHost::AddSound(const std::string& key, bool music) {
  // Playing silently, a clip lasts as long as its stand-in would.
  float length = mixer_  ? mixer_->Prepare(key, music)
                 : music ? static_cast<float>(SynthSound::MusicSeconds(key))
                         : static_cast<float>(SynthSound::Effect(key).Seconds());
  return audioClips_.Add(key, length);
}

// Computed afresh at each call, so a resize needs no bookkeeping. Output is in pixels and the
// window in points: 2560 pixels across a window 1280 points wide give 2 pixels per point. A zero
// width falls back to 1.
InputMapping DesktopHost::Mapping() const {
  InputMapping m;
  SDL_GetRendererOutputSize(renderer_, &m.outputWidth, &m.outputHeight);
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  m.box = Letterbox::Fit(m.outputWidth, m.outputHeight);
  m.pixelsPerPoint = windowWidth > 0 ? static_cast<float>(m.outputWidth) / windowWidth : 1;
  return m;
}

void DesktopHost::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    quit_ = true;
    return;
  }
  // Holding F11 switches once; its repeats pass on to the input handling below.
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
    SetFullScreen(!fullScreen_);
    return;
  }
  if (event.type == SDL_WINDOWEVENT || event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)
    exposed_ = true;
  // After a reset the contents of render target textures are gone, so the kept picture must be
  // painted anew, not just copied out again.
  if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) canvas_->Invalidate();
  input_.Handle(event, Mapping(), EventSystem::For(*runtime_), overlay_.get());
}

void DesktopHost::SetFullScreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("full screen is not available: ") + SDL_GetError());
    return;
  }
  // Reached only when SDL accepted the change, so the flag stays true to the window after a
  // refusal.
  fullScreen_ = on;
  exposed_ = true;
}

void DesktopHost::RunFrame(double dt) {
  if (betweenFrames) betweenFrames();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  // The clock moves before the tick, so the scene sees the time at the end of the step.
  if (options_.offscreen) manualClock_.Advance(dt);
  runtime_->Tick(dt);
  Render();
}

void DesktopHost::RunFrames(int count) {
  // The rate is read again for each frame, since a tick may change it; a rate of 0 or less counts
  // as 1, giving steps of one second.
  for (int i = 0; i < count; ++i) RunFrame(1.0 / std::max(1, runtime_->targetFrameRate()));
}

void DesktopHost::Run() {
  while (!quit_ && !runtime_->quitting()) {
    if (betweenFrames) betweenFrames();
    double dt = pacer_.BeginFrame(systemClock_.Seconds(), runtime_->targetFrameRate());
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    runtime_->Tick(dt);
    bool hidden = (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    bool presented = false;
    if (!hidden) {
      // Prepare runs before the other reasons to draw are looked at, so the list is built for this
      // frame even when the window was merely exposed.
      bool changed = canvas_->Prepare(*runtime_);
      if (changed || exposed_ || overlay_->visible()) {
        Render();
        exposed_ = false;
        presented = true;
        ++framesDrawn_;
      } else {
        ++framesSkipped_;
      }
    }
    // Hidden frames reset the count, so a restored window has to show 30 unchanged frames again
    // before it rests.
    unchangedFrames_ = presented || hidden ? 0 : unchangedFrames_ + 1;
    const bool resting = unchangedFrames_ >= kFramesBeforeResting;
    double wait = hidden    ? kHiddenFramePeriod
                  : resting ? kRestingFramePeriod
                            : pacer_.WaitBeforeNextFrame(systemClock_.Seconds(), presented);
    // With a null event SDL leaves what arrived in the queue, where the next pass polls it.
    // Milliseconds are cut to whole ones: 0.1 s waits 100 ms, and anything under 1 ms does not
    // wait.
    if (wait > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000));
  }
  runtime_->Quit();
}

// Draws without presenting or ageing the caches, which lets Capture use it between frames.
void DesktopHost::Draw() {
  InputMapping m = Mapping();
  canvas_->Draw(*runtime_, m.box);
  overlay_->Draw(m.box);
}

void DesktopHost::Render() {
  Draw();
  SDL_RenderPresent(renderer_);
  canvas_->EndFrame();
  overlay_->EndFrame();
}

// Reads the pixels right after drawing and before any present, since the back buffer's contents
// are not defined once presented.
SurfacePtr DesktopHost::Capture() {
  Draw();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return nullptr;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0)
    return nullptr;
  return surface;
}

bool DesktopHost::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
  SurfacePtr surface = Capture();
  if (!surface) {
    error = std::string("cannot read the screen: ") + SDL_GetError();
    return false;
  }
  if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
    error = "cannot write " + file.string() + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace korvath
