#pragma once

#include <memory>

#include "engine/ITimedPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "tests/engine/EngineFixture.h"

namespace korvath {

// A side that notes the moves the turn timer makes for it.
class TimedPlayer : public Player, public ITimedPlayer {
 public:
  bool selectionReady = false;
  bool doneWithCombat = false;
  int randomBuys = 0;
  int randomSacrifices = 0;

  bool SelectionReady() const override { return selectionReady; }
  bool DoneWithCombat() const override { return doneWithCombat; }
  void BuyRandomCard() override { ++randomBuys; }
  void SacrificeRandomCards() override { ++randomSacrifices; }
};

// The engine with timed sides, the timer's widgets, the status line and the warning sound, in a
// matchmaking game (the kind of match that has a turn timer).
class TimerFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    rt.RegisterTemplate("TimedPlayer", [](SceneObject& root) { root.AddComponent<TimedPlayer>(); });
    engine->playerTemplate = "TimedPlayer";
    engine->Restart();

    SceneObject* screen = rt.CreateObject("MatchScreen");
    engine->timeText = screen->CreateChild("time")->AddComponent<Text>();
    engine->timeSlider = screen->CreateChild("slider")->AddComponent<Slider>();
    engine->timeSliderBackground = screen->CreateChild("sliderBG")->AddComponent<Image>();
    statusHolder = screen->CreateChild("status");
    statusFade = statusHolder->AddComponent<AlphaGroup>();
    engine->statusText = statusHolder->CreateChild("text")->AddComponent<Text>();
    statusHolder->SetActive(false);

    audio = rt.CreateObject("Audio")->AddComponent<AudioManager>();
    audio->warningSource = audio->gameObject().AddComponent<AudioSource>();
    audio->clipWarning = std::make_shared<AudioClip>(AudioClip{"warning", 1});
    host.RunFrame();
  }

  TimedPlayer* local() const { return dynamic_cast<TimedPlayer*>(engine->GetLocalPlayer()); }
  bool WarningStarted() const { return audio->warningSource->clip() == audio->clipWarning; }

  SceneObject* statusHolder = nullptr;
  AlphaGroup* statusFade = nullptr;
  AudioManager* audio = nullptr;
};

}  // namespace korvath
