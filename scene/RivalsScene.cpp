/*
 * Registers the templates of the rivals screen and builds its fixed layout into the given view.
 * Everything that changes at run time is reached through RivalsView, which receives the parent
 * objects to fill and the template names to fill them with. The rival list is on the left; the
 * slots, their rules and the fitting cards are stacked on the right. A small component on the
 * view's parent declares missing portraits from the rival table when it starts.
 */
#include "scene/RivalsScene.h"

#include "cards/GameData.h"
#include "metagame/RivalFace.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/sprites/SpriteRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/CardEffects.h"
#include "presentation/FilterButton.h"
#include "presentation/GameScrollbar.h"
#include "scene/CardTemplates.h"
#include "scene/MatchPalette.h"
#include "scene/MatchSprites.h"
#include "scene/SceneBuild.h"
#include "scene/ShellViewParts.h"
#include "shell/LockedRivalSlot.h"
#include "shell/RivalsView.h"

namespace korvath {
namespace {

constexpr Vec2 kCard{CardTemplates::CARD_WIDTH, CardTemplates::CARD_HEIGHT};
// Pinned cards, locked slots and rule texts all take their spacing from this step, which keeps the
// three rows in line when it changes.
constexpr float kSlotStep = 150;  // between the centres of two slots
constexpr Vec2 kSlotsAt{130, 168};
constexpr Vec2 kRivalButton{220, 64};
constexpr Color kLockedPanel{0.12f, 0.13f, 0.16f, 0.96f};
constexpr Color kSlotText{0.85f, 0.83f, 0.78f, 1};

// Declares the portraits of every rival of the table once the table is read.
class RivalPortraits : public Component {
 public:
  // Set by Build right after the component is added. It is not owned, and the registry must still
  // exist when Start runs.
  SpriteRegistry* sprites = nullptr;
  void Start() override {
    // Start does not try again: if the table is not there yet, no portraits are declared by this
    // component.
    if (!sprites || !GameData::instance) return;
    std::vector<std::string> ids;
    for (const Rival& rival : GameData::instance->rivals) ids.push_back(rival.rivalID);
    MatchSprites::DeclareMissingPortraits(*sprites, ids);
  }
};

// The root's own image takes the clicks. The portrait is the one child that is a raycast target,
// for its RivalFace; the highlight, frame and name let the pointer through to the root.
void BuildRivalButton(SceneObject& root) {
  root.SetSize(kRivalButton);
  auto* button = root.AddComponent<FilterButton>();
  Image* back = root.AddComponent<Image>();
  back->color = MatchPalette::PANEL;
  back->raycastTarget = true;
  // The image itself is transparent and only carries the accent outline, so the selection shows as
  // an edge without tinting the button.
  button->selectedHighlightImage = SceneBuild::AddImage(root, "Selected", {0, 0}, kRivalButton, Color::Clear());
  button->selectedHighlightImage->raycastTarget = false;
  SceneBuild::AddOutline(button->selectedHighlightImage->gameObject(), "Edge", {0, 0}, kRivalButton, MatchPalette::ACCENT, 3);
  button->icon = SceneBuild::AddImage(root, "Portrait", {-76, 0}, {50, 50}, Color::White());
  button->icon->raycastTarget = true;
  button->icon->gameObject().AddComponent<RivalFace>();
  button->bgImage = SceneBuild::AddImage(root, "Frame", {-76, 0}, {60, 60}, Color::White());
  button->bgImage->raycastTarget = false;
  button->text = SceneBuild::AddText(root, "Name", {30, 0}, {140, 50}, 20, Alignment::MiddleLeft);
  button->text->color = MatchPalette::LIGHT_TEXT;
  button->text->bold = true;
  button->text->raycastTarget = false;
  Ref<FilterButton> target(button);
  root.AddComponent<Button>()->onClick.AddListener([target] {
    if (target) target->HandleClick();
  });
}

// 150 - 6 = 144 wide; with the row's spacing of 6 the texts repeat every 150, like the slots above
// them.
void BuildSlotDescription(SceneObject& root) {
  root.SetSize({kSlotStep - 6, 56});
  ShellViewParts::AddIconLabel(root, "Text", {0, 0}, root.size(), 15, kSlotText);
}

// No listener is attached here. The template's name reaches the screen through the CardEffects of
// a locked slot.
void BuildUnlockButton(SceneObject& root) {
  root.SetSize({92, 30});
  Image* image = root.AddComponent<Image>();
  image->color = MatchPalette::BUTTON;
  image->raycastTarget = true;
  root.AddComponent<Button>();
  Text* label = SceneBuild::AddText(root, "Label", {0, 0}, {92, 30}, 16, Alignment::MiddleCenter);
  label->text = "Unlock";
  label->bold = true;
  label->color = MatchPalette::INK;
  label->raycastTarget = false;
}

// Two components share the root: CardEffects gets the unlock button's template, LockedRivalSlot
// the picture for the dialog. Only the progress text is handed over for updating; the caption
// below it is fixed. The icon and texts ignore raycasts so that the card-sized back image receives
// the pointer.
void BuildLockedSlot(SceneObject& root) {
  root.SetSize(kCard);
  Image* back = root.AddComponent<Image>();
  back->color = kLockedPanel;
  back->raycastTarget = true;
  SceneBuild::AddOutline(root, "Frame", {0, 0}, kCard, MatchPalette::PANEL_LINE, 2);
  auto* effects = root.AddComponent<CardEffects>();
  effects->craftButtonTemplate = RivalsScene::UNLOCK_BUTTON;
  auto* slot = root.AddComponent<LockedRivalSlot>();
  slot->lockedRivalCardHolderTemplate = RivalsScene::LOCKED_RIVAL_CARD_HOLDER;
  slot->lockIcon = SceneBuild::AddImage(root, "Lock", {0, 56}, {26, 26}, Color::White(), "lockIcon");
  slot->lockIcon->raycastTarget = false;
  Text* progress = SceneBuild::AddText(root, "Progress", {0, -38}, {100, 30}, 24, Alignment::MiddleCenter);
  progress->bold = true;
  progress->color = MatchPalette::LIGHT_TEXT;
  progress->raycastTarget = false;
  slot->description = progress;
  Text* caption = SceneBuild::AddText(root, "Caption", {0, -62}, {100, 20}, 13, Alignment::MiddleCenter);
  caption->text = "rival cards";
  caption->color = MatchPalette::DIM_TEXT;
  caption->raycastTarget = false;
}

// The unlock dialog's picture: the rival card's place and the count beside it.
void BuildLockedRivalCardHolder(SceneObject& root) {
  root.SetSize({260, 330});
  // Neither this place nor the count is stored in a field, so code that fills them has to find
  // them in the hierarchy; keep their names and order.
  SceneBuild::Child(root, "Card", {-40, 75}, kCard);
  Text* count = SceneBuild::AddText(root, "Count", {70, 75}, {90, 50}, 34, Alignment::MiddleLeft);
  count->bold = true;
  count->color = MatchPalette::LIGHT_TEXT;
}

}  // namespace

// The view must already have a parent, because the portrait component is attached to it.
void RivalsScene::Build(Runtime& runtime, SpriteRegistry& sprites, SceneObject& view, MainMenuManager& menu) {
  runtime.RegisterTemplate(RIVAL_BUTTON, BuildRivalButton);
  runtime.RegisterTemplate(SLOT_DESCRIPTION, BuildSlotDescription);
  runtime.RegisterTemplate(LOCKED_SLOT, BuildLockedSlot);
  runtime.RegisterTemplate(UNLOCK_BUTTON, BuildUnlockButton);
  runtime.RegisterTemplate(LOCKED_RIVAL_CARD_HOLDER, BuildLockedRivalCardHolder);
  view.parent()->AddComponent<RivalPortraits>()->sprites = &sprites;

  auto* rivals = view.AddComponent<RivalsView>();
  rivals->rivalButtonTemplate = RIVAL_BUTTON;
  rivals->slotDescriptionTemplate = SLOT_DESCRIPTION;
  rivals->lockedSlotTemplate = LOCKED_SLOT;

  // The rivals, down the left side.
  ScrollRect* list = nullptr;
  // The call returns the parent for the buttons and writes the scroll rect to list, so list may be
  // read only afterwards. Buttons repeat every 64 + 8 = 72, so seven of them (496) fit the height
  // of 520.
  rivals->filterButtonsParent =
      ShellViewParts::AddScrollGrid(view, "RivalList", {-510, 28}, {kRivalButton.x + 20, 520}, kRivalButton, {0, 8}, &list);
  rivals->filterButtonsScroll = list;

  // The rival and its three slots.
  rivals->descriptionText =
      ShellViewParts::AddLabel(view, "Description", {kSlotsAt.x, 272}, {800, 40}, 28, MatchPalette::ACCENT, true);
  // Glow, pinned cards and locked slots overlap in this one holder. The glow comes first to lie
  // behind the cards, reaches 8 beyond a card on each side, and starts hidden.
  SceneObject* slots = SceneBuild::Child(view, "Slots", kSlotsAt, {3 * kSlotStep, kCard.y});
  rivals->slotGlow = SceneBuild::AddImage(*slots, "SlotGlow", {0, 0}, {kCard.x + 16, kCard.y + 16}, MatchPalette::ACCENT);
  rivals->slotGlow->raycastTarget = false;
  rivals->slotGlow->gameObject().SetActive(false);
  SceneObject* pinned = SceneBuild::Child(*slots, "Pinned", {0, 0}, {3 * kSlotStep, kCard.y});
  auto* row = pinned->AddComponent<HorizontalLayoutGroup>();
  // The gap plus a card makes one step of 150, and half a gap on the left puts the first card's
  // centre at 75 from the row's edge. In a row 450 wide that is -150 from the middle, exactly
  // where Slot0 stands.
  row->spacing = kSlotStep - kCard.x;
  row->padding.left = (kSlotStep - kCard.x) / 2;
  rivals->pinnedCardsParent = pinned;
  SceneObject* locked = SceneBuild::Child(*slots, "Locked", {0, 0}, {3 * kSlotStep, kCard.y});
  // Centres at -150, 0 and 150, matching the pinned row.
  for (int i = 0; i < 3; ++i) SceneBuild::Child(*locked, "Slot" + std::to_string(i), {(i - 1) * kSlotStep, 0}, kCard);
  rivals->lockedSlotsParent = locked;
  // The box is 56 high and centred 34 below the cards' lower edge, so its top is 34 - 28 = 6 under
  // them.
  SceneObject* rules = SceneBuild::Child(view, "SlotRules", {kSlotsAt.x, kSlotsAt.y - kCard.y / 2 - 34}, {3 * kSlotStep, 56});
  rules->AddComponent<HorizontalLayoutGroup>()->spacing = 6;
  rivals->slotDescriptionsParent = rules;

  // The cards that fit the selected slot, or the hint and the story while none is selected.
  ScrollRect* cards = nullptr;
  // Centred at 120, the grid ends at 120 + 490 = 610; the slider, 12 wide around 624, begins at
  // 618. Changing one width means moving the other.
  rivals->allCardsGrid = ShellViewParts::AddScrollGrid(view, "FittingCards", {kSlotsAt.x - 10, -112}, {980, 250}, kCard,
                                                       {12, 12}, &cards);
  Image* bar = SceneBuild::AddImage(view, "CardsSlider", {kSlotsAt.x + 494, -112}, {12, 250}, MatchPalette::PANEL);
  auto* slider = bar->gameObject().AddComponent<Slider>();
  slider->direction = Slider::Direction::BottomToTop;
  slider->handleRect = &SceneBuild::AddImage(bar->gameObject(), "Handle", {0, 0}, {12, 40}, MatchPalette::ACCENT)->gameObject();
  auto* scrollbar = bar->gameObject().AddComponent<GameScrollbar>();
  // The cards pointer is filled by the AddScrollGrid call above, so the scrollbar has to be wired
  // after it.
  scrollbar->scrollRect = cards;
  rivals->cardsScrollbar = scrollbar;
  // The hint (-50 to 10) and the story (-195 to -65) both lie within the grid's height of -237 to
  // 13, but not on each other, so those two can show together.
  rivals->clickToSelectText =
      ShellViewParts::AddLabel(view, "Hint", {kSlotsAt.x, -20}, {900, 60}, 20, MatchPalette::LIGHT_TEXT, false);
  rivals->storyText =
      ShellViewParts::AddLabel(view, "Story", {kSlotsAt.x, -130}, {820, 130}, 20, MatchPalette::DIM_TEXT, false);

  ShellViewParts::AddBackButton(view, menu);
}

}  // namespace korvath
