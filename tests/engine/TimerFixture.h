#pragma once

#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "tests/engine/EngineFixture.h"

namespace korvath {

// The engine with the timer's widgets, the status line and the warning sound, in a matchmaking
// game (the kind of match that has a turn timer). The time-out's moves themselves are tested on
// the match scene.
class TimerFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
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

  Player* local() const { return engine->GetLocalPlayer(); }
  bool WarningStarted() const { return audio->warningSource->clip() == audio->clipWarning; }

  SceneObject* statusHolder = nullptr;
  AlphaGroup* statusFade = nullptr;
  AudioManager* audio = nullptr;
};

}  // namespace korvath
