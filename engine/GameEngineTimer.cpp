// The turn timer, leaving a match, the status line and the network status dialog.
#include <algorithm>
#include <cmath>
#include <string>

#include "cards/Player.h"
#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "engine/IInputPlayer.h"
#include "engine/LogError.h"
#include "engine/MatchMetrics.h"
#include "engine/MatchProfile.h"
#include "engine/MatchShell.h"
#include "engine/MatchTutorial.h"
#include "engine/NetworkPlayer.h"
#include "engine/PauseDialog.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "presentation/AudioManager.h"
#include "presentation/Cursor.h"
#include "presentation/DialogManager.h"
#include "presentation/IconInText.h"

namespace korvath {
namespace {

constexpr Color kTimerWarningColor{1, 0, 0, 1};

// Accepts null, so callers can pass optional widgets straight from ObjectOf.
void ShowObject(SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

template <class W>
SceneObject* ObjectOf(const Ref<W>& widget) {
  return widget ? &widget->gameObject() : nullptr;
}

void SetText(const Ref<Text>& text, const std::string& value) {
  if (text) text->text = value;
}

// Lays out the icon codes of the status line.
void LayOutIcons(const Ref<Text>& text) {
  if (!text) return;
  // Has to run after each change of the text, since the icons are laid out from it.
  if (auto* icons = text->GetComponent<IconInText>())
    icons->Init(text->gameObject().GetComponentInParent<Canvas>(true), nullptr, true);
}

}  // namespace

// Both turn lengths depend on the remote player's level. They are stored here and picked up by
// StartTimer, so they must be set before the first timed turn.
void GameEngine::SetTimePerTurnByUserTier(int remotePlayerUserExperienceLevel) {
  MatchProfile* profile = MatchProfile::instance;
  if (!profile) LogError::Log("the turn times need the profile", true);
  _timePerTurn = profile->GetTimePerTurn(remotePlayerUserExperienceLevel);
  _timePerCombatTurn = profile->GetTimePerCombatTurn(remotePlayerUserExperienceLevel);
}

// ---- Turn timer ----

bool GameEngine::isTimedGame() {
  MatchMetrics* metrics = MatchMetrics::instance;
  if (!metrics) return false;
  int type = metrics->GetGameType();
  // Just these two game types run against the clock; any other type, or a missing MatchMetrics, is
  // untimed.
  return type == MatchMetrics::GAME_TYPE_MATCH_MP || type == MatchMetrics::GAME_TYPE_FAKE_MP;
}

// Shows or hides the timer widgets and, in a timed game, starts a new countdown. The old sequence
// is stopped first, so that it cannot run out during the new turn. UpdateTimer is then called
// while there is no sequence, which counts as no time elapsed and shows the full time at once. The
// state must already be set, because it selects the length.
void GameEngine::StartTimer() {
  bool timed = isTimedGame();
  ShowObject(ObjectOf(timeText), timed);
  ShowObject(ObjectOf(timeSlider), timed);
  if (!timed) return;
  StopTimer(false);
  _outOfTime = false;
  UpdateTimer();
  float seconds = static_cast<float>(state == StateEnum::STATE_COMBAT ? _timePerCombatTurn : _timePerTurn);
  _timeSequence = Tweens::NewSequence();
  _timeSequence->AppendInterval(seconds);
  // Real time: the animation speed does not touch the turn's time.
  _timeSequence->SetUpdate(true).SetTarget(this);
  _timeSequence->OnUpdate([this] { UpdateTimer(); }).OnComplete([this] { OnRanOutOfTime(); });
}

void GameEngine::UpdateTimer() {
  // With 30 seconds a turn and 21.3 elapsed, left is 30 - 21 = 9: a started second still counts as
  // remaining. The slider uses the exact share, 1 - 21300 / 30000 = 0.29, and the background is
  // red because 9 is odd and within the last ten.
  int turnSeconds = state == StateEnum::STATE_COMBAT ? _timePerCombatTurn : _timePerTurn;
  double elapsedMillis = 0;
  if (_timeSequence)
    elapsedMillis = std::floor(double{_timeSequence->ElapsedPercentage()} * _timeSequence->Duration() * 1000.0);
  int left = turnSeconds - static_cast<int>(std::floor(elapsedMillis / 1000.0));
  SetText(timeText, std::to_string(std::max(0, left)));
  if (timeSlider) timeSlider->SetValue(static_cast<float>(1.0 - elapsedMillis / (turnSeconds * 1000.0)));
  // Blinks once a second over the last ten seconds.
  if (timeSliderBackground)
    timeSliderBackground->color = left <= 10 && left % 2 != 0 ? kTimerWarningColor : Color::White();
  // The connection is checked on each update. Nothing here resumes the countdown afterwards; that
  // takes a call to UnpauseTimer.
  if (!MatchShell::Connected()) PauseTimer();
  // IsPlaying is asked after the possible pause above, so a countdown that was just paused does
  // not start the warning sound.
  if (left <= 5 && _timeSequence && _timeSequence->IsPlaying() && AudioManager::instance)
    AudioManager::instance->StartWarningEffect();
}

void GameEngine::PauseTimer() {
  if (_timeSequence) _timeSequence->Pause();
}

void GameEngine::UnpauseTimer() {
  if (_timeSequence) _timeSequence->Play();
}

// Can be called with no timer running. The sequence is killed and dropped, after which UpdateTimer
// treats the elapsed time as 0, and the text is replaced by the waiting note or cleared.
void GameEngine::StopTimer(bool waitingForOtherPlayer) {
  _outOfTime = false;
  if (_timeSequence) _timeSequence->Kill(false);
  _timeSequence.reset();
  SetText(timeText, waitingForOtherPlayer ? "Waiting for opponent" : "");
  if (AudioManager::instance) AudioManager::instance->StopWarningEffect();
}

void GameEngine::OnRanOutOfTime() {
  CheckConnectivity();
  _outOfTime = true;
  SetText(timeText, "0");
  if (timeSliderBackground) timeSliderBackground->color = kTimerWarningColor;

  // Each device times out only its own player and sends the resulting move as an input.
  Player* local = GetLocalPlayer();
  if (!local) return;
  if (state == StateEnum::STATE_COMBAT) {
    // A player who has already finished combat loses no cards to the clock.
    if (!local->DoneWithCombat()) local->SacrificeRandomCards();
  } else if (state == StateEnum::STATE_PLACING && !local->selectionReady) {
    // Two drafting turns in a row: the player has left the table. Turn 0 never counts as the
    // second, because the mark starts at -2.
    if (_lastTurnRanOutOfTime == turnsTaken - 1) {
      LeaveGame();
    } else {
      _lastTurnRanOutOfTime = turnsTaken;
      local->BuyRandomCard();
    }
  }
}

// ---- Leaving ----

void GameEngine::TogglePauseDialog() {
  if (!pauseDialog) return;
  SceneObject& dialog = pauseDialog->gameObject();
  dialog.SetActive(!dialog.activeSelf());
  // Runs on closing as well as on opening. Moving the dialog to the last sibling draws it above
  // the others under the same parent.
  if (pauseDialog->refreshSettings) pauseDialog->refreshSettings();
  dialog.SetAsLastSibling();
}

void GameEngine::LeaveGame() {
  // The check is needed because toggling a closed dialog would open it.
  if (pauseDialog && pauseDialog->gameObject().activeSelf()) TogglePauseDialog();

  // The tutorial handles its own exit: no message goes to the network and FORFEITING stays as it
  // was.
  if (MatchTutorial* tutorial = MatchTutorial::instance; tutorial && tutorial->inTutorial()) {
    tutorial->LeaveMatch(*this);
    return;
  }

  // Every later animation of this match becomes near-instant.
  AnimationManager::FORFEITING = true;
  auto* local = dynamic_cast<IInputPlayer*>(GetLocalPlayer());
  if (NetworkPlayer* networkPlayer = local ? local->GetNetworkPlayer() : nullptr)
    networkPlayer->SendData(NetworkPlayer::CreateRemoteCallData(RemoteCallType::TYPE_LEFT_GAME, Direction::NONE, 0),
                            false);
}

// ---- Status line ----

void GameEngine::SetStatusMessage(PendingAction* invoker, std::optional<std::string> message) {
  SceneObject* holder = statusText ? statusText->gameObject().parent() : nullptr;
  AlphaGroup* fade = holder ? holder->GetComponent<AlphaGroup>() : nullptr;

  if (message) {
    ShowObject(holder, true);
    if (fade) {
      fade->alpha = 0;
      Tweens::Fade(fade, 1, AnimationManager::FADE_DURATION());  // not waited for
    }
    SetText(statusText, *message);
    LayOutIcons(statusText);
    // Time grows with the number of characters, not bytes, so an accented letter counts once. At
    // 0.05 seconds each, 40 characters ask for 2 seconds, which is then raised to the minimum or
    // cut to the maximum; the maximum is applied last.
    float perCharacter = AnimationManager::STATUS_MESSAGE_DURATION() * static_cast<float>(Utf8::Length(*message));
    float duration = std::min(AnimationManager::MAX_STATUS_MESSAGE_DURATION(),
                              std::max(AnimationManager::MIN_STATUS_MESSAGE_DURATION(), perCharacter));
    AnimationManager::AddPause(duration, invoker);
    AnimationManager::AddAction([this](PendingAction* self) { SetStatusMessage(self, std::nullopt); }, invoker);
    return;
  }

  // A line that is already hidden needs no fade, and the invoker gets no extra wait.
  if (!statusText || !statusText->gameObject().activeInHierarchy()) return;
  // hide may run after the fade, when the widgets could be gone, so it holds them by Ref and tests
  // them on use.
  Ref<SceneObject> holderRef(holder);
  Ref<Text> text = statusText;
  auto hide = [holderRef, text] {
    ShowObject(holderRef.Get(), false);
    SetText(text, "");
    LayOutIcons(text);
  };
  if (!fade) {
    hide();
    return;
  }
  // Unlike the fade-in, this tween is attached to the invoker, so the chain waits for it. The text
  // is cleared on completion, not before, so that it stays readable while fading.
  TweenPtr fadeOut = Tweens::Fade(fade, 0, AnimationManager::FADE_DURATION());
  fadeOut->OnComplete(hide);
  AnimationManager::AddTween(fadeOut, invoker);
}

// ---- Network status dialog ----

void GameEngine::UpdateNetworkStatusMessage() {
  // Without a match on screen any open dialog is closed. The test also comes before
  // MatchShell::instance is used below.
  if (!MatchShell::MatchShown()) {
    SetNetworkStatusMessage(std::nullopt, std::nullopt);
    return;
  }
  const MatchShell::Reconnection reconnection = MatchShell::instance->reconnection();
  std::string seconds = std::to_string(reconnection.reconnectSecondsLeft);
  // The local player's own disconnection takes precedence when both sides are marked as
  // disconnected.
  if (reconnection.localPlayerDisconnected)
    SetNetworkStatusMessage("Disconnected", "Trying to reconnect...attempt " +
                                                std::to_string(reconnection.reconnectAttempts) + "\n\n" + seconds +
                                                " seconds until abandon");
  else if (reconnection.remotePlayerDisconnected)
    SetNetworkStatusMessage("Opponent Disconnected", "Waiting for other player...\n\nWill wait " + seconds + " seconds");
  else
    SetNetworkStatusMessage(std::nullopt, std::nullopt);
}

// A message opens the dialog or updates the open one; no message closes it. While FORFEITING is
// set, a message closes it as well. With RECONNECT off the call does nothing at all.
void GameEngine::SetNetworkStatusMessage(std::optional<std::string> title, std::optional<std::string> message) {
  if (!MatchShell::RECONNECT) return;
  if (message && !AnimationManager::FORFEITING) {
    // Reusing the open dialog lets the countdown change its text without stacking a new dialog for
    // each value.
    if (Dialog* open = _netStatusDialog.Get()) {
      SetText(open->titleText, title.value_or(""));
      SetText(open->contentText, *message);
      return;
    }
    if (!DialogManager::instance) return;
    SceneObject* spinner = runtime().Instantiate(spinnerTemplate, nullptr);
    if (Cursor* cursor = spinner->GetComponent<Cursor>()) cursor->SetActive(true);
    _netStatusDialog = DialogManager::instance->Show(title, message, std::nullopt, std::nullopt, std::nullopt,
                                                     std::nullopt, spinner, false, nullptr);
    return;
  }
  if (Dialog* open = _netStatusDialog.Get()) open->Close();
  // Forgetting the closed dialog makes the next message open a new one instead of writing into
  // this one.
  _netStatusDialog.Reset();
}

}  // namespace korvath
