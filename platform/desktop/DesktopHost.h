#pragma once

#include <SDL_events.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/AudioClipRegistry.h"
#include "platform/console/DevConsole.h"
#include "platform/files/BundleCache.h"
#include "platform/desktop/FramePacer.h"
#include "platform/desktop/PixelCanvas.h"
#include "platform/desktop/SdlInput.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/sprites/SpriteRegistry.h"

struct SDL_Window;
struct SDL_Renderer;

namespace korvath {

class CanvasRenderer;
class ConsoleOverlay;
class FontLibrary;
class IAudioDevice;
class MixerAudioDevice;
class SilentAudioDevice;

struct DesktopOptions {
  // SDL's offscreen video driver, the software renderer and a manual clock: no display needed
  // (screenshots, tests, benchmarks). Otherwise a real window on the desktop.
  bool offscreen = false;
  int width = 1280;
  int height = 720;
  std::filesystem::path dataDir;  // sprites in dataDir/sprites, sounds in dataDir/audio
  std::string fontDir;            // looked at first for the DejaVu fonts
  bool developerMode = false;     // the console runs cheats
  bool sound = true;              // false: the silent device
  std::filesystem::path bundleCacheDir;  // the versioned data bundles' cache; empty: none
};

// The game on the desktop: an SDL2 window titled "Korvath" (resizable, letterboxed to 16:9)
// showing the runtime's canvases, SDL input fed to the event system, SDL2_mixer sound, frame
// pacing at the runtime's target frame rate, the developer console overlay, screenshots, and the
// cache of versioned data bundles.
// One host at a time (SDL is process-wide).
class DesktopHost {
 public:
  // Starts SDL and everything above; none, with a one-line reason, when that cannot be done
  // (for a window: no display).
  static std::unique_ptr<DesktopHost> Create(const DesktopOptions& options, std::string& error);
  bool offscreen() const { return options_.offscreen; }
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  Runtime& runtime() { return *runtime_; }
  SpriteRegistry& sprites() { return sprites_; }
  AudioClipRegistry& audioClips() { return audioClips_; }
  DevConsole& console() { return console_; }
  BundleCache* bundleCache() { return bundles_.get(); }  // none without a cache folder
  IAudioDevice& audio();                      // the current audio device
  MixerAudioDevice* mixer() { return mixer_.get(); }  // none when playing silently
  bool hasSoundDevice() const { return mixer_ != nullptr; }
  CanvasRenderer& canvasRenderer() { return *canvas_; }
  std::string rendererName() const;  // SDL's name of the renderer drawing the window ("software", "opengl"...)
  ConsoleOverlay& consoleOverlay() { return *overlay_; }

  // Makes the clip of a sound key, with the length of its file or of its synthesised stand-in
  // (`music`: a loop rather than a blip), and registers it. The sound is ready at once.
  AudioClipPtr AddSound(const std::string& key, bool music = false);

  // The window loop: frames paced at runtime().targetFrameRate() (vsync when available) until
  // the window is closed or the runtime quits. A frame whose picture is unchanged is not drawn,
  // and while the window is minimised or hidden nothing is drawn and the scene ticks only a few
  // times a second; the waits end early when input arrives.
  void Run();
  static constexpr double kHiddenFramePeriod = 0.1;  // seconds between ticks while minimised
  // A picture unchanged for this many frames in a row is resting: the scene then ticks only
  // every kRestingFramePeriod seconds until something changes (input wakes the loop at once).
  static constexpr int kFramesBeforeResting = 30;
  static constexpr double kRestingFramePeriod = 0.1;
  // One frame: SDL's pending events, a tick of dt seconds (the offscreen host's clock moves by
  // dt), drawing and presenting.
  void RunFrame(double dt);
  void RunFrames(int count);  // at 1 / targetFrameRate seconds each
  void HandleEvent(const SDL_Event& event);
  // Runs before every frame's tick, outside it: where the game swaps one scene for another.
  std::function<void()> betweenFrames;
  // F11 toggles between the window and the whole screen (the desktop's resolution).
  void SetFullScreen(bool on);
  bool fullScreen() const { return fullScreen_; }
  // Counts of the window loop's frames: how many were drawn, how many skipped as unchanged.
  long framesDrawn() const { return framesDrawn_; }
  long framesSkipped() const { return framesSkipped_; }

  // Draws the scene now and reads the picture back (renderer size: 1280×720 offscreen).
  SurfacePtr Capture();
  bool SaveScreenshot(const std::filesystem::path& file, std::string& error);
  // Draws the canvases over the whole window, then the console overlay; presents.
  void Render();

 private:
  explicit DesktopHost(const DesktopOptions& options);
  bool Start(std::string& error);
  void Draw();
  InputMapping Mapping() const;

  DesktopOptions options_;
  bool sdlStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::shared_ptr<FontLibrary> fonts_;
  ManualClock manualClock_;
  SystemClock systemClock_;
  std::unique_ptr<MixerAudioDevice> mixer_;
  std::unique_ptr<SilentAudioDevice> silent_;  // when there is no sound device
  DevConsole console_;
  std::unique_ptr<BundleCache> bundles_;
  SpriteRegistry sprites_;
  AudioClipRegistry audioClips_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<CanvasRenderer> canvas_;
  std::unique_ptr<ConsoleOverlay> overlay_;
  SdlInput input_;
  FramePacer pacer_;
  bool quit_ = false;
  bool fullScreen_ = false;
  bool exposed_ = true;  // the window needs drawing whatever the scene shows (shown, resized, ...)
  long framesDrawn_ = 0;
  long framesSkipped_ = 0;
  int unchangedFrames_ = 0;  // frames in a row whose picture did not change
};

}  // namespace korvath
