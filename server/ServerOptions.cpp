#include "server/ServerOptions.h"

#include <charconv>

namespace korvath::server {

const char* const kServerUsage =
    "usage: korvath-server [--port N] [--listen ADDR] [--db FILE|postgresql://...] [--admin-create NAME]\n"
    "                      [--operator-create NAME] [--events N] [--max-connections N]\n"
    "                      [--max-connections-per-address N]\n"
    "  --port N       the port for rooms (WebSocket) and the backend (HTTP); 0 picks a free one\n"
    "  --listen ADDR  the address to listen on (default 127.0.0.1)\n"
    "  --db DB        the database: a SQLite file (default korvath.db) or a postgresql:// address\n"
    "  --admin-create NAME  make an admin account in the database and exit; its password is the\n"
    "                 first line of the standard input\n"
    "  --operator-create NAME  the same for an operator account (the operators' status screen)\n"
    "  --events N     list the N most recent analytics uploads, newest first, and exit\n"
    "  --max-connections N  open connections in total (default 4096; fewer when the file limit is lower)\n"
    "  --max-connections-per-address N  open connections from one client address (default 256)\n"
    "The analytics sink takes uploads carrying the key in KORVATH_ANALYTICS_KEY (none without it).\n";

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
    } else if (arg == "--admin-create" || arg == "--operator-create") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      (arg == "--admin-create" ? options.adminCreate : options.operatorCreate) = *text;
    } else if (arg == "--events") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      int count = 0;
      auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), count);
      if (ec != std::errc() || end != text->data() + text->size() || count < 1 || count > 1000) {
        error = "bad event count (1 to 1000): " + *text;
        return std::nullopt;
      }
      options.events = count;
    } else if (arg == "--max-connections" || arg == "--max-connections-per-address") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      size_t count = 0;
      auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), count);
      if (ec != std::errc() || end != text->data() + text->size() || count < 1 || count > 1000000) {
        error = "bad connection count (1 to 1000000): " + *text;
        return std::nullopt;
      }
      (arg == "--max-connections" ? options.maxConnections : options.maxConnectionsPerAddress) = count;
    } else {
      error = "unknown argument: " + arg;
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace korvath::server
