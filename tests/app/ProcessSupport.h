#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace korvath::test {

struct Result {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvath-app-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Runs a korvath executable with the arguments (already quoted where needed), after a shell
// prefix such as `env X=Y`.
inline Result RunKorvath(const std::string& args, const std::string& binary = KORVATH_BINARY,
                         const std::string& prefix = "") {
  TempDir dir;
  std::string command = prefix + " '" + binary + "' " + args + " >'" + (dir / "out").string() + "' 2>'" +
                        (dir / "err").string() + "' </dev/null";
  int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(dir / "out"), Slurp(dir / "err")};
}

}  // namespace korvath::test
