#pragma once

#include <pwd.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace korvath::test {

// A throwaway PostgreSQL cluster in a temporary folder on a free loopback port, with trust
// authentication; stopped and removed when the last user lets go. initdb and pg_ctl refuse to run
// as root, so as root they run as the postgres user on a folder that user owns.
class PostgresCluster {
 public:
  // The installed server programs' folder; none when PostgreSQL is not installed.
  static std::optional<std::filesystem::path> BinFolder() {
    std::error_code ec;
    std::filesystem::path root = "/usr/lib/postgresql";
    if (!std::filesystem::is_directory(root, ec)) return std::nullopt;
    std::optional<std::filesystem::path> best;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec))
      if (std::filesystem::exists(entry.path() / "bin" / "pg_ctl") && (!best || entry.path() > best->parent_path()))
        best = entry.path() / "bin";
    return best;
  }

  // The shared cluster of this test run, started on first use; nullptr when PostgreSQL is missing.
  static PostgresCluster* Shared() {
    static std::unique_ptr<PostgresCluster> cluster = [] {
      auto bin = BinFolder();
      return bin ? std::unique_ptr<PostgresCluster>(new PostgresCluster(*bin)) : nullptr;
    }();
    return cluster.get();
  }

  ~PostgresCluster() {
    if (started_) Run(Bin("pg_ctl") + " -D " + data_ + " -m fast -w stop >/dev/null 2>&1");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  bool ok() const { return started_; }
  // Stops the cluster and starts it again, as a database restart does: open connections are lost.
  bool Restart() { return Run(Bin("pg_ctl") + " -D " + data_ + " -m fast -w restart >/dev/null 2>&1") == 0; }
  int port() const { return port_; }
  // A new empty database on the cluster, as a postgresql:// address.
  std::string NewDatabase() {
    std::string name = "korvath_test_" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
    Run(Bin("createdb") + " -h 127.0.0.1 -p " + std::to_string(port_) + " -U postgres " + name);
    return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + name;
  }

 private:
  explicit PostgresCluster(std::filesystem::path bin) : bin_(std::move(bin)) {
    char folder[] = "/tmp/korvath-pg-XXXXXX";
    if (!mkdtemp(folder)) return;
    folder_ = folder;
    data_ = folder_ + "/data";
    asPostgres_ = geteuid() == 0;
    if (asPostgres_) {
      passwd* user = getpwnam("postgres");
      if (!user || chown(folder, user->pw_uid, user->pw_gid) != 0) return;
    }
    port_ = FreePort();
    if (Run(Bin("initdb") + " -D " + data_ + " -A trust -U postgres >/dev/null 2>&1") != 0) return;
    std::string options = "-c listen_addresses=127.0.0.1 -c port=" + std::to_string(port_) + " -k " + folder_ +
                          " -c fsync=off -c max_connections=300";
    started_ = Run(Bin("pg_ctl") + " -D " + data_ + " -l " + folder_ + "/log -o '" + options + "' -w start >/dev/null") == 0;
  }

  std::string Bin(const char* program) const {
    std::string path = (bin_ / program).string();
    return asPostgres_ ? "runuser -u postgres -- " + path : path;
  }
  static int Run(const std::string& command) { return std::system(command.c_str()); }

  static int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
  }

  std::filesystem::path bin_;
  std::string folder_, data_;
  bool asPostgres_ = false;
  bool started_ = false;
  int port_ = 0;
  int databases_ = 0;
};

}  // namespace korvath::test
