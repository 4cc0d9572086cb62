/*
 * Runs the server as a process of its own and checks it from outside: by its answers over loopback
 * HTTP, its exit code and its printed text. The first two tests each own a ServerProcess and take
 * the port from it for their requests. The last one runs the binary directly with bad arguments,
 * so it needs no port.
 */
#include <gtest/gtest.h>

#include "tests/app/ProcessSupport.h"
#include "tests/server/ServerProcess.h"

namespace korvath::test {
namespace {

TEST(ServerProcessTest, AnswersOnAFreeLoopbackPortAndStopsOnSigterm) {
  ServerProcess server;
  ASSERT_NE(server.Port(), 0);
  auto health = HttpCall(server.Port(), http::verb::get, "/health");
  EXPECT_EQ(health.result(), http::status::ok);
  EXPECT_EQ(health.body(), "ok\n");
  EXPECT_EQ(HttpCall(server.Port(), http::verb::get, "/nothing").result(), http::status::not_found);
  EXPECT_EQ(server.Stop(), 0);
}

TEST(ServerProcessTest, RefusesAnOversizedBody) {
  ServerProcess server;
  // Declared too large: refused from the header alone, before the body is sent.
  boost::asio::io_context io;
  boost::beast::tcp_stream stream(io);
  stream.expires_after(std::chrono::seconds(10));
  stream.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), server.Port()));
  // The head declares 2097152 bytes (2 MiB) but none follow, so a server that waited for the body
  // would send nothing for the read below.
  std::string head = "POST /health HTTP/1.1\r\nHost: x\r\nContent-Length: 2097152\r\n\r\n";
  boost::asio::write(stream.socket(), boost::asio::buffer(head));
  boost::beast::flat_buffer buffer;
  http::response<http::string_body> answer;
  http::read(stream, buffer, answer);
  EXPECT_EQ(answer.result(), http::status::payload_too_large);
}

TEST(ServerProcessTest, BadArgumentsPrintUsage) {
  // A missing value, a port above 65535, a port that is no number and an unknown option must all
  // end with exit code 2.
  for (const char* args : {"--port", "--port 70000", "--port x", "--bogus"}) {
    Result result = RunKorvath(args, KORVATH_SERVER_BINARY);
    EXPECT_EQ(result.exitCode, 2) << args;
    EXPECT_NE(result.err.find("usage: korvath-server"), std::string::npos) << args;
  }
}

}  // namespace
}  // namespace korvath::test
