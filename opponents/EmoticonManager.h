#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/MatchContext.h"
#include "engine/MatchEmotes.h"
#include "opponents/AIEmoteProfile.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Player;
class SceneObject;

// Emotes in matches that look networked: the panel of phrases (and the user's own messages) that
// the local portrait opens, the relay of an emote through the sender's network player to both
// devices, the bubble beside the sender, muting, and the disguised game's computer answering.
// It is the match's MatchEmotes.
class EmoticonManager : public Component, public MatchEmotes {
 public:
  static constexpr InContext<&MatchContext::emoticonManager> instance{};
  static constexpr size_t MAX_CUSTOM_EMOTE_CHARS = 120;
  static constexpr float EMOTE_SECONDS = 1.5f;
  static constexpr float CAMPAIGN_EMOTE_SECONDS = 5.0f;

  std::string emoteTemplate;  // one bubble (EmoteUI)
  std::vector<Ref<SceneObject>> activeEmotes;
  Ref<SceneObject> emotePanel;
  std::string emoteButtonTemplate;  // a button with a text label
  std::string rivalCardTemplate;
  bool emotesEnabled = false;
  bool emotesMuted = false;
  float minResponseDelay = 2;
  float maxResponseDelay = 4;
  AIEmoteProfile aiEmoteProfile;

  EmoticonManager();
  ~EmoticonManager() override;
  void Awake() override;

  void InitializeEmoticonManager() override;  // at every match start
  void SetupPlayerImageListener();
  void ToggleEmotePanel() override;
  void HandleEmoteButton(const std::string& emote);
  void HandleEmoteRPC(const std::string& emote, Player* sender);
  void EmitEmote(const std::string& emote, Player* sender);
  void EmitAIEmoteIfNecessary(AIEmoteProfile::EMOTE_EVENT_TYPE eventType, const std::string& emoteToRespondTo,
                              float minResponseDelayOverride, float maxResponseDelayOverride);

  // The computer's reaction to a turn of the match, in the disguised game only (the computer
  // sits below): an emote for the event when its profile picks one.
  void ComputerReacts(AIEmoteProfile::EMOTE_EVENT_TYPE eventType, float minResponseDelayOverride,
                      float maxResponseDelayOverride) override;
  // A clean emote is shown for the sender; a refused one is not.
  bool ReceiveEmote(const std::string& emote, Player* sender) override;

  // What an emote from another device may be: one of the phrases, or a message of at most
  // MAX_CUSTOM_EMOTE_CHARS characters through the word filter, without control characters.
  // None: refused.
  static std::optional<std::string> CleanEmote(const std::string& emote);

 private:
  std::vector<std::string> PanelEntries() const;
};

}  // namespace korvath
