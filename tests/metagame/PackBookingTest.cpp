// The save file's booking of a pack opened offline: a rival never passes its full experience,
// every copy beyond it and every recycled card adds its science, and the booked pack says so.
#include <gtest/gtest.h>

#include "metagame/LocalStorageManager.h"
#include "metagame/MetagameManager.h"
#include "tests/metagame/ProfileScene.h"

using namespace korvath;
using namespace korvath::profiletest;

namespace {

int Gain(RarityEnum rarity) { return MetagameManager::ScienceGain(rarity); }

TEST(PackBookingTest, ExperienceBeyondTheFullRivalAndRecycledCardsBecomeScience) {
  ProfileScene scene;
  User& user = scene.user();
  scene.storage->LoadIntoUser(user);
  user.cardPacks = 1;
  user.science = 5;
  const int full = MetagameManager::maxRivalXP();
  const std::string recycled = scene.data->GetUnlockableCards().front();

  User::CardPackData pack;
  User::RivalData nairi("nairi");
  nairi.xp = full + 2;  // two copies more than nairi can hold
  nairi.addedXP = 3;
  pack.rivalDatas = {nairi};
  pack.recycledCardIDs = {recycled};
  ASSERT_TRUE(scene.storage->OpenCardPack(pack));

  const int rivalGain = Gain(scene.data->GetRarityOfRivalID("nairi"));
  EXPECT_EQ(user.GetRivalXP("nairi"), full);
  EXPECT_EQ(pack.rivalDatas[0].xp, full);
  EXPECT_EQ(pack.rivalDatas[0].addedXP, 1);
  EXPECT_EQ(pack.rivalDatas[0].excessXP, 2);
  EXPECT_EQ(user.science, 5 + 2 * rivalGain + Gain(scene.data->GetCardRarity(recycled)));
  EXPECT_EQ(pack.science, user.science);
  EXPECT_EQ(user.cardPacks, 0);
}

}  // namespace
