#include "server/ServerOptions.h"

#include <charconv>

namespace korvath::server {

const char* const kServerUsage =
    "usage: korvath-server [--port N] [--listen ADDR] [--db FILE|postgresql://...] [--admin-create NAME]\n"
    "  --port N       the port for rooms (WebSocket) and the backend (HTTP); 0 picks a free one\n"
    "  --listen ADDR  the address to listen on (default 127.0.0.1)\n"
    "  --db DB        the database: a SQLite file (default korvath.db) or a postgresql:// address\n"
    "  --admin-create NAME  make an admin account in the database and exit; its password is the\n"
    "                 first line of the standard input\n";

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error) {
  ServerOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (arg == "--port") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      unsigned port = 0;
      auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), port);
      if (ec != std::errc() || end != text->data() + text->size() || port > 65535) {
        error = "bad port: " + *text;
        return std::nullopt;
      }
      options.port = static_cast<uint16_t>(port);
    } else if (arg == "--listen") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      options.listen = *text;
    } else if (arg == "--db") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      options.db = *text;
    } else if (arg == "--admin-create") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      options.adminCreate = *text;
    } else {
      error = "unknown argument: " + arg;
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace korvath::server
