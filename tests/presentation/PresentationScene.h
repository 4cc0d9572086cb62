/*
 * Builds a whole presentation scene in its constructor, so a test can use the managers through
 * plain pointers. Templates and sprite keys are registered first, then come the canvases, then one
 * object carrying the managers, wired to templates by name and to layers by pointer. One frame is
 * run at the end with the match canvas hidden. Some of the state is process-wide: the current
 * audio device, the log callback, the presentation seams and two animation settings. The
 * destructor puts these back, so a test should let one scene end before it makes another.
 */
#pragma once

#include <string>
#include <vector>

#include "cards/Card.h"
#include "cards/Counter.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/host/HeadlessHost.h"
#include "platform/runtime/Log.h"
#include "platform/sprites/SpriteRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "presentation/AudioManager.h"
#include "presentation/CardPhaseIndicator.h"
#include "presentation/DialogManager.h"
#include "presentation/DialogTemplates.h"
#include "presentation/FloatingText.h"
#include "presentation/FlyingIconManager.h"
#include "presentation/FocusArrow.h"
#include "presentation/FocusManager.h"
#include "presentation/FocusRing.h"
#include "presentation/ObjectPoolManager.h"
#include "presentation/PresentationSeams.h"
#include "presentation/SpriteReferences.h"
#include "presentation/Tooltip.h"
#include "presentation/TooltipManager.h"
#include "presentation/IconInText.h"
#include "scene/CardTemplates.h"
#include "scene/HighlightTemplates.h"
#include "shell/MainMenuManager.h"

namespace korvath::presentationtest {

// A headless scene with the presentation managers, a menu canvas and a match canvas (hidden
// until ShowMatch), each with its dialog, icon, highlight and tooltip layers, and templates for
// stat widgets, cards, floating texts, rings, arrows, tooltip boxes and phase icons.
class PresentationScene {
 public:
  // The host has to stay the first member: rt refers to its runtime and audioDevice is built from
  // its clock. Members are destroyed in reverse order, so the host also outlives both of them and
  // the sprite registry.
  HeadlessHost host;
  Runtime& rt = host.runtime();
  SilentAudioDevice audioDevice{host.clock()};
  SpriteRegistry sprites;
  // The pointers from here to tooltips do not own anything. They point into objects created
  // through rt and are filled in by the constructor.
  EventSystem* events = nullptr;
  SceneObject* menuCanvas = nullptr;
  SceneObject* gameCanvas = nullptr;
  ObjectPoolManager* pools = nullptr;
  AnimationManager* animations = nullptr;
  SpriteReferences* spriteReferences = nullptr;
  MainMenuManager* menu = nullptr;
  DialogManager* dialogs = nullptr;
  FocusManager* focus = nullptr;
  FlyingIconManager* flying = nullptr;
  TooltipManager* tooltips = nullptr;
  // Holds the message of each log call since construction, whatever its level. It is not emptied
  // between steps, so a test that wants just the later lines has to clear it itself.
  std::vector<std::string> logLines;

  PresentationScene() {
    // The device is set before any object exists, so components created below already find it as
    // the current one.
    IAudioDevice::SetCurrent(&audioDevice);
    // The callback keeps this, which ties it to the address of this scene. The id has to reach the
    // destructor, or later log calls would write into a destroyed vector.
    logId_ = Log::AddCallback([this](LogLevel, const std::string& message, const std::string&) {
      logLines.push_back(message);
    });
    // A key missing from this list is shown as the not-found sprite and can log an error, so a
    // test that uses another key declares it in sprites first.
    for (const char* key : {"GOLD", "COINS", "INCOME", "SCIENCE", "SCIENCESm", "VP", "ATTACK", "DURABILITY",
                            "CULTURE", "rI", "rS", "H", "resourceFrame", "resourceEnemyFrame", "resourceHaveFrame",
                            "lockIcon", "tooltipBG", "phaseAny", "phaseEarly", "phaseMedium", "phaseLate", "notFound"})
      sprites.Declare(key);
    // Done before the managers are set up, because they receive their templates as names and those
    // names must be registered by the time something is created from them.
    RegisterTemplates();

    events = rt.CreateObject("EventSystem")->AddComponent<EventSystem>();
    // The menu canvas gets camera depth 0 and the match canvas depth 1, so the two are told apart
    // in depth when both are active.
    menuCanvas = MakeCanvas("MenuCanvas", 0);
    gameCanvas = MakeCanvas("GameCanvas", 1);

    // The managers share one object, and their fields are assigned here before the frame at the
    // end of the constructor. That frame therefore sees them fully wired.
    SceneObject* managers = rt.CreateObject("Managers");
    pools = managers->AddComponent<ObjectPoolManager>();
    pools->statTemplate = CardTemplates::STAT;
    pools->cardTemplate = CardTemplates::CARD;
    pools->floatingTextTemplate = CardTemplates::FLOATING_TEXT;
    animations = managers->AddComponent<AnimationManager>();
    spriteReferences = managers->AddComponent<SpriteReferences>();
    spriteReferences->registry = &sprites;
    menu = managers->AddComponent<MainMenuManager>();
    menu->gameCanvas = gameCanvas->GetComponent<Canvas>();

    dialogs = managers->AddComponent<DialogManager>();
    dialogs->dialogTemplate = DialogTemplates::TWO_BUTTON;
    dialogs->dialog3Template = DialogTemplates::THREE_BUTTON;
    // Menu layers and match layers are kept apart on purpose: what sits in a layer of gameCanvas
    // is hidden together with it by ShowMatch(false).
    dialogs->dialogsParent = Layer(menuCanvas, "Dialogs");
    dialogs->topmostDialogsParent = Layer(menuCanvas, "TopmostDialogs");
    dialogs->gameDialogsParent = Layer(gameCanvas, "GameDialogs");
    dialogs->topmostGameDialogsParent = Layer(gameCanvas, "TopmostGameDialogs");
    dialogs->GDPRDialogParent = Layer(menuCanvas, "GDPR");

    focus = managers->AddComponent<FocusManager>();
    // These names must match the strings used in RegisterTemplates. "TrailArrow" is registered as
    // well, and a test can switch to it by assigning its name here.
    focus->focusRingTemplate = "FocusRing";
    focus->focusArrowTemplate = "BounceArrow";
    focus->gameFocusRingParent = Layer(gameCanvas, "GameFocus");
    focus->menuFocusRingParent = Layer(menuCanvas, "MenuFocus");

    flying = managers->AddComponent<FlyingIconManager>();
    flying->gameIconParent = Layer(gameCanvas, "GameIcons");
    flying->menuIconParent = Layer(menuCanvas, "MenuIcons");

    tooltips = managers->AddComponent<TooltipManager>();
    tooltips->tooltipTemplate = "Tooltip";
    tooltips->gameTooltipList = TooltipList(gameCanvas, "GameTooltips");
    tooltips->mainMenuTooltipList = TooltipList(menuCanvas, "MenuTooltips");

    // Hidden before the first frame, so a test that needs live objects on the match canvas calls
    // ShowMatch(true) itself.
    ShowMatch(false);
    host.RunFrame();
  }

  // Runs before the members are destroyed, so the log callback is gone while logLines still exists
  // and the audio device is unset while it is still alive. The two animation settings are static
  // and would otherwise carry over into the next test in the same process.
  ~PresentationScene() {
    Log::RemoveCallback(logId_);
    IAudioDevice::SetCurrent(nullptr);
    PresentationSeams::Reset();
    AnimationManager::CATCHING_UP = false;
    AnimationManager::speedMultiplier = 1;
  }

  void ShowMatch(bool shown) { gameCanvas->SetActive(shown); }

  // Looks for text as a part of a line, with case mattering. An empty text matches as soon as one
  // line has been logged, and with no lines the answer is false.
  bool Logged(const std::string& text) const {
    for (const auto& line : logLines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // A sound component with its three sources and clips named after their fields.
  AudioManager* MakeAudio(const std::vector<AudioClipPtr>& music = {}) {
    SceneObject* object = rt.CreateObject("Audio");
    // The sources and clips are assigned after the component is added but before the frame below,
    // so the component's first frame finds them in place. Each source sits on its own child
    // object.
    auto* audio = object->AddComponent<AudioManager>();
    audio->effectsSource = object->CreateChild("Effects")->AddComponent<AudioSource>();
    audio->musicSource = object->CreateChild("Music")->AddComponent<AudioSource>();
    audio->warningSource = object->CreateChild("Warning")->AddComponent<AudioSource>();
    auto clip = [](const char* key) { return std::make_shared<const AudioClip>(AudioClip{key, 0.5f}); };
    audio->clipDeal = clip("deal");
    audio->clipClick = clip("click");
    audio->clipSwoosh = clip("swoosh");
    audio->clipCoins = clip("coins");
    audio->clipDamageNormal = clip("damageNormal");
    audio->clipDamageBigger = clip("damageBigger");
    audio->clipDamageDeath = clip("damageDeath");
    audio->clipPoints = clip("points");
    audio->clipBuild = clip("build");
    audio->clipButton = clip("button");
    audio->clipThump2 = clip("thump2");
    // This key is shorter than its field's name: a test that counts starts of this clip has to ask
    // for "fanfare".
    audio->clipTrumpetFanfare = clip("fanfare");
    audio->clipWarning = clip("warning");
    audio->directlyIncludedMusic = music;
    host.RunFrame();
    return audio;
  }

  // Takes a card from the pool, so it depends on the pool's card template having a Card as the
  // returned component: the cast is not checked. The position is relative to parent, and it is set
  // after the parent for that reason.
  Card* MakeCard(SceneObject* parent, Vec2 position, const std::string& name = "card") {
    auto* card = static_cast<Card*>(pools->GetObject(PoolType::CARD));
    card->cardName = name;
    card->gameObject().SetParent(parent, false);
    card->gameObject().SetLocalPosition(position);
    return card;
  }

  // A label with inline icons on the menu canvas.
  IconInText* MakeLabel(const std::string& text, Vec2 size = {600, 200}) {
    SceneObject* object = menuCanvas->CreateChild("Label");
    object->SetSize(size);
    // The text and its font size are set before IconInText joins the object, so that component
    // finds a finished label. No frame is run here; the caller runs one if the icons need it.
    auto* label = object->AddComponent<Text>();
    label->fontSize = 20;
    label->text = text;
    return object->AddComponent<IconInText>();
  }

  // Anchors in opposite corners with no extra size make the layer cover its canvas and follow the
  // canvas's size.
  static SceneObject* Layer(SceneObject* canvas, const std::string& name) {
    SceneObject* layer = canvas->CreateChild(name);
    layer->anchorMin = {0, 0};
    layer->anchorMax = {1, 1};
    layer->sizeDelta = {0, 0};
    return layer;
  }

 private:
  SceneObject* MakeCanvas(const std::string& name, int depth) {
    SceneObject* object = rt.CreateObject(name);
    object->AddComponent<Canvas>()->cameraDepth = depth;
    return object;
  }

  static SceneObject* TooltipList(SceneObject* canvas, const std::string& name) {
    SceneObject* list = canvas->CreateChild(name);
    // The pivot is the middle of the top edge, so the list's local position is its top centre and
    // added boxes make it grow downward. With a spacing of 5, two boxes of 60 give a height of 60
    // + 5 + 60 = 125.
    list->pivot = {0.5f, 1};
    list->AddComponent<VerticalLayoutGroup>()->spacing = 5;
    return list;
  }

  // Each function builds one instance on the root it is handed. They capture nothing, so they can
  // be kept and called long after this method has returned.
  void RegisterTemplates() {
    DialogTemplates::Register(rt);
    CardTemplates::Register(rt);
    HighlightTemplates::Register(rt);
    rt.RegisterTemplate("FocusRing", [](SceneObject& root) {
      auto* ring = root.AddComponent<FocusRing>();
      ring->image = root.AddComponent<Image>();
      ring->secondarySprite = "ring";
      ring->thinSprite = "thinRing";
    });
    rt.RegisterTemplate("BounceArrow", [](SceneObject& root) {
      auto* arrow = root.AddComponent<FocusArrow>();
      arrow->bounces = true;
      arrow->image = root.AddComponent<Image>();
    });
    rt.RegisterTemplate("TrailArrow", [](SceneObject& root) {
      auto* arrow = root.AddComponent<FocusArrow>();
      arrow->hasParticles = true;
      arrow->image = root.AddComponent<Image>();
      arrow->particles = root.CreateChild("Trail")->AddComponent<ParticleEffect>();
    });
    rt.RegisterTemplate("Tooltip", [](SceneObject& root) {
      // The tooltip tests count on the height of 60. The label is 20 narrower and 10 lower than
      // its box, which leaves a margin for the text.
      root.SetSize({200, 60});
      auto* tooltip = root.AddComponent<Tooltip>();
      tooltip->bgImage = root.AddComponent<Image>();
      SceneObject* label = root.CreateChild("Text");
      label->SetSize({180, 50});
      tooltip->text = label->AddComponent<Text>();
      label->AddComponent<IconInText>();
    });
    rt.RegisterTemplate("PhaseIcon", [](SceneObject& root) {
      root.SetSize({30, 30});
      auto* phase = root.AddComponent<CardPhaseIndicator>();
      phase->image = root.AddComponent<Image>();
    });
    // The constructor gives this template to no manager, so a test that wants a burst has to ask
    // for it by name.
    rt.RegisterTemplate("Burst", [](SceneObject& root) { root.AddComponent<ParticleEffect>()->duration = 0.5f; });
  }

  // Set by the constructor and used once, to remove the log callback in the destructor.
  int logId_ = 0;
};

}  // namespace korvath::presentationtest
