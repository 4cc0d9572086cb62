#include "app/DesktopModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "app/Commands.h"

namespace korvath {

int DesktopModule::Run(const DesktopRequest& request, const Settings& settings) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path path = exe.parent_path() / KORVATH_DESKTOP_MODULE;
  auto fail = [&path](const std::string& why) {
    return CommandError("the desktop module " + path.string() + " cannot be loaded: " + why);
  };
  if (ec || !exe.is_absolute()) return fail("the executable's folder is unknown");
  // Beside the executable in a build tree, in ../lib/korvath in an installed prefix.
  std::filesystem::path installed = exe.parent_path().parent_path() / "lib" / "korvath" / KORVATH_DESKTOP_MODULE;
  if (!std::filesystem::exists(path, ec) && std::filesystem::exists(installed, ec)) path = installed;
  // Kept loaded until the process ends: the command it runs may leave work to its static objects.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return fail(dlerror());
  auto entry = reinterpret_cast<Entry>(dlsym(module, ENTRY));
  if (!entry) return fail(dlerror());
  return entry(&request, &settings);
}

}  // namespace korvath
