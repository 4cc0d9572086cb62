/*
 * Builds a Backend from the server's options and the economy tables, for two uses. StartBackend
 * gives the caller one with 8 workers to keep; RunAdminCreate holds one with a single worker just
 * long enough to make an account. A failed table load becomes an exception, which StartBackend
 * lets through and RunAdminCreate turns into exit code 1.
 */
#include "server/backend/BackendMain.h"

#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

namespace korvath::server {

namespace {

Economy LoadEconomy() {
  std::string error;
  auto economy = Economy::Load(error);
  if (!economy) throw std::runtime_error(error);
  return std::move(*economy);
}

Backend::Options BackendOptions(const ServerOptions& options, int workers) {
  Backend::Options backend;
  backend.db = options.db;
  backend.workers = workers;
  return backend;
}

}  // namespace

std::unique_ptr<Backend> StartBackend(const ServerOptions& options) {
  return std::make_unique<Backend>(BackendOptions(options, 8), LoadEconomy());
}

int RunAdminCreate(const ServerOptions& options) {
  std::string password;
  if (!std::getline(std::cin, password)) {
    std::fputs("korvath-server: --admin-create reads the password from the first line of the standard input\n", stderr);
    return 2;
  }
  // Input with CR LF line ends leaves the CR after getline; kept, it would become part of the
  // password.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  try {
    Backend backend(BackendOptions(options, 1), LoadEconomy());
    std::string error = backend.CreateAdmin(options.adminCreate, password);
    if (!error.empty()) {
      std::fprintf(stderr, "korvath-server: cannot make admin %s: %s\n", options.adminCreate.c_str(), error.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvath-server: %s\n", e.what());
    return 1;
  }
  std::printf("admin account %s made\n", options.adminCreate.c_str());
  return 0;
}

}  // namespace korvath::server
