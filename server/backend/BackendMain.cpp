#include "server/backend/BackendMain.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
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

// Control characters of stored texts are shown as "?", so a listing cannot drive the terminal.
std::string Printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return text;
}

Backend::Options BackendOptions(const ServerOptions& options, int workers) {
  Backend::Options backend;
  backend.db = options.db;
  backend.workers = workers;
  if (const char* key = std::getenv("KORVATH_ANALYTICS_KEY")) backend.analyticsKey = key;
  return backend;
}

}  // namespace

std::unique_ptr<Backend> StartBackend(const ServerOptions& options) {
  return std::make_unique<Backend>(BackendOptions(options, 8), LoadEconomy());
}

int RunAccountCreate(const ServerOptions& options) {
  const bool admin = !options.adminCreate.empty();
  const std::string& name = admin ? options.adminCreate : options.operatorCreate;
  const char* role = admin ? "admin" : "operator";
  std::string password;
  if (!std::getline(std::cin, password)) {
    std::fprintf(stderr, "korvath-server: --%s-create reads the password from the first line of the standard input\n",
                 role);
    return 2;
  }
  if (!password.empty() && password.back() == '\r') password.pop_back();
  try {
    Backend backend(BackendOptions(options, 1), LoadEconomy());
    std::string error = backend.CreateAccount(name, password, role);
    if (!error.empty()) {
      std::fprintf(stderr, "korvath-server: cannot make %s %s: %s\n", role, name.c_str(), error.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvath-server: %s\n", e.what());
    return 1;
  }
  std::printf("%s account %s made\n", role, name.c_str());
  return 0;
}

int RunListEvents(const ServerOptions& options) {
  try {
    Backend backend(BackendOptions(options, 1), LoadEconomy());
    for (const AnalyticsEvent& event : backend.RecentAnalytics(options.events)) {
      std::time_t time = static_cast<std::time_t>(event.received);
      std::tm utc{};
      gmtime_r(&time, &utc);
      char received[32];
      std::strftime(received, sizeof received, "%Y-%m-%dT%H:%M:%SZ", &utc);
      std::printf("%s\t%s\t%s\t%s\t%lld\t%s\n", received, event.kind.c_str(), Printable(event.userID).c_str(),
                  Printable(event.eventType).c_str(), static_cast<long long>(event.sessionID),
                  Printable(event.properties).c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvath-server: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace korvath::server
