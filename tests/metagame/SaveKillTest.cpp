#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "tests/metagame/ProfileScene.h"

using namespace korvath;
using namespace korvath::profiletest;

namespace {

// A child process saves the profile over and over and is killed at a random moment: whatever the
// moment, the file holds one whole save, the old one or the new one.
TEST(SaveKill, TheFileIsAlwaysWhole) {
  ProfileScene scene;
  User& user = scene.user();
  std::vector<std::string> cards;
  for (int i = 0; i < 3000; ++i) cards.push_back("card" + std::to_string(i));
  user.SetUnlockedCardsWithoutSavingLocally(cards);
  user.loaded = true;
  user.SetCoins(1);
  std::mt19937 random(20261226);
  int newSaves = 0;  // rounds in which the child got a save written
  for (int round = 0; round < 30; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) user.SetCoins(1 + i % 2);
    }
    // Each save waits for the disk: on a busy machine the rounds grow until one gets written.
    usleep(1000 + random() % 40000 + (newSaves == 0 ? round * 20000 : 0));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    std::string error;
    std::optional<LocalUserData> saved = LocalUserData::Read(scene.SaveBytes(), error);
    ASSERT_TRUE(saved) << "round " << round << ": " << error;
    EXPECT_TRUE(saved->coins == 1 || saved->coins == 2);
    if (saved->coins == 2) ++newSaves;
    EXPECT_EQ(saved->unlockedCards.size(), cards.size());
  }
  EXPECT_GT(newSaves, 0);
}

}  // namespace
