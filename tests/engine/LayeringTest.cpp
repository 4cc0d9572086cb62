#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

// The match core calls the layers above it only through the interfaces of its match context: no
// file of it may include one of theirs.
TEST(LayeringTest, TheMatchCoreIncludesNoFolderAboveIt) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(KORVATH_SOURCE_DATA_DIR).parent_path();
  const std::regex upward(R"(^\s*#\s*include\s*"(shell|metagame|scripted|services|opponents|scene|app)/)");
  int files = 0;
  for (const char* folder : {"engine", "cards", "abilities", "presentation"}) {
    ASSERT_TRUE(fs::is_directory(root / folder)) << root / folder;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file()) continue;
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number)
        EXPECT_FALSE(std::regex_search(line, upward)) << entry.path().string() << ":" << number << ": " << line;
    }
  }
  EXPECT_GT(files, 0);
}
