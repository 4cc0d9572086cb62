/*
 * Tests small presentation components one at a time: cursor, glow, filter button, float animation,
 * particle sounds and image setup. The tests attach a component to a fresh object on the shown
 * match canvas, set its fields, run frames and look at the visible or audible result. Several of
 * them repeat a call on purpose, because a second start must not double the effect. Frames stand
 * for time here, so durations are kept short enough to end within the frames a test runs.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "presentation/AudioManager.h"
#include "presentation/Cursor.h"
#include "presentation/FilterButton.h"
#include "presentation/FloatAnimate.h"
#include "presentation/GlowBadge.h"
#include "presentation/ImageSetup.h"
#include "presentation/ParticleAudioEmitter.h"
#include "tests/presentation/PresentationScene.h"

using namespace korvath;
using namespace korvath::presentationtest;

namespace {

class SmallWidgetsTest : public ::testing::Test {
 protected:
  // The scene is a member and so is fully built before this body runs, although it is declared
  // below. Showing the match canvas makes the objects from Object() active.
  SmallWidgetsTest() { scene.ShowMatch(true); }
  PresentationScene scene;
  SceneObject* Object(const char* name) { return scene.gameCanvas->CreateChild(name); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.host.RunFrame();
  }
};

TEST_F(SmallWidgetsTest, ACursorSpinsOnceWhileActive) {
  SceneObject* object = Object("Cursor");
  auto* cursor = object->AddComponent<Cursor>();
  cursor->particle = object->AddComponent<ParticleEffect>();
  cursor->SetActive(true);
  cursor->SetActive(true);
  EXPECT_TRUE(cursor->spinning());
  // The call returns how many tweens it ended, so 1 proves that the second SetActive added none.
  // It also leaves the cursor without a spin, and the next SetActive(true) has to start a new one
  // for the rotation check to hold.
  EXPECT_EQ(Tweens::KillTweensOf(object), 1) << "one spin, not two";
  cursor->SetActive(true);
  Frames(10);
  EXPECT_LT(object->rotation, 0);  // turning the clock's way
  cursor->SetActive(false);
  EXPECT_FALSE(cursor->spinning());
}

TEST_F(SmallWidgetsTest, AGlowBadgeMakesOneGlow) {
  // The template is registered by this test because the scene has none called "Glow".
  scene.rt.RegisterTemplate("Glow", [](SceneObject& root) { root.AddComponent<ParticleEffect>(); });
  SceneObject* badge = Object("Badge");
  auto* glow = badge->AddComponent<GlowBadge>();
  glow->glowTemplate = "Glow";
  glow->localPosition = {3, 4};
  glow->StopGlow();  // nothing to stop
  glow->StartGlow();
  glow->StartGlow();
  // The second StartGlow must reuse the running glow; otherwise the badge would have two children.
  EXPECT_EQ(badge->ChildCount(), 1);
  EXPECT_EQ(badge->GetChild(0)->localPosition(), (Vec2{3, 4}));
  glow->StopGlow();
  EXPECT_FALSE(glow->_glow);
}

TEST_F(SmallWidgetsTest, FilterButtonsShowTheirSelectedLook) {
  SceneObject* object = Object("Tab");
  auto* tab = object->AddComponent<FilterButton>();
  tab->buttonImage = object->AddComponent<Image>();
  tab->icon = object->CreateChild("Icon")->AddComponent<Image>();
  // Receives whatever the button passes on a click. The cast below succeeds just when that is an
  // int, so it checks the type as well as the value 4.
  std::any clicked;
  tab->Init(4, "War", "", "", [&](const std::any& data) { clicked = data; }, false);
  EXPECT_FALSE(tab->icon->gameObject().activeSelf()) << "no icon key hides the icon";
  EXPECT_EQ(tab->buttonImage->color, Color::White());
  tab->HandleClick();
  // The selection is static and therefore shared by all filter buttons. It still points to this
  // tab while the second button is tested.
  EXPECT_EQ(FilterButton::selected, tab);
  EXPECT_EQ(std::any_cast<int>(clicked), 4);
  EXPECT_EQ(tab->buttonImage->color, Color::White()) << "a click refreshes nothing itself";
  // The clicked tab gets its selected colour although false is passed, because it is the selected
  // button. The blue flag changes which colour is used at the next refresh.
  tab->RefreshUI(false);
  EXPECT_EQ(tab->buttonImage->color, tab->darkYellowColor);
  tab->isBlueButton = true;
  tab->RefreshUI(false);
  EXPECT_EQ(tab->buttonImage->color, tab->darkBlueColor);

  // A rival button shows its highlight instead and never changes its tint.
  SceneObject* rivalObject = Object("Rival");
  auto* rival = rivalObject->AddComponent<FilterButton>();
  rival->buttonImage = rivalObject->AddComponent<Image>();
  // Any tint other than white will do: it makes an unwanted change back to a standard colour
  // visible at the end.
  rival->buttonImage->color = Color(0.2f, 0.3f, 0.4f);
  rival->selectedHighlightImage = rivalObject->CreateChild("Highlight")->AddComponent<Image>();
  rival->Init({}, "Ziana", "", "", nullptr, true);
  EXPECT_FALSE(rival->selectedHighlightImage->gameObject().activeSelf());
  // This button was never clicked, so passing true is enough to show its highlight.
  rival->RefreshUI(true);
  EXPECT_TRUE(rival->selectedHighlightImage->gameObject().activeSelf());
  EXPECT_EQ(rival->buttonImage->color, Color(0.2f, 0.3f, 0.4f));
}

TEST_F(SmallWidgetsTest, FloatAnimateRisesAndFadesAndWithoutAnAmountOnlyFades) {
  SceneObject* object = Object("Float");
  object->SetLocalPosition({0, 100});
  auto* group = object->AddComponent<AlphaGroup>();
  auto* rise = object->AddComponent<FloatAnimate>();
  rise->amount = 10;
  rise->duration = 0.2f;
  rise->baseAlpha = 0;
  rise->alphaTo = 1;
  rise->Animate();
  // Animate first moves the object down by the amount, 100 - 10 = 90, and sets the base alpha at
  // once. The rise then ends at the position the object had before.
  EXPECT_FLOAT_EQ(object->localPosition().y, 90);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  Frames(30);
  EXPECT_FLOAT_EQ(object->localPosition().y, 100);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  // Stop puts the alpha back to baseAlpha, which gives the second run a faded start again.
  rise->Stop();
  EXPECT_FLOAT_EQ(group->alpha, 0);

  // With an amount of 0 there is no drop at the start, so y reads 100 right after Animate while
  // the alpha still climbs to 1.
  rise->amount = 0;
  rise->Animate();
  EXPECT_FLOAT_EQ(object->localPosition().y, 100);
  Frames(30);
  EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(SmallWidgetsTest, AParticleBurstSoundsOnceAFrame) {
  SceneObject* object = Object("Sparks");
  auto* effect = object->AddComponent<ParticleEffect>();
  // No steady emission and no looping leave the five burst particles as the sole source of births.
  // They share a short lifetime, so they also die together.
  effect->emissionRate = 0;
  effect->burstCount = 5;
  effect->lifetime = 0.05f;
  effect->duration = 0.05f;
  effect->looping = false;
  auto* emitter = object->AddComponent<ParticleAudioEmitter>();
  // Just the effects source is set up, since the births and deaths play nothing else.
  SceneObject* audioObject = scene.rt.CreateObject("Audio");
  auto* audio = audioObject->AddComponent<AudioManager>();
  audio->effectsSource = audioObject->AddComponent<AudioSource>();
  emitter->onBirthSound = std::make_shared<const AudioClip>(AudioClip{"birth", 0.01f});
  emitter->onDeathSound = std::make_shared<const AudioClip>(AudioClip{"death", 0.01f});
  Frames(1);
  effect->Play();  // five at once
  Frames(1);
  // Five births in one frame give one start of the sound. The same holds for the five deaths, and
  // the emitter's count has to be back at 0 at the end.
  EXPECT_EQ(scene.audioDevice.Starts("birth"), 1);
  Frames(20);
  EXPECT_EQ(scene.audioDevice.Starts("death"), 1);
  EXPECT_EQ(emitter->_numberOfParticles, 0);
}

TEST_F(SmallWidgetsTest, ImageSetupAssignsItsSpritesOnce) {
  SceneObject* object = Object("Setup");
  // The object is inactive while its components are added and filled in, so the setup does not run
  // before its list has an entry.
  object->SetActive(false);
  Image* image = object->AddComponent<Image>();
  auto* setup = object->AddComponent<ImageSetup>();
  setup->imagesToSetup.push_back({image, "GOLD"});
  object->SetActive(true);
  Frames(1);
  EXPECT_EQ(image->sprite, "GOLD");
  EXPECT_TRUE(setup->_setupDone);
  // A second run of the setup would put "GOLD" back. Switching the object off and on gives it the
  // chance, and "VP" must survive that.
  image->sprite = "VP";
  object->SetActive(false);
  object->SetActive(true);
  Frames(1);
  EXPECT_EQ(image->sprite, "VP");
}

}  // namespace
