// The window on a display without a graphics driver, a virtual display (Xvfb) of its own: the
// display's OpenGL is a software rasterizer, which holds about a hundred megabytes, so the window
// draws with SDL's software renderer instead.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/desktop/DesktopHost.h"

namespace korvath {
namespace {

// An Xvfb process of its own, on a display number no other server holds; its name (":N") is empty
// when none started.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    const int first = 150 + static_cast<int>(getpid() % 50);
    for (int display = first; display < first + 20 && name_.empty(); ++display)
      if (Start(display)) name_ = ":" + std::to_string(display);
  }
  ~VirtualDisplay() { Stop(); }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  const std::string& name() const { return name_; }

 private:
  // Whether a server of its own takes connections on the display; a server that stops at once
  // found the number taken (or there is no Xvfb here).
  bool Start(int display) {
    pid_ = fork();
    if (pid_ == 0) {
      int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      const std::string name = ":" + std::to_string(display);
      execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid_ < 0) return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
      if (!Running()) return false;
      if (Accepts(display)) {
        usleep(200 * 1000);  // still its own once the display answers
        if (Running()) return true;
        return false;
      }
      usleep(50 * 1000);
    }
    Stop();
    return false;
  }
  bool Running() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) == 0) return pid_ > 0;
    pid_ = -1;
    return false;
  }
  void Stop() {
    if (!Running()) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  static bool Accepts(int display) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%d", display);
    int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool accepted = connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(socket);
    return accepted;
  }

  pid_t pid_ = -1;
  std::string name_;
};

TEST(VirtualDisplayTest, TheWindowOnAVirtualDisplayDrawsWithTheSoftwareRenderer) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the display's own libraries (D-Bus, Mesa's GL) keep allocations the leak checker reports";
#endif
  VirtualDisplay display;
  if (display.name().empty()) GTEST_SKIP() << "no Xvfb here (scripts/setup installs it)";
  setenv("DISPLAY", display.name().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  DesktopOptions options;  // a real window on the display
  options.sound = false;
  std::string error;
  std::unique_ptr<DesktopHost> host = DesktopHost::Create(options, error);
  ASSERT_TRUE(host) << error << " on " << display.name();
  EXPECT_FALSE(host->offscreen());
  EXPECT_EQ(host->rendererName(), "software");
  host->RunFrames(3);
  SurfacePtr picture = host->Capture();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->w, options.width);
}

}  // namespace
}  // namespace korvath
