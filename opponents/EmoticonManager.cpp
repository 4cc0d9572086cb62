/*
 * Runs emotes for a match: it fills the panel the local portrait opens, sends the chosen text
 * through a network player, and shows received text as a bubble on the sender.
 * InitializeEmoticonManager must set emotesEnabled before SetupPlayerImageListener reads it to
 * wire the portrait and rebuild the buttons. Text from another device enters at ReceiveEmote,
 * passes CleanEmote and reaches HandleEmoteRPC, where emotesMuted can stop it before EmitEmote
 * draws it. In the disguised game that same step may schedule a delayed answer, which leaves
 * through the remote player's network player.
 */
#include "opponents/EmoticonManager.h"

#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "engine/GameRandom.h"
#include "engine/NetworkPlayer.h"
#include "opponents/AIPlayer.h"
#include "opponents/EmoteUI.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "services/MetricsManager.h"
#include "services/WordFilter.h"
#include "shell/MainMenuManager.h"

namespace korvath {

namespace {

constexpr Vec2 kBubbleOffset{-366, 0};
const Color kMuteColor{41 / 255.0f, 81 / 255.0f, 135 / 255.0f, 1};

}  // namespace

EmoticonManager::EmoticonManager() {
  instance = this;
  MatchEmotes::instance = this;
  aiEmoteProfile.SetNormalProfile();
}

EmoticonManager::~EmoticonManager() {
  // Each slot is cleared only while it still points here, so a manager destroyed after its
  // successor was built leaves the successor registered.
  if (instance == this) instance = nullptr;
  if (MatchEmotes::instance == this) MatchEmotes::instance = nullptr;
}

void EmoticonManager::Awake() {
  if (emotePanel) emotePanel->SetActive(false);
  emotesEnabled = emotesMuted = false;
}

std::optional<std::string> EmoticonManager::CleanEmote(const std::string& emote) {
  static const AIEmoteProfile phrases;
  if (phrases.IsPhrase(emote)) return emote;
  // A message is counted in characters, as the shop counts it when the player writes it; the
  // bubble shows it as typed (no markup, no icons), without control characters.
  std::string clean;
  // The loop has no step of its own: Decode moves i past the character it reads. Control
  // characters count towards the limit although they are dropped below, so 120 characters pass and
  // the 121st refuses the whole message, as does U+FFFD.
  int characters = 0;
  for (size_t i = 0; i < emote.size();) {
    uint32_t c = Utf8::Decode(emote, i);
    if (c == 0xFFFD || ++characters > static_cast<int>(MAX_CUSTOM_EMOTE_CHARS)) return std::nullopt;
    // Drops 0x00 to 0x1F and 0x7F to 0x9F, while 0xA0 and above stay.
    if (c >= 0x20 && (c < 0x7F || c > 0x9F)) Utf8::Append(clean, c);
  }
  if (WordFilter* filter = WordFilter::instance) clean = filter->FilterText(clean, false);
  // Checked after the filter, so a message left empty or with nothing but spaces is refused too.
  if (clean.find_first_not_of(' ') == std::string::npos) return std::nullopt;
  return clean;
}

// True means the text was acceptable, not that a bubble appeared: HandleEmoteRPC still drops it
// while muted or without a sender.
bool EmoticonManager::ReceiveEmote(const std::string& emote, Player* sender) {
  std::optional<std::string> clean = CleanEmote(emote);
  if (!clean) return false;
  HandleEmoteRPC(*clean, sender);
  return true;
}

void EmoticonManager::InitializeEmoticonManager() {
  emotesEnabled = GameEngine::isPerceivedNetworkedGame();
  emotesMuted = false;
  aiEmoteProfile.SetNormalProfile();
  SetupPlayerImageListener();
}

std::vector<std::string> EmoticonManager::PanelEntries() const {
  std::vector<std::string> entries{AIEmoteProfile::EMOTE_MUTE};
  entries.insert(entries.end(), aiEmoteProfile.emotes.begin(), aiEmoteProfile.emotes.end());
  MainMenuManager* menu = MainMenuManager::instance;
  if (menu && menu->user.customEmotes)
    entries.insert(entries.end(), menu->user.customEmotes->begin(), menu->user.customEmotes->end());
  std::erase(entries, std::string());
  return entries;
}

void EmoticonManager::SetupPlayerImageListener() {
  GameEngine* engine = GameEngine::instance;
  Player* local = engine ? engine->GetLocalPlayer() : nullptr;
  Image* portrait = local ? local->rivalFaceImage.Get() : nullptr;
  if (portrait) {
    Button* button = portrait->GetComponent<Button>();
    if (!button) button = portrait->gameObject().GetComponentInChildren<Button>(true);
    // A button found while emotes are enabled keeps its listeners: adding a second toggle at the
    // next match start would open and close the panel on one click.
    if (!button && emotesEnabled) {
      button = portrait->gameObject().AddComponent<Button>();
      button->onClick.AddListener([this] { ToggleEmotePanel(); });
    } else if (button && !emotesEnabled) {
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener([this] { ToggleEmotePanel(); });
    }
  }
  if (!emotesEnabled || !emotePanel) return;
  // Only children holding a label are removed, so entries from the last match do not double up and
  // the panel's other children stay.
  std::vector<SceneObject*> children = emotePanel->Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if ((*it)->GetComponentInChildren<Text>(true)) runtime().Destroy(*it);
  if (emoteButtonTemplate.empty()) return;
  for (const std::string& entry : PanelEntries()) {
    SceneObject* made = runtime().Instantiate(emoteButtonTemplate, emotePanel.Get());
    Text* label = made->GetComponentInChildren<Text>(true);
    if (label) {
      label->text = entry;
      if (entry == AIEmoteProfile::EMOTE_MUTE) label->color = kMuteColor;
    }
    // The click captures entry, not the label, so the mute button still sends EMOTE_MUTE after its
    // label has changed to EMOTE_UNMUTE.
    if (Button* button = made->GetComponentInChildren<Button>(true))
      button->onClick.AddListener([this, entry] { HandleEmoteButton(entry); });
  }
}

void EmoticonManager::ToggleEmotePanel() {
  if (!emotePanel) return;
  if (!emotesEnabled || emotePanel->activeSelf()) {
    emotePanel->SetActive(false);
    return;
  }
  emotePanel->SetActive(true);
  for (Button* button : emotePanel->GetComponentsInChildren<Button>(true)) {
    Text* label = button->gameObject().GetComponentInChildren<Text>(true);
    if (!label) continue;
    // Switched on first because the mute button must stay usable while muted; the last branch then
    // turns the other entries off until emotes are unmuted.
    button->SetInteractable(true);
    if (label->text == AIEmoteProfile::EMOTE_MUTE && emotesMuted) label->text = AIEmoteProfile::EMOTE_UNMUTE;
    else if (label->text == AIEmoteProfile::EMOTE_UNMUTE && !emotesMuted) label->text = AIEmoteProfile::EMOTE_MUTE;
    else if (label->text != AIEmoteProfile::EMOTE_MUTE && label->text != AIEmoteProfile::EMOTE_UNMUTE)
      button->SetInteractable(!emotesMuted);
  }
}

void EmoticonManager::HandleEmoteButton(const std::string& emote) {
  if (emote == AIEmoteProfile::EMOTE_MUTE) {
    emotesMuted = !emotesMuted;
  } else {
    GameEngine* engine = GameEngine::instance;
    Player* local = engine ? engine->GetLocalPlayer() : nullptr;
    if (NetworkPlayer* network = local ? local->GetNetworkPlayer() : nullptr) network->EmitEmote(emote);
  }
  if (emotePanel) emotePanel->SetActive(false);
}

void EmoticonManager::HandleEmoteRPC(const std::string& emote, Player* sender) {
  // Muting drops everything that follows: the bubble, the metrics and the computer's answer.
  if (emotesMuted || !sender) return;
  EmitEmote(emote, sender);
  // The computer's own emotes are excluded, or each answer could set off another. An answer to a
  // human goes out 2 to 5 seconds later.
  MainMenuManager* menu = MainMenuManager::instance;
  if (menu && menu->isFakeMPGame && !sender->GetComponent<AIPlayer>())
    EmitAIEmoteIfNecessary(AIEmoteProfile::RESPONSE, emote, 2, 5);
}

void EmoticonManager::EmitEmote(const std::string& emote, Player* sender) {
  if (!sender) return;
  GameEngine* engine = GameEngine::instance;
  bool campaign = engine && engine->campaignLevel;
  if (!campaign)
    MetricsManager::Game(sender->userID(),
                         sender->GetComponent<AIPlayer>() ? MetricsManager::GAME_EVENT_AIEmote
                                                          : MetricsManager::GAME_EVENT_PlayerEmote,
                         0, nullptr, nullptr, emote);
  if (emoteTemplate.empty()) return;
  SceneObject* bubble = runtime().Instantiate(emoteTemplate, &sender->gameObject());
  bubble->SetLocalPosition(kBubbleOffset);
  if (EmoteUI* ui = bubble->GetComponent<EmoteUI>())
    ui->Show(emote, sender->rivalID, campaign ? CAMPAIGN_EMOTE_SECONDS : EMOTE_SECONDS);
}

void EmoticonManager::ComputerReacts(AIEmoteProfile::EMOTE_EVENT_TYPE eventType, float minResponseDelayOverride,
                                     float maxResponseDelayOverride) {
  MainMenuManager* menu = MainMenuManager::instance;
  if (menu && menu->isFakeMPGame)
    EmitAIEmoteIfNecessary(eventType, "", minResponseDelayOverride, maxResponseDelayOverride);
}

void EmoticonManager::EmitAIEmoteIfNecessary(AIEmoteProfile::EMOTE_EVENT_TYPE eventType,
                                             const std::string& emoteToRespondTo, float minResponseDelayOverride,
                                             float maxResponseDelayOverride) {
  float now = static_cast<float>(runtime().time().time);
  double r = GameRandom::RangeDouble(0, 1, false);  // cosmetic: never the match's generator
  std::string emote = aiEmoteProfile.GenerateEmoteIfNecessary(eventType, emoteToRespondTo, now, r);
  if (emote.empty()) return;
  // Zero stands for the default, for each bound on its own: overrides of 0 and 5 with the default
  // fields give a range of 2 to 5 seconds.
  float low = minResponseDelayOverride == 0 ? minResponseDelay : minResponseDelayOverride;
  float high = maxResponseDelayOverride == 0 ? maxResponseDelay : maxResponseDelayOverride;
  float delay = static_cast<float>(GameRandom::RangeDouble(low, high, false));
  // Menu, engine and opponent are looked up again when the delay ends, since the match may be over
  // by then; only the text is carried along.
  Invoke(delay, [emote] {
    MainMenuManager* menu = MainMenuManager::instance;
    GameEngine* engine = GameEngine::instance;
    if (!menu || !menu->gameCanvasVisible() || !engine) return;
    Player* opponent = engine->GetRemotePlayer();
    if (NetworkPlayer* network = opponent ? opponent->GetNetworkPlayer() : nullptr) network->EmitEmote(emote);
  });
}

}  // namespace korvath
