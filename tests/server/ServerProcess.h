#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace korvath::test {

// A korvath-server process on a free loopback port, stopped with SIGTERM when the test ends or
// dies.
// Without a --db argument it keeps its database in a temporary folder removed at the end. A file
// limit starts it as `ulimit -n` would.
class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> extraArgs = {}, rlim_t fileLimit = 0) {
    if (std::find(extraArgs.begin(), extraArgs.end(), "--db") == extraArgs.end()) {
      char folder[] = "/tmp/korvath-server-test-XXXXXX";
      if (!mkdtemp(folder)) throw std::runtime_error("mkdtemp failed");
      tempFolder_ = folder;
      extraArgs.push_back("--db");
      extraArgs.push_back(tempFolder_ + "/backend.db");
    }
    database_ = *(std::find(extraArgs.begin(), extraArgs.end(), "--db") + 1);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    const pid_t test = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      // A test that crashes takes its server with it: an orphan would hold the test's output open.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != test) _exit(127);
      if (fileLimit > 0) {
        rlimit limit{fileLimit, fileLimit};
        setrlimit(RLIMIT_NOFILE, &limit);
      }
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      std::vector<std::string> args = {KORVATH_SERVER_BINARY, "--port", "0"};
      args.insert(args.end(), extraArgs.begin(), extraArgs.end());
      std::vector<char*> argv;
      for (auto& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    // The first line names the port: "korvath-server listening on 127.0.0.1:PORT".
    lines_ = fdopen(out[0], "r");
    char line[256] = {};
    if (!lines_ || !std::fgets(line, sizeof line, lines_)) {
      Stop();
      throw std::runtime_error("korvath-server did not start");
    }
    std::string text(line);
    port_ = static_cast<uint16_t>(std::stoi(text.substr(text.rfind(':') + 1)));
    // Whatever else it prints goes on to the test's error output, so the pipe never fills.
    drain_ = std::thread([lines = lines_] {
      char rest[512];
      while (std::fgets(rest, sizeof rest, lines)) std::fputs(rest, stderr);
    });
  }
  ~ServerProcess() { Stop(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  uint16_t Port() const { return port_; }
  const std::string& Database() const { return database_; }  // what --db names
  pid_t Pid() const { return pid_; }

  // Sends SIGTERM and returns the exit status (-1 if it did not exit normally).
  int Stop() {
    if (pid_ <= 0) return exitCode_;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (drain_.joinable()) drain_.join();
    if (lines_) fclose(lines_);
    lines_ = nullptr;
    if (!tempFolder_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(tempFolder_, ignored);
      tempFolder_.clear();
    }
    return exitCode_;
  }

 private:
  pid_t pid_ = -1;
  FILE* lines_ = nullptr;
  std::thread drain_;
  uint16_t port_ = 0;
  int exitCode_ = -1;
  std::string tempFolder_;
  std::string database_;
};

namespace http = boost::beast::http;

// One HTTP request to the server on loopback, answered synchronously.
inline http::response<http::string_body> HttpCall(uint16_t port, http::verb verb, const std::string& target,
                                                  const std::string& body = {}, const std::string& token = {}) {
  boost::asio::io_context io;
  boost::beast::tcp_stream stream(io);
  stream.expires_after(std::chrono::seconds(10));
  stream.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
  http::request<http::string_body> request{verb, target, 11};
  request.set(http::field::host, "127.0.0.1");
  request.set(http::field::content_type, "application/json");
  if (!token.empty()) request.set(http::field::authorization, "Bearer " + token);
  request.body() = body;
  request.prepare_payload();
  http::write(stream, request);
  boost::beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(64 << 20);
  http::read(stream, buffer, parser);
  return parser.release();
}

}  // namespace korvath::test
