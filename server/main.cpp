#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "server/Server.h"
#include "server/backend/BackendMain.h"
#include "server/rooms/RoomServer.h"

// korvath-server: rooms, the backend and the analytics sink on one port.
int main(int argc, char** argv) {
  using namespace korvath::server;
  std::signal(SIGPIPE, SIG_IGN);  // a peer gone mid-write is an error code, not the end
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kServerUsage, stdout);
    return 0;
  }
  std::string error;
  auto options = ParseServerOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "korvath-server: %s\n%s", error.c_str(), kServerUsage);
    return 2;
  }
  if (!options->adminCreate.empty() || !options->operatorCreate.empty()) return RunAccountCreate(*options);
  if (options->events > 0) return RunListEvents(*options);
  ServerRoutes routes;
  std::unique_ptr<Backend> backend;
  routes.http = [&backend](HttpRequest request, const boost::asio::ip::address& client, HttpReply reply) {
    namespace http = boost::beast::http;
    if (backend->Handle(request, client, reply)) return;  // the backend under /backend/
    if (request.method() == http::verb::get && request.target() == "/health")
      reply(MakeResponse(request, http::status::ok, "ok\n"));
    else
      reply(MakeResponse(request, http::status::not_found, "not found\n"));
  };
  std::unique_ptr<RoomServer> rooms;  // books online matches through the backend
  routes.webSocket = [&rooms](boost::asio::ip::tcp::socket socket, HttpRequest request, ConnectionTicket ticket) {
    rooms->Accept(std::move(socket), std::move(request), std::move(ticket));
  };
  try {
    backend = StartBackend(*options);
    rooms = std::make_unique<RoomServer>(*backend);
    Server server(*options, std::move(routes));
    // Tests read this line to learn the port when they asked for a free one.
    std::printf("korvath-server listening on %s:%u\n", options->listen.c_str(), server.Port());
    std::printf("at most %zu connections, %zu from one address\n", server.MaxConnections(),
                options->maxConnectionsPerAddress);
    std::fflush(stdout);
    int code = server.Run();
    backend.reset();  // its workers finish their answers while the server's I/O still exists
    return code;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvath-server: %s\n", e.what());
    return 1;
  }
}
