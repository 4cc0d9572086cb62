/*
 * Fills the audio manager's clip slots and its playlist by asking a function from the caller for
 * one clip per key, so the same keys serve real and silent sound.
 */
#include "scene/MatchSounds.h"

#include "presentation/AudioManager.h"

namespace korvath {

void MatchSounds::Assign(AudioManager& audio, const std::function<AudioClipPtr(const std::string& key)>& make) {
  // Each row ties a member pointer to its key, so a further clip needs only one more row.
  const std::pair<AudioClipPtr AudioManager::*, const char*> clips[] = {
      {&AudioManager::clipDeal, "deal"},
      {&AudioManager::clipClick, "click"},
      {&AudioManager::clipSwoosh, "swoosh"},
      {&AudioManager::clipCoins, "coins"},
      {&AudioManager::clipDamageNormal, "damageNormal"},
      {&AudioManager::clipDamageBigger, "damageBigger"},
      {&AudioManager::clipDamageDeath, "damageDeath"},
      {&AudioManager::clipPoints, "points"},
      {&AudioManager::clipBuild, "build"},
      {&AudioManager::clipButton, "button"},
      {&AudioManager::clipThump2, "thump2"},
      {&AudioManager::clipTrumpetFanfare, "trumpetFanfare"},
      {&AudioManager::clipWarning, "warning"},
  };
  for (const auto& [clip, key] : clips) audio.*clip = make(key);
}

void MatchSounds::AssignMusic(AudioManager& audio, const std::function<AudioClipPtr(const std::string& key)>& make) {
  // Clearing first makes a repeated call replace the playlist instead of doubling it from three
  // tracks to six.
  audio.directlyIncludedMusic.clear();
  for (const char* key : MUSIC) audio.directlyIncludedMusic.push_back(make(key));
}

}  // namespace korvath
