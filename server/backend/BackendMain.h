#pragma once

#include <memory>

#include "server/ServerOptions.h"
#include "server/backend/Backend.h"

namespace korvath::server {

// The backend of a server process, on the options' database; throws when it cannot start.
std::unique_ptr<Backend> StartBackend(const ServerOptions& options);

// --admin-create NAME: reads the password from the first line of the standard input (never from
// the command line, where other users could see it) and makes the account. Returns the exit code.
int RunAdminCreate(const ServerOptions& options);

}  // namespace korvath::server
