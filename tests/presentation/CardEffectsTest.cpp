/*
 * Drives the CardEffects component of one card through its shake, glows, icons, card back,
 * movement and landing in a dialog. Particle effects become children of the card named after their
 * template, so counting children by name tells which effects exist. The card's own Canvas tells
 * its layer: it is there while the card is raised to a named sorting layer and gone when the card
 * is back on the default one. Much of this ends over time, so the tests run the host before they
 * look for what should have gone.
 */
#include <gtest/gtest.h>

#include "platform/ui/AlphaGroup.h"
#include "presentation/CardEffects.h"
#include "presentation/Dialog.h"
#include "tests/presentation/PresentationScene.h"

using namespace korvath;
using namespace korvath::presentationtest;

namespace {

class CardEffectsTest : public ::testing::Test {
 protected:
  // Has to stay first: the initialisers of audio and card below call into it, and members are
  // built in the order they are declared.
  PresentationScene scene;
  AudioManager* audio = scene.MakeAudio();
  Card* card = scene.MakeCard(scene.menuCanvas, {});
  CardEffects* effects = nullptr;

  void SetUp() override {
    // Each particle effect lasts 0.5 s, and the running times in the tests build on that. A longer
    // duration here would leave particles alive when the tests expect none.
    for (const char* name : {"Glow", "PinnedGlow", "Explosion", "Dust", "NewDust", "Selected"})
      scene.rt.RegisterTemplate(name, [](SceneObject& root) { root.AddComponent<ParticleEffect>()->duration = 0.5f; });
    // Extra has to be the first child, because the card back test reaches it with GetChild(0).
    scene.rt.RegisterTemplate("Back", [](SceneObject& root) {
      root.SetSize({100, 140});
      root.AddComponent<Image>();
      root.CreateChild("Extra")->AddComponent<Image>();
    });
    effects = card->gameObject().AddComponent<CardEffects>();
    effects->glowTemplate = "Glow";
    effects->pinnedCardGlowTemplate = "PinnedGlow";
    // The burst shares its template with the lasting glow, so a count of "Glow" or "PinnedGlow"
    // covers both kinds.
    effects->glowBurstTemplate = "Glow";
    effects->pinnedCardGlowBurstTemplate = "PinnedGlow";
    effects->explosionTemplate = "Explosion";
    effects->landingDustTemplate = "Dust";
    effects->newCardLandingDustTemplate = "NewDust";
    effects->selectedGlowTemplate = "Selected";
    effects->cardBackTemplate = "Back";
    scene.sprites.Declare("cardBack");
    scene.sprites.Declare("rivalCardBorder2");
  }
  Canvas* OwnCanvas() const { return card->GetComponent<Canvas>(); }
  // A destroyed child can still be in the list of children, so it is left out of the count.
  int Particles(const std::string& name) const {
    int count = 0;
    for (SceneObject* child : card->gameObject().Children())
      if (!child->destroyed() && child->name() == name) ++count;
    return count;
  }
};

TEST_F(CardEffectsTest, AShakeExplodesAndSoundsOnlyWithAClip) {
  Vec2 rest = card->gameObject().localPosition();
  effects->Shake(nullptr);
  EXPECT_EQ(Particles("Explosion"), 1);
  ASSERT_NE(OwnCanvas(), nullptr);
  EXPECT_EQ(OwnCanvas()->sortingLayerName, "Card");
  // At 0.3 s the card is in the middle of the shake and off its place. At 1.0 s it must be back
  // within 0.001, with the explosion and the canvas gone.
  scene.host.RunSeconds(0.3);
  EXPECT_NE(card->gameObject().localPosition(), rest);
  scene.host.RunSeconds(0.7);
  EXPECT_NEAR((card->gameObject().localPosition() - rest).Length(), 0, 1e-3);
  EXPECT_EQ(Particles("Explosion"), 0);
  EXPECT_EQ(OwnCanvas(), nullptr);
  EXPECT_TRUE(scene.audioDevice.Audible().empty());

  effects->Shake(audio->clipDamageBigger);
  EXPECT_EQ(scene.audioDevice.Starts("damageBigger"), 1);
}

TEST_F(CardEffectsTest, OneLastingGlowAtATimeAndItsLayerRules) {
  effects->StartGlow(false);
  // A second request is ignored while a glow lasts, even though it asks for the other kind.
  effects->StartGlow(true);
  EXPECT_EQ(Particles("Glow"), 1);
  EXPECT_EQ(Particles("PinnedGlow"), 0);
  EXPECT_EQ(OwnCanvas()->sortingLayerName, "Card");

  effects->GlowBurst(true);  // with a lasting glow the card stays on the card layer
  scene.host.RunSeconds(1.2);
  EXPECT_EQ(Particles("PinnedGlow"), 0);
  ASSERT_NE(OwnCanvas(), nullptr);

  // Passing false ends the glow but leaves the card raised. The test lowers it itself, because the
  // next case needs a card that starts on the default layer.
  effects->StopGlow(false);
  scene.host.RunFrame();
  EXPECT_EQ(Particles("Glow"), 0);
  EXPECT_NE(OwnCanvas(), nullptr);
  effects->MoveToDefaultLayer();
  scene.host.RunFrame();

  effects->GlowBurst(false);  // without one it goes back after the burst
  EXPECT_EQ(OwnCanvas()->sortingLayerName, "Card");
  // The card returns to its layer before the burst has vanished: at 0.6 s the canvas is gone and
  // the particle still there, and by 1.1 s both are gone.
  scene.host.RunSeconds(0.6);
  EXPECT_EQ(OwnCanvas(), nullptr);
  EXPECT_EQ(Particles("Glow"), 1);
  scene.host.RunSeconds(0.5);
  EXPECT_EQ(Particles("Glow"), 0);

  effects->StartSelectedGlow();
  // Asking twice still gives one particle, and this glow does not raise the card to another layer.
  effects->StartSelectedGlow();
  EXPECT_EQ(Particles("Selected"), 1);
  EXPECT_EQ(OwnCanvas(), nullptr);
  effects->StopSelectedGlow();
  scene.host.RunFrame();
  EXPECT_EQ(Particles("Selected"), 0);
}

TEST_F(CardEffectsTest, TheScienceIconIsMadeOnceAndThenOnlyRenumbered) {
  effects->AddScienceStat(40, true, false, true, std::nullopt);
  Stat* science = effects->GetScienceStat();
  ASSERT_NE(science, nullptr);
  EXPECT_EQ(science->spriteKey, "SCIENCE");
  EXPECT_EQ(science->amount(), 40);
  EXPECT_EQ(science->gameObject().localPosition(), CardEffects::scienceCostLargerPos);
  EXPECT_TRUE(science->noPop && science->noAutoPop);

  // Every flag is reversed and a position is given, but for an existing icon just the number may
  // change, here from 40 to 65.
  effects->AddScienceStat(65, false, true, false, Vec2{5, 5});
  EXPECT_EQ(effects->GetScienceStat(), science);
  EXPECT_EQ(science->amount(), 65);
  EXPECT_EQ(science->spriteKey, "SCIENCE");
  EXPECT_EQ(science->gameObject().localPosition(), CardEffects::scienceCostLargerPos);

  // Without a position of its own the lock goes to the place meant for a card with no button.
  effects->AddLockedStat(std::nullopt);
  EXPECT_EQ(effects->lockedStat->spriteKey, "lockIcon");
  EXPECT_EQ(effects->lockedStat->gameObject().localPosition(), CardEffects::scienceCostPosNoButton);
  effects->RemoveScienceStat();
  effects->RemoveLockedStat();
  // The icon is switched off and the getter gives null from then on, so the old pointer is what
  // still reaches the object.
  EXPECT_FALSE(science->gameObject().activeSelf());
  EXPECT_EQ(effects->GetScienceStat(), nullptr);
}

TEST_F(CardEffectsTest, TheCardBackCoversOnceAndShowsItsExtraImageOnlyWhenAsked) {
  effects->SetCardBackImageActive(true, "cardBack", std::nullopt);
  ASSERT_TRUE(effects->IsCardBackImageActive());
  Image* back = effects->cardBackImage.Get();
  EXPECT_EQ(back->sprite, "cardBack");
  EXPECT_FALSE(back->gameObject().GetChild(0)->activeSelf());
  // A second call has to reuse the same image; it just switches on the extra child and gives it
  // the border sprite.
  effects->SetCardBackImageActive(true, "cardBack", "rivalCardBorder2");
  EXPECT_EQ(effects->cardBackImage.Get(), back);
  EXPECT_TRUE(back->gameObject().GetChild(0)->activeSelf());
  EXPECT_EQ(back->gameObject().GetChild(0)->GetComponent<Image>()->sprite, "rivalCardBorder2");
  effects->SetCardBackImageActive(false, "", std::nullopt);
  EXPECT_FALSE(effects->IsCardBackImageActive());
  // Asked before another frame runs, so the back must be marked as destroyed at once.
  EXPECT_TRUE(back->gameObject().destroyed());
}

TEST_F(CardEffectsTest, MovesAndFloats) {
  PendingAction* invoker = AnimationManager::GetNewRootAction();
  effects->MoveAndScaleTo(invoker, {200, 100}, {0.5f, 0.5f});
  // The move hangs under the invoker as a child action. After 0.45 s it has finished, and the
  // empty root list shows that the invoker was released as well.
  ASSERT_EQ(invoker->childActions.size(), 1u);
  scene.host.RunSeconds(0.45);
  EXPECT_EQ(card->gameObject().position(), Vec2(200, 100));
  EXPECT_EQ(card->gameObject().localScale, Vec2(0.5f, 0.5f));
  EXPECT_TRUE(scene.animations->rootPendingActions().empty());

  effects->StartFloating(30);
  auto* group = card->GetComponent<AlphaGroup>();
  ASSERT_NE(group, nullptr);
  // Floating fades the card in from 0 through a group it adds: alpha is 1 by 1.1 s and the card is
  // about 30 up at 2.1 s. Stopping must take the group away again, which shows after a frame.
  EXPECT_EQ(group->alpha, 0);
  scene.host.RunSeconds(1.1);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  scene.host.RunSeconds(1);
  EXPECT_NEAR(card->gameObject().localPosition().y, 30, 0.5);
  effects->StopFloating();
  scene.host.RunFrame();
  EXPECT_EQ(card->GetComponent<AlphaGroup>(), nullptr);
}

TEST_F(CardEffectsTest, ANewCardInADialogShakesTheDialog) {
  Dialog* dialog = scene.dialogs->Show("New!", std::nullopt, "OK", std::nullopt, std::nullopt, std::nullopt,
                                       &card->gameObject(), false, nullptr);
  effects->NewCardAnimation();
  EXPECT_EQ(OwnCanvas()->sortingLayerName, "Highest");
  // The card starts at 20 times its size and comes down; the sound and the dust belong to the
  // landing, which is over by 1.05 s.
  EXPECT_EQ(card->gameObject().localScale, Vec2(20, 20));
  ASSERT_TRUE(dialog->shakeTween);
  // A handle of the test's own, so the tween can still be asked after the dialog that held it has
  // gone.
  TweenPtr shake = dialog->shakeTween;
  scene.host.RunSeconds(1.05);
  EXPECT_EQ(scene.audioDevice.Starts("points"), 1);
  EXPECT_EQ(Particles("NewDust"), 1);
  dialog->Close();
  scene.host.RunFrame();
  EXPECT_FALSE(shake->IsActive());
}

}  // namespace
