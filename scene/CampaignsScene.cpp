/*
 * Registers builders for the repeated pieces, then assembles the one-off widgets of the campaigns
 * screen and hands them to a CampaignsView component. The view gets template names and empty
 * parents for its tabs, part cards, part names and level cards, while titles, notes and the unlock
 * button are made here once. Clicks travel from a Button through a guarded reference to a handler
 * on FilterButton, CampaignLevelCard or CampaignsView, so no campaign rule is decided here.
 */
#include "scene/CampaignsScene.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/FilterButton.h"
#include "presentation/StaticTooltipShower.h"
#include "scene/CardTemplates.h"
#include "scene/MatchPalette.h"
#include "scene/MetagameTemplates.h"
#include "scene/SceneBuild.h"
#include "scene/ShellViewParts.h"
#include "shell/CampaignLevelCard.h"
#include "shell/CampaignsView.h"

namespace korvath {
namespace {

constexpr Vec2 kTab{320, 44};
constexpr Vec2 kLevelCard{260, 250};
// The distance from one part to the next, shared by the card row and the name row. Cards are 110
// wide with a gap of 150 - 110 = 40; names are 150 - 6 = 144 wide with a gap of 6. Changing a
// width or a spacing alone would let the names drift away from their cards.
constexpr float kPartStep = 150;
constexpr Vec2 kPartsAt{-330, 70};
constexpr float kPartX = 300;  // the chosen part's column
constexpr Color kLevelPanel{0.14f, 0.15f, 0.19f, 1};
constexpr Color kClaim{0.35f, 0.75f, 0.4f, 1};
constexpr Color kWarning{0.98f, 0.6f, 0.3f, 1};

void BuildTab(SceneObject& root) {
  root.SetSize(kTab);
  auto* tab = root.AddComponent<FilterButton>();
  tab->buttonImage = root.AddComponent<Image>();
  tab->buttonImage->sprite = "rulesTab";
  tab->buttonImage->raycastTarget = true;
  tab->darkYellowColor = MatchPalette::ACCENT;
  // The listener holds a Ref and tests it before the call, so a click that comes after the tab is
  // gone does nothing.
  Ref<FilterButton> target(tab);
  root.AddComponent<Button>()->onClick.AddListener([target] {
    if (target) target->HandleClick();
  });
  tab->text = SceneBuild::AddText(root, "Label", {0, 0}, kTab, 20, Alignment::MiddleCenter);
  tab->text->bold = true;
  tab->text->color = MatchPalette::INK;
  tab->text->raycastTarget = false;
}

void BuildPartName(SceneObject& root) {
  root.SetSize({kPartStep - 6, 48});
  Text* text = root.AddComponent<Text>();
  text->fontSize = 16;
  text->bold = true;
  text->color = MatchPalette::LIGHT_TEXT;
  text->alignment = Alignment::UpperCenter;
  text->raycastTarget = false;
}

void BuildLevelCard(SceneObject& root) {
  root.SetSize(kLevelCard);
  Image* back = root.AddComponent<Image>();
  back->color = kLevelPanel;
  SceneBuild::AddOutline(root, "Frame", {0, 0}, kLevelCard, MatchPalette::PANEL_LINE, 2);
  auto* card = root.AddComponent<CampaignLevelCard>();
  card->titleText = ShellViewParts::AddLabel(root, "Title", {0, 100}, {240, 36}, 24, MatchPalette::ACCENT, true);
  Text* rule = ShellViewParts::AddIconLabel(root, "Rule", {0, 52}, {236, 50}, 16, MatchPalette::LIGHT_TEXT);
  card->specialRuleText = rule;
  // The reward widget: what beating the level pays, small between the rule and the buttons.
  MetagameTemplates::AddRewardWidget(root, {0, -20}, {220, 90}, 0.55f);
  Ref<CampaignLevelCard> target(card);
  // Turns a CampaignLevelCard method into a click handler. The inner lambda copies both the Ref
  // and the method pointer, so it stays valid after this builder returns, and it does nothing once
  // the card is gone.
  auto on = [target](void (CampaignLevelCard::*call)()) {
    return [target, call] {
      if (target) (target.Get()->*call)();
    };
  };
  // Both buttons are 112 wide and centred 62 either side of the middle, which leaves 12 between
  // them and 12 to each edge of the 260 wide card.
  card->playButton = SceneBuild::AddButton(root, "Play", {-62, -96}, {112, 42}, MatchPalette::BUTTON, "Play", 22,
                                           MatchPalette::INK, on(&CampaignLevelCard::HandlePlayButton));
  card->playButtonTooltip = card->playButton->gameObject().AddComponent<StaticTooltipShower>();
  card->claimButton = SceneBuild::AddButton(root, "Claim", {62, -96}, {112, 42}, kClaim, "Claim", 22, MatchPalette::INK,
                                            on(&CampaignLevelCard::HandleClaimButton));
}

}  // namespace

void CampaignsScene::Build(Runtime& runtime, SceneObject& view, MainMenuManager& menu) {
  runtime.RegisterTemplate(TAB, BuildTab);
  runtime.RegisterTemplate(PART_NAME, BuildPartName);
  runtime.RegisterTemplate(LEVEL_CARD, BuildLevelCard);

  auto* campaigns = view.AddComponent<CampaignsView>();
  campaigns->tabTemplate = TAB;
  campaigns->slotDescriptionTemplate = PART_NAME;
  campaigns->levelCardTemplate = LEVEL_CARD;

  SceneObject* tabs = SceneBuild::Child(view, "Tabs", {0, 264}, {2 * kTab.x + 20, kTab.y});
  auto* tabRow = tabs->AddComponent<HorizontalLayoutGroup>();
  tabRow->spacing = 20;
  campaigns->filterButtonsParent = tabs;
  campaigns->description =
      ShellViewParts::AddLabel(view, "Campaign", {kPartsAt.x, 200}, {480, 44}, 32, MatchPalette::ACCENT, true);

  // The three parts as the cards they earn, the chosen one on a glow.
  SceneObject* parts = SceneBuild::Child(view, "Parts", kPartsAt, {3 * kPartStep, CardTemplates::CARD_HEIGHT});
  // Made before the cards' parent so that it is drawn behind them. It is 16 larger than a card
  // both ways, so a rim of 8 shows around the chosen one. It starts hidden and ignores the
  // pointer, leaving clicks to the cards.
  campaigns->slotGlow = SceneBuild::AddImage(*parts, "PartGlow", {0, 0},
                                             {CardTemplates::CARD_WIDTH + 16, CardTemplates::CARD_HEIGHT + 16},
                                             MatchPalette::ACCENT);
  campaigns->slotGlow->raycastTarget = false;
  campaigns->slotGlow->gameObject().SetActive(false);
  SceneObject* partCards = SceneBuild::Child(*parts, "PartCards", {0, 0}, {3 * kPartStep, CardTemplates::CARD_HEIGHT});
  auto* cardRow = partCards->AddComponent<HorizontalLayoutGroup>();
  cardRow->spacing = kPartStep - CardTemplates::CARD_WIDTH;
  // Half a gap before the first card, (150 - 110) / 2 = 20, puts each card in the middle of its
  // own 150 wide column.
  cardRow->padding.left = (kPartStep - CardTemplates::CARD_WIDTH) / 2;
  campaigns->partCardsParent = partCards;
  SceneObject* names =
      SceneBuild::Child(view, "PartNames", {kPartsAt.x, kPartsAt.y - CardTemplates::CARD_HEIGHT / 2 - 32}, {3 * kPartStep, 48});
  names->AddComponent<HorizontalLayoutGroup>()->spacing = 6;
  campaigns->slotDescriptionsParent = names;

  // The chosen part: its title, its story and its two levels.
  campaigns->selectedPartTitle =
      ShellViewParts::AddLabel(view, "PartTitle", {kPartX, 200}, {600, 40}, 28, MatchPalette::LIGHT_TEXT, true);
  campaigns->selectedPartDescription =
      ShellViewParts::AddLabel(view, "PartStory", {kPartX, 160}, {600, 36}, 19, MatchPalette::DIM_TEXT, false);
  SceneObject* levels = SceneBuild::Child(view, "Levels", {kPartX, -5}, {2 * kLevelCard.x + 24, kLevelCard.y});
  levels->AddComponent<HorizontalLayoutGroup>()->spacing = 24;
  campaigns->allCardsGrid = levels;
  campaigns->cantPlayYetText =
      ShellViewParts::AddLabel(view, "CantPlayYet", {kPartX, -160}, {600, 30}, 19, kWarning, true);
  // Made without a handler, since the click goes to the view and not to the menu; the guarded
  // listener is added below.
  Button* unlock = SceneBuild::AddButton(view, "PlayCampaign", {kPartsAt.x, -112}, {260, 54}, MatchPalette::BUTTON,
                                         "Play Campaign", 24, MatchPalette::INK, nullptr);
  Ref<CampaignsView> target(campaigns);
  unlock->onClick.AddListener([target] {
    if (target) target->HandleBuyPartWithCoins();
  });
  // The view gets the whole button object as well as its caption, so it can show or hide the offer
  // and reword it separately.
  campaigns->buyPartCoinsParent = &unlock->gameObject();
  campaigns->buyPartLabel = unlock->gameObject().GetComponentInChildren<Text>();
  campaigns->infoText =
      ShellViewParts::AddLabel(view, "Info", {60, -212}, {1000, 50}, 17, MatchPalette::DIM_TEXT, false);

  ShellViewParts::AddBackButton(view, menu);
}

}  // namespace korvath
