/*
 * Makes a uniquely named folder under the test temp directory and deletes it with its contents on
 * destruction.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder for one test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "korvath-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place; on failure path_ stays empty.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    // The error code keeps remove_all from throwing out of the destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path Touch(const std::string& name, const std::string& content = {}) const {
    std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }

 private:
  std::filesystem::path path_;
};
