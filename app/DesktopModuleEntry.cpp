// The desktop module's one exported symbol: a desktop request, run with the desktop commands
// linked in.
#include <type_traits>

#include "app/Commands.h"
#include "app/DesktopCommands.h"
#include "app/DesktopModule.h"
#include "platform/files/FileStore.h"

extern "C" __attribute__((visibility("default"))) int korvath_desktop_run(const korvath::DesktopRequest* request,
                                                                          const korvath::Settings* settings) {
  using namespace korvath;
  static_assert(std::is_same_v<decltype(&korvath_desktop_run), DesktopModule::Entry>);
  FileStore::SetPersistentFolder(settings->saveDir);  // the module's own copy of the save folder
  return DesktopCommands::Run(*request, *settings);
}
