// Emotes in the window's matches that look networked, on a korvath-server of the test's own: the
// disguised game against the computer, and an online match against a second device. The player
// opens the panel from the emote button and presses a phrase; the bubbles come up beside the
// sender on both devices, and the computer answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "app/WindowMatch.h"
#include "cards/Player.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/MatchContext.h"
#include "opponents/AIPlayer.h"
#include "opponents/EmoteUI.h"
#include "opponents/EmoticonManager.h"
#include "platform/host/HeadlessHost.h"
#include "platform/sprites/SpriteRegistry.h"
#include "platform/ui/EventSystem.h"
#include "scene/LocalMatch.h"
#include "scene/MenuScene.h"

namespace korvath {
namespace {

// The texts of the bubbles beside a player now.
std::vector<std::string> Bubbles(const Player& player) {
  std::vector<std::string> texts;
  for (const EmoteUI* bubble : player.gameObject().GetComponentsInChildren<EmoteUI>())
    if (bubble->gameObject().parent() == &player.gameObject()) texts.push_back(bubble->text->text);
  return texts;
}

bool Shows(const Player& player, const std::string& text) {
  std::vector<std::string> shown = Bubbles(player);
  return std::find(shown.begin(), shown.end(), text) != shown.end();
}

// The panel's button with the label.
Button* PanelButton(const std::string& label) {
  SceneObject* panel = EmoticonManager::instance ? EmoticonManager::instance->emotePanel.Get() : nullptr;
  if (!panel) return nullptr;
  for (Button* button : panel->GetComponentsInChildren<Button>(true))
    if (Text* text = button->gameObject().GetComponentInChildren<Text>(true); text && text->text == label) return button;
  return nullptr;
}

class EmoteWindowTest : public test::ShellTest {
 protected:
  void SetUp() override {
    Prepare();
    OpenOnServer();
    pictures = "emote-pictures";
    Register("grace@example.com", "grace", "hopper12");
    DismissPopUps();
  }

  GameEngine& engine() { return shell->match()->match().engine(); }
  Player& me() { return *engine().GetLocalPlayer(); }
  Player& them() { return *engine().GetRemotePlayer(); }
  bool Drafting() {
    return shell->match() && engine().state == StateEnum::STATE_PLACING && !engine().inputBlocked() &&
           engine().turnsTaken == 0 && me().currentDrawPool && !me().currentDrawPool->GetCards().empty();
  }
  // Frames until the moment, with the other device's frames between them.
  bool Until(const std::function<bool()>& moment, int frames = 1500) {
    for (int i = 0; i < frames && !moment(); ++i) {
      Frames(1);
      if (peerHost) peerHost->RunFrame();
      SDL_Delay(2);
    }
    return moment();
  }
  // The emote button, then the phrase in the panel, as the mouse presses them.
  void SendEmote(const std::string& phrase) {
    MatchContext::Scope scope(shell->match()->match().context());  // this device's, beside the other's
    Click(me().emoteButton->FindChild("Button"));
    ASSERT_TRUE(EmoticonManager::instance->emotePanel->activeSelf());
    Button* button = PanelButton(phrase);
    ASSERT_TRUE(button) << phrase;
    Click(&button->gameObject());
  }

  std::unique_ptr<HeadlessHost> peerHost;
};

TEST_F(EmoteWindowTest, TheDisguisedGameShowsTheEmotesOfBothSidesAndTheComputerAnswers) {
  Click(MenuScene::PLAY);
  Press("Online");
  Press("vs Anyone");
  Click("PlayLoadout");  // the loadout, as it stands
  ASSERT_TRUE(Until([this] { return shell->inMatch() && menu().isFakeMPGame && Drafting(); }));
  ASSERT_TRUE(them().GetComponent<AIPlayer>());
  EXPECT_TRUE(me().emoteButton->activeSelf());
  EXPECT_FALSE(them().emoteButton->activeSelf());

  // The panel: mute first, the phrases, and while muted the phrases cannot be pressed.
  Click(me().emoteButton->FindChild("Button"));
  SceneObject& panel = *EmoticonManager::instance->emotePanel;
  ASSERT_TRUE(panel.activeSelf());
  Frames(2);
  Shot("disguised-panel.png");
  ASSERT_TRUE(PanelButton("Mute") && PanelButton("Good Luck!") && PanelButton("Good Game!"));
  Click(&PanelButton("Mute")->gameObject());
  EXPECT_FALSE(panel.activeSelf());
  Click(me().emoteButton->FindChild("Button"));
  ASSERT_TRUE(PanelButton("Unmute"));
  EXPECT_FALSE(PanelButton("Thanks!")->interactable());
  Click(&PanelButton("Unmute")->gameObject());
  Click(me().emoteButton->FindChild("Button"));
  EXPECT_TRUE(PanelButton("Thanks!")->interactable());
  Click(me().emoteButton->FindChild("Button"));  // closed again
  EXPECT_FALSE(panel.activeSelf());

  // The player's emote shows beside the player; the computer answers a farewell at even odds,
  // after two to five seconds, through its own side.
  bool answered = false;
  for (int attempt = 0; attempt < 20 && !answered; ++attempt) {
    SendEmote("Good Game!");
    EXPECT_TRUE(Shows(me(), "Good Game!"));
    answered = Until([this] { return Shows(them(), "Good Game!"); }, 6 * 30);
  }
  ASSERT_TRUE(answered);
  SendEmote("Thanks!");
  EXPECT_TRUE(Shows(me(), "Thanks!"));
  Shot("disguised-both-ways.png");
  EXPECT_TRUE(Until([this] { return Bubbles(me()).empty() && Bubbles(them()).empty(); }, 3 * 30));
}

TEST_F(EmoteWindowTest, AnOnlineMatchShowsEachSidesEmotesOnBothDevices) {
  Click(MenuScene::PLAY);
  Press("Online");
  Press("vs Friend");
  Click("PlayLoadout");
  Fill({"swordfish"});
  Press("Play");
  ASSERT_TRUE(Until([this] { return shell->inMatch(); }, 300));
  Frames(30);  // the room is made on the server

  // The other device: a match scene of its own on the same server, in the same friend room, whose
  // player wrote a message of 70 Cyrillic letters (140 bytes) in the shop.
  peerHost = std::make_unique<HeadlessHost>();
  SpriteRegistry peerSprites;
  LocalMatch::Options options;
  options.kind = LocalMatchKind::Online;
  options.tables = tables->cardsAndRivals;
  options.botNamesTable = tables->botNames;
  options.server = ServerAddress::Parse("ws://127.0.0.1:" + std::to_string(server->Port()));
  options.friendPassword = "swordfish";
  options.userID = "ada";
  LocalMatch peer(peerHost->runtime(), peerSprites, options);
  std::string message;
  for (int i = 0; i < 70; ++i) message += "\u0416";
  peer.menu().user.customEmotes = std::vector<std::string>{message};
  peer.Start();
  ASSERT_TRUE(Until([&] {
    return Drafting() && peer.engine().state == StateEnum::STATE_PLACING && !peer.engine().inputBlocked();
  }));
  EXPECT_FALSE(menu().isOfflineGame || menu().isFakeMPGame);
  Player& peerMe = *peer.engine().GetLocalPlayer();
  Player& peerThem = *peer.engine().GetRemotePlayer();

  SendEmote("Good Luck!");
  ASSERT_TRUE(Until([&] { return Shows(me(), "Good Luck!") && Shows(peerThem, "Good Luck!"); }, 60));

  // The other player presses the emote button and its message, as its mouse would.
  auto press = [&](SceneObject& object) {
    MatchContext::Scope scope(peer.context());
    Vec2 at = Canvas::WorldToScreen(peerHost->runtime(), object.position());
    EventSystem& events = peer.events();
    events.PointerMove(PointerEventData::kMouse, at);
    events.PointerDown(PointerEventData::kMouse, at);
    events.PointerUp(PointerEventData::kMouse, at);
    peerHost->RunFrame();
  };
  press(*peerMe.emoteButton->FindChild("Button"));
  SceneObject* messageButton = nullptr;
  {
    MatchContext::Scope scope(peer.context());
    for (Button* button : EmoticonManager::instance->emotePanel->GetComponentsInChildren<Button>(true))
      if (button->gameObject().GetComponentInChildren<Text>(true)->text == message) messageButton = &button->gameObject();
  }
  ASSERT_TRUE(messageButton);
  press(*messageButton);
  ASSERT_TRUE(Until([&] { return Shows(them(), message) && Shows(peerMe, message); }, 60));
  EXPECT_TRUE(Shows(me(), "Good Luck!"));
  Frames(2);
  Shot("online-both-ways.png");
  }

}  // namespace
}  // namespace korvath
