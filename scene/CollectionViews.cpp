/*
 * Builds the cards view, the card pack view and the loadout dialog, with the small templates they
 * are filled from. Prepare comes first: it registers the templates, declares sprites and installs
 * the CardSeams callbacks through which cards ask about ownership, pins and the view they lie in.
 * BuildView then makes a view by its index, and BuildPackBadge adds the pack button to the main
 * view. The builders wire widgets into components such as CardsView and LoadoutDialog, which do
 * the work at run time. Card and stat templates come from CardTemplates and must be registered
 * separately.
 */
#include "scene/CollectionViews.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "cards/CardSeams.h"
#include "cards/GameData.h"
#include "cards/Stat.h"
#include "engine/GameEngine.h"
#include "metagame/MetagameManager.h"
#include "metagame/RivalFace.h"
#include "platform/runtime/Runtime.h"
#include "platform/sprites/SpriteRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "presentation/CardPhaseIndicator.h"
#include "presentation/FilterButton.h"
#include "presentation/GameButton.h"
#include "presentation/GameScrollbar.h"
#include "presentation/GlowBadge.h"
#include "presentation/IconInText.h"
#include "presentation/PresentationSeams.h"
#include "scene/CardTemplates.h"
#include "scene/MarketingTemplates.h"
#include "scene/MatchPalette.h"
#include "scene/MatchSprites.h"
#include "scene/SceneBuild.h"
#include "shell/CardPack.h"
#include "shell/CardsView.h"
#include "shell/LoadoutDialog.h"
#include "shell/MainMenuManager.h"
#include "shell/OpenCardPackView.h"

namespace korvath {
namespace {

constexpr Color kSecondary{0.3f, 0.33f, 0.4f, 1};
constexpr Color kTab{0.22f, 0.24f, 0.3f, 1};
constexpr Color kWell{0.09f, 0.1f, 0.13f, 0.85f};
constexpr Color kLocked{0.16f, 0.17f, 0.2f, 1};
constexpr Color kPackPurple{0.42f, 0.3f, 0.62f, 1};
constexpr Vec2 kCard{CardTemplates::CARD_WIDTH, CardTemplates::CARD_HEIGHT};
constexpr float kCardGap = 14;
constexpr float kBottomRowY = -292;

using Look = SpriteRegistry::Look;

Text* AddLabel(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, const std::string& text,
               int fontSize, Color color, Alignment alignment = Alignment::MiddleCenter) {
  Text* label = SceneBuild::AddText(parent, name, position, size, fontSize, alignment);
  label->text = text;
  label->color = color;
  // Labels lie on top of buttons and tabs, so they let the pointer through to the face beneath.
  label->raycastTarget = false;
  return label;
}

template <class C>
std::function<void()> Call(C* target, void (C::*call)()) {
  // The returned handler keeps a Ref instead of the raw pointer and tests it on each call, so a
  // button that outlives its target does nothing. The target itself may not be a temporary, but
  // the handler can be copied freely.
  Ref<C> ref(target);
  return [ref, call] {
    if (ref) (ref.Get()->*call)();
  };
}

// Grows a scroll view's content downwards to hold its laid-out children, so that the view scrolls
// over all of them.
class FitContentHeight : public Component {
 public:
  float minHeight = 0;
  float bottomPadding = 14;
  void LateUpdate() override {
    SceneObject& content = gameObject();
    // Measures from the content's top edge down to the lowest bottom edge among its active
    // children. With the pivot at the top, top is 0; a child at y -520 whose rect starts at -75
    // ends at -595, giving a height of 595 + 14 = 609. Hidden children are skipped, and with none
    // active the height falls back to minHeight. Child scale is not taken into account.
    const Rect own = content.rect();
    const float top = own.y + own.height;
    float lowest = top;
    for (int i = 0; i < content.ChildCount(); ++i) {
      SceneObject* child = content.GetChild(i);
      if (child->activeSelf()) lowest = std::min(lowest, child->localPosition().y + child->rect().y);
    }
    const float height = std::max(minHeight, top - lowest + bottomPadding);
    // Resizes only on a difference of more than half a unit, so rounding does not cause a new size
    // on every frame.
    if (std::abs(height - own.height) > 0.5f) content.SetSize({own.width, height});
  }
};

// A scroll view: a clipping viewport with its content anchored at the top.
ScrollRect* AddScrollView(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, bool vertical) {
  SceneObject* view = SceneBuild::Child(parent, name, position, size);
  Image* well = view->AddComponent<Image>();
  well->color = kWell;
  well->raycastTarget = true;  // the wheel and drags reach the view between its items
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->horizontal = !vertical;
  scroll->vertical = vertical;
  SceneObject* content = SceneBuild::Child(*view, "Content", {0, 0}, size);
  // Anchor and pivot both sit at the top centre, so a change of height moves only the bottom edge.
  // With a centred pivot the first row would shift whenever FitContentHeight grew the content.
  content->anchorMin = content->anchorMax = {0.5f, 1};
  content->pivot = {0.5f, 1};
  content->anchoredPosition = {0, 0};
  // The content is never shorter than the viewport, even when it holds few items or none.
  content->AddComponent<FitContentHeight>()->minHeight = size.y;
  scroll->content = content;
  return scroll;
}

// A slider at the side of a scroll view that keeps in step with it.
GameScrollbar* AddScrollbar(SceneObject& parent, Vec2 position, float height, ScrollRect& view) {
  Image* track = SceneBuild::AddImage(parent, "Scrollbar", position, {12, height}, Color(0, 0, 0, 0.45f));
  track->raycastTarget = true;
  auto* slider = track->gameObject().AddComponent<Slider>();
  slider->direction = Slider::Direction::BottomToTop;
  Image* handle = SceneBuild::AddImage(track->gameObject(), "Handle", {0, 0}, {12, 60}, MatchPalette::ACCENT);
  slider->handleRect = &handle->gameObject();
  auto* bar = track->gameObject().AddComponent<GameScrollbar>();
  // The bar sits on the same object as its slider and is told which scroll view to follow. The
  // caller passes the view's own height and y, so that the track lines up with it.
  bar->scrollRect = &view;
  return bar;
}

// ---- templates -----------------------------------------------------------------------------------

void BuildPhaseIcon(SceneObject& root) {
  root.SetSize({30, 30});
  Image* image = root.AddComponent<Image>();
  auto* icon = root.AddComponent<CardPhaseIndicator>();
  icon->image = image;
}

// A card type's tab: its icon and name; the selected one turns light.
void BuildTypeTab(SceneObject& root) {
  const Vec2 size{128, 50};
  root.SetSize(size);
  Image* face = root.AddComponent<Image>();
  face->color = kTab;
  face->raycastTarget = true;
  // The tint is 4 smaller than the tab both ways, so 2 units of the dark face stay visible as a
  // rim. The FilterButton gets this inner image as its buttonImage, while the outer face takes the
  // pointer.
  Image* tint = SceneBuild::AddImage(root, "Face", {0, 0}, size - Vec2{4, 4}, Color::White());
  auto* tab = root.AddComponent<FilterButton>();
  tab->buttonImage = tint;
  tab->icon = SceneBuild::AddImage(root, "Icon", {-40, 0}, {40, 40}, Color::White());
  tab->text = AddLabel(root, "Name", {18, 0}, {84, 40}, "", 17, MatchPalette::INK);
  tab->text->bold = true;
  tab->text->bestFit = true;
  tab->text->minFontSize = 11;
  tab->text->maxFontSize = 17;
  root.AddComponent<GameButton>();
  Ref<FilterButton> target(tab);
  root.AddComponent<Button>()->onClick.AddListener([target] {
    if (target) target->HandleClick();
  });
}

// A rival's button in the loadout's list: portrait, name and a gold rim while selected.
void BuildRivalButton(SceneObject& root) {
  const Vec2 size{230, 64};
  root.SetSize(size);
  Image* face = root.AddComponent<Image>();
  face->color = kTab;
  face->raycastTarget = true;
  auto* tab = root.AddComponent<FilterButton>();
  // The rim comes from drawing order: the accent image covers the full 230 by 64, then Inner
  // covers all but 3 units on each side. Adding Inner first would leave the whole button gold
  // while selected.
  tab->selectedHighlightImage = SceneBuild::AddImage(root, "Selected", {0, 0}, size, MatchPalette::ACCENT);
  SceneBuild::AddImage(root, "Inner", {0, 0}, size - Vec2{6, 6}, kTab);
  tab->bgImage = SceneBuild::AddImage(root, "Frame", {-84, 0}, {50, 50}, Color::White());
  tab->icon = SceneBuild::AddImage(root, "Portrait", {-84, 0}, {40, 40}, Color::White());
  tab->icon->gameObject().AddComponent<RivalFace>();
  tab->icon->raycastTarget = true;
  tab->text = AddLabel(root, "Name", {30, 0}, {150, 44}, "", 20, MatchPalette::LIGHT_TEXT, Alignment::MiddleLeft);
  tab->text->bold = true;
  root.AddComponent<GameButton>();
  Ref<FilterButton> target(tab);
  root.AddComponent<Button>()->onClick.AddListener([target] {
    if (target) target->HandleClick();
  });
}

// A card slot the rival has still to earn: a lock and the progress towards it.
void BuildLockedSlot(SceneObject& root) {
  // As large as a card, so that locked slots and pinned cards fill equal places in the dialog's
  // row.
  root.SetSize(kCard);
  root.AddComponent<Image>()->color = kLocked;
  SceneBuild::AddOutline(root, "Frame", {0, 0}, kCard, MatchPalette::PANEL_LINE, 2);
  SceneBuild::AddImage(root, "Lock", {0, 22}, {50, 50}, Color::White(), "lockIcon");
  AddLabel(root, "Caption", {0, -28}, {100, 24}, "Locked", 16, MatchPalette::DIM_TEXT)->bold = true;
  Text* progress = AddLabel(root, "Description", {0, -54}, {100, 26}, "0/2", 20, MatchPalette::LIGHT_TEXT);
  progress->bold = true;
}

void BuildCountLabel(SceneObject& root) {
  root.SetSize({60, 28});
  Text* text = root.AddComponent<Text>();
  text->fontSize = 20;
  text->bold = true;
  text->alignment = Alignment::MiddleCenter;
  text->color = MatchPalette::LIGHT_TEXT;
}

void BuildPackBurst(SceneObject& root) {
  root.SetSize({10, 10});
  auto* burst = root.AddComponent<ParticleEffect>();
  burst->color = MatchPalette::ACCENT;
  // With no steady emission, all 60 particles come from the burst. The duration equals the
  // lifetime, so the effect lasts just as long as its particles.
  burst->burstCount = 60;
  burst->emissionRate = 0;
  burst->speed = 260;
  burst->lifetime = 0.8f;
  burst->size = 12;
  burst->duration = 0.8f;
  burst->raycastTarget = false;
}

// The loadout dialog: rivals on the left; the chosen rival's guaranteed cards, its slots still to
// earn and the collection's counts on the right; play and cancel below.
void BuildLoadoutDialog(SceneObject& root) {
  SceneBuild::Stretch(root);
  Image* shade = root.AddComponent<Image>();
  shade->color = MatchPalette::SHADE;
  // The shade spans the whole parent and takes the pointer, which keeps clicks from reaching the
  // view behind the open dialog.
  shade->raycastTarget = true;
  const Vec2 size{1120, 610};
  SceneObject* panel = SceneBuild::Child(root, "Panel", {0, -6}, size);
  panel->AddComponent<Image>()->color = MatchPalette::PANEL;
  SceneBuild::AddOutline(*panel, "Frame", {0, 0}, size, MatchPalette::PANEL_LINE, 3);
  auto* dialog = root.AddComponent<LoadoutDialog>();
  dialog->rivalButtonTemplate = CollectionViews::RIVAL_BUTTON;
  dialog->rivalCardTemplate = CardTemplates::RIVAL_CARD;
  dialog->lockedSlotTemplate = CollectionViews::LOCKED_SLOT;
  dialog->textToDuplicateForLabels = CollectionViews::COUNT_LABEL;

  Text* title = AddLabel(*panel, "Title", {0, 272}, {700, 50}, "Choose Your Rival", 34, MatchPalette::ACCENT);
  title->bold = true;

  // The rival list.
  ScrollRect* list = AddScrollView(*panel, "Rivals", {-380, 10}, {250, 460}, true);
  auto* column = list->content->AddComponent<VerticalLayoutGroup>();
  column->spacing = 8;
  column->childAlignment = Alignment::UpperCenter;
  column->padding.top = 8;
  dialog->rivalList = list;
  dialog->filterButtonsParent = list->content;
  dialog->scrollbar = AddScrollbar(*panel, {-243, 10}, 460, *list);

  // The chosen rival.
  dialog->descriptionText = AddLabel(*panel, "Description", {150, 205}, {700, 60}, "", 20, MatchPalette::LIGHT_TEXT);
  dialog->descriptionText->bestFit = true;
  dialog->descriptionText->minFontSize = 14;
  dialog->descriptionText->maxFontSize = 20;
  // Three cards and two gaps: 3 * 110 + 2 * 14 = 358. Pinned cards and locked slots share this one
  // box, the first filling it from the left and the second from the right. With one pin and two
  // locks, the pin takes 110 and the locks 2 * 110 + 14 = 234, leaving exactly one gap of 14. More
  // than three pieces in total would overlap.
  const float slotsWidth = 3 * kCard.x + 2 * kCardGap;
  const Vec2 slotsAt{150, 60};
  SceneObject* locked = SceneBuild::Child(*panel, "LockedSlots", slotsAt, {slotsWidth, kCard.y});
  dialog->lockedSlotsParent = locked;
  auto* lockedRow = locked->AddComponent<HorizontalLayoutGroup>();
  lockedRow->spacing = kCardGap;
  lockedRow->childAlignment = Alignment::MiddleRight;  // the last slots, after the pinned cards
  SceneObject* pinned = SceneBuild::Child(*panel, "PinnedCards", slotsAt, {slotsWidth, kCard.y});
  auto* pinnedRow = pinned->AddComponent<HorizontalLayoutGroup>();
  pinnedRow->spacing = kCardGap;
  pinnedRow->childAlignment = Alignment::MiddleLeft;
  dialog->pinnedCardsParent = pinned;
  SceneObject* two = SceneBuild::Child(*panel, "TwoRivals", slotsAt, {slotsWidth + 60, kCard.y});
  auto* twoRow = two->AddComponent<HorizontalLayoutGroup>();
  // Two rival cards with this gap need 110 + 150 + 110 = 370 of the 418 wide row. The gap lies at
  // the row's centre, where the 120 wide VS label fits between them.
  twoRow->spacing = 150;
  twoRow->childAlignment = Alignment::MiddleCenter;
  dialog->twoSelectedRivalsParent = two;
  dialog->vsText = AddLabel(*panel, "Vs", slotsAt, {120, 60}, "VS", 40, MatchPalette::ACCENT);
  dialog->vsText->bold = true;
  Button* edit = SceneBuild::AddButton(*panel, "Edit", {150 + slotsWidth / 2 + 60, 60}, {76, 76}, kSecondary, "\u270E",
                                       34, MatchPalette::LIGHT_TEXT, Call(dialog, &LoadoutDialog::HandleEditButton));
  dialog->editButton = &edit->gameObject();
  // The caption of the pins goes with the way to change them: both stand only for one rival.
  const Vec2 editAt = edit->gameObject().localPosition();
  // As a child of the edit button, the caption disappears along with it. Its position is therefore
  // relative to the button: the button stands at (150 + 179 + 60, 60) = (389, 60), so the panel
  // position (150, 160) becomes (-239, 100).
  AddLabel(edit->gameObject(), "CardsCaption", Vec2{150, 160} - editAt, {700, 28}, "Guaranteed cards", 18,
           MatchPalette::DIM_TEXT)
      ->bold = true;

  // The collection's counts by type.
  dialog->statsDescriptionText =
      AddLabel(*panel, "CountsCaption", {150, -70}, {700, 28}, "Cards in your collection", 18, MatchPalette::DIM_TEXT);
  dialog->statsDescriptionText->bold = true;
  SceneObject* icons = SceneBuild::Child(*panel, "TypeIcons", {150, -116}, {9 * 70.0f, 56});
  // The icon row and the count row below it share centre, width and spacing. Change these in both
  // rows together, or the counts no longer stand under their icons.
  auto* iconRow = icons->AddComponent<HorizontalLayoutGroup>();
  iconRow->spacing = 16;
  iconRow->childAlignment = Alignment::MiddleCenter;
  dialog->statsParent = icons;
  SceneObject* counts = SceneBuild::Child(*panel, "TypeCounts", {150, -162}, {9 * 70.0f, 28});
  auto* countRow = counts->AddComponent<HorizontalLayoutGroup>();
  countRow->spacing = 16;
  countRow->childAlignment = Alignment::MiddleCenter;
  dialog->labelsParent = counts;

  dialog->zimbrelParent = SceneBuild::Child(*panel, "Promotion", {480, 250}, {80, 80});
  dialog->promotionBadgeTemplate = MarketingTemplates::ZIMBREL_PROMO;
  SceneBuild::AddButton(*panel, "CancelLoadout", {40, -250}, {200, 58}, kSecondary, "Cancel", 24,
                        MatchPalette::LIGHT_TEXT, Call(dialog, &LoadoutDialog::HandleCancelButton));
  SceneBuild::AddButton(*panel, "PlayLoadout", {300, -250}, {240, 64}, MatchPalette::BUTTON, "Play", 30,
                        MatchPalette::INK, Call(dialog, &LoadoutDialog::HandlePlayButton));
}

// ---- the views ---------------------------------------------------------------------------------

SceneObject* BuildCardsView(SceneObject& canvas, MainMenuManager& menu) {
  SceneObject* view = SceneBuild::Stretched(canvas, "CardsView");
  auto* cards = view->AddComponent<CardsView>();
  cards->background = SceneBuild::Stretched(*view, "Backdrop")->AddComponent<Image>();
  cards->background->color = Color(0.07f, 0.09f, 0.12f, 0);
  cards->background->raycastTarget = false;
  cards->filterButtonTemplate = CollectionViews::TYPE_TAB;
  // Room for nine tabs: each takes 128 and a gap of 8, which makes 136.
  SceneObject* tabs = SceneBuild::Child(*view, "Types", {0, 258}, {9 * 136.0f, 50});
  auto* row = tabs->AddComponent<HorizontalLayoutGroup>();
  row->spacing = 8;
  row->childAlignment = Alignment::MiddleCenter;
  cards->filterButtonsParent = tabs;
  Text* description = AddLabel(*view, "Description", {0, 212}, {1000, 34}, "", 22, MatchPalette::LIGHT_TEXT);
  description->gameObject().AddComponent<IconInText>();
  cards->description = description;

  ScrollRect* grid = AddScrollView(*view, "Collection", {-6, -28}, {1210, 430}, true);
  auto* layout = grid->content->AddComponent<GridLayoutGroup>();
  // Nine cards fit in a row, as 9 * 110 + 8 * 16 = 1118 stays within the 1210 wide view and a
  // tenth would need 1244. The bottom padding matches the 14 that FitContentHeight leaves below
  // the last row.
  layout->cellSize = kCard;
  layout->spacing = {16, 18};
  layout->padding.top = 14;
  layout->padding.bottom = 14;
  layout->childAlignment = Alignment::UpperCenter;
  cards->allCardsGrid = layout;
  cards->scrollbar = AddScrollbar(*view, {614, -28}, 430, *grid);

  SceneBuild::AddButton(*view, "Back", {-540, kBottomRowY}, {180, 56}, MatchPalette::BUTTON, "Back", 26,
                        MatchPalette::INK, Call(&menu, &MainMenuManager::MainMenu));
  // The view is handed back hidden, after all its parts are in place; showing it is up to the
  // caller.
  view->SetActive(false);
  return view;
}

SceneObject* BuildPackView(SceneObject& canvas, MainMenuManager& menu) {
  SceneObject* view = SceneBuild::Stretched(canvas, "OpenCardPackView");
  auto* packs = view->AddComponent<OpenCardPackView>();
  packs->burstTemplate = CollectionViews::PACK_BURST;
  AddLabel(*view, "Title", {0, 250}, {700, 60}, "Card Packs", 44, MatchPalette::ACCENT)->bold = true;

  // The pack: it bobs on its holder and opens when pressed.
  SceneObject* holder = SceneBuild::Child(*view, "PackHolder", {0, 0}, {200, 280});
  // The pack is a separate child, so its movement is relative to the holder, which keeps its place
  // in the view. The frame, seal, caption and count are children of the pack and move with it.
  SceneObject* pack = SceneBuild::Child(*holder, "Pack", {0, 0}, {200, 280});
  Image* wrapper = pack->AddComponent<Image>();
  wrapper->color = kPackPurple;
  wrapper->raycastTarget = true;
  SceneBuild::AddOutline(*pack, "Frame", {0, 0}, {200, 280}, MatchPalette::ACCENT, 4);
  SceneBuild::AddImage(*pack, "Seal", {0, 30}, {110, 110}, Color::White(), "cardPack");
  AddLabel(*pack, "Caption", {0, -62}, {180, 30}, "Open", 24, MatchPalette::LIGHT_TEXT)->bold = true;
  Image* badge = SceneBuild::AddImage(*pack, "Count", {88, 128}, {52, 52}, MatchPalette::ATTACK);
  packs->cardPackText = AddLabel(badge->gameObject(), "Text", {0, 0}, {52, 52}, "0", 26, Color::White());
  packs->cardPackText->bold = true;
  pack->AddComponent<GameButton>();
  pack->AddComponent<Button>()->onClick.AddListener(Call(packs, &OpenCardPackView::OpenCardPack));
  packs->openCardPackButton = pack;

  // The message lies on a child object, and the view gets the parent, so that the two are switched
  // on or off as one.
  SceneObject* status = SceneBuild::Child(*view, "Status", {0, 40}, {800, 90});
  AddLabel(*status, "Text", {0, 0}, {800, 90}, OpenCardPackView::NO_PACK_TEXT, 26, MatchPalette::LIGHT_TEXT);
  packs->statusTextObject = status;
  Button* store = SceneBuild::AddButton(*view, "Store", {0, -60}, {220, 60}, MatchPalette::BUTTON, "Store", 28,
                                        MatchPalette::INK, Call(&menu, &MainMenuManager::OpenShopView));
  packs->storeButton = &store->gameObject();
  // Back goes to the pack view's own handler and not straight to the menu as in the cards view, so
  // the view can act before it is left.
  Button* back = SceneBuild::AddButton(*view, "Back", {-540, kBottomRowY}, {180, 56}, kSecondary, "Back", 26,
                                       MatchPalette::LIGHT_TEXT, Call(packs, &OpenCardPackView::OnBackButtonClicked));
  packs->backButton = &back->gameObject();
  Button* done = SceneBuild::AddButton(*view, "Done", {0, kBottomRowY}, {220, 60}, MatchPalette::BUTTON, "Done", 28,
                                       MatchPalette::INK, Call(packs, &OpenCardPackView::OnDoneButtonClicked));
  packs->doneButton = &done->gameObject();
  packs->cardPacksLeftText = AddLabel(*view, "PacksLeft", {0, 196}, {800, 30}, "", 20, MatchPalette::DIM_TEXT);
  // The science total: a stat of its own, not the pool's, as it lives as long as the view.
  Stat* science = view->runtime().Instantiate(CardTemplates::STAT, view)->GetComponent<Stat>();
  science->SetupStat(0, "SCIENCE", std::nullopt, "", StatSize::SIZE_LARGE);
  science->gameObject().SetLocalPosition({520, 250});
  packs->totalScienceStat = science;
  AddLabel(*view, "ScienceCaption", {520, 200}, {160, 26}, "Science", 18, MatchPalette::DIM_TEXT);
  // Where the three items land.
  for (int i = 0; i < OpenCardPackView::ITEMS_PER_PACK; ++i)
    packs->targetLocationObjects.emplace_back(SceneBuild::Child(*view, "Place" + std::to_string(i), {(i - 1) * 270.0f, -10}, kCard));
  view->SetActive(false);
  return view;
}

// Which collection view an object lies in.
CardView ViewOf(const SceneObject& object) {
  // Looks up through the object's parents for a view component and returns the first kind that
  // matches. Anything outside these three, such as a card in a match, gives NONE.
  if (object.GetComponentInParent<CardsView>(true)) return CardView::CARDS;
  if (object.GetComponentInParent<LoadoutDialog>(true)) return CardView::LOADOUT;
  if (object.GetComponentInParent<OpenCardPackView>(true)) return CardView::OPEN_CARD_PACK;
  return CardView::NONE;
}

}  // namespace

// Run this before the views are shown, as they refer to these templates and sprites by name only.
// The seams are shared static callbacks, so a second call replaces the first one's and points them
// at the new menu.
void CollectionViews::Prepare(Runtime& runtime, SpriteRegistry& sprites, MainMenuManager& menu) {
  runtime.RegisterTemplate(PHASE_ICON, BuildPhaseIcon);
  runtime.RegisterTemplate(TYPE_TAB, BuildTypeTab);
  runtime.RegisterTemplate(RIVAL_BUTTON, BuildRivalButton);
  runtime.RegisterTemplate(LOCKED_SLOT, BuildLockedSlot);
  runtime.RegisterTemplate(COUNT_LABEL, BuildCountLabel);
  runtime.RegisterTemplate(PACK_BURST, BuildPackBurst);
  runtime.RegisterTemplate(LoadoutDialog::TEMPLATE, BuildLoadoutDialog);

  // Every rival's portrait, in table order: taken from the tables, as the data loads later.
  std::vector<std::string> rivalIDs;
  // An id that comes up again in the table is added once, at its first place, which keeps the
  // table's order. Without game data or tables the list stays empty and only the sprites that need
  // no rival are asked for.
  if (GameData* data = GameData::instance; data && data->tables)
    for (const auto& [id, rows] : data->tables->rivals)
      if (std::find(rivalIDs.begin(), rivalIDs.end(), id) == rivalIDs.end()) rivalIDs.push_back(id);
  MatchSprites::Declare(sprites, rivalIDs);
  const std::pair<const char*, Color> rarities[] = {{"Starter", Color(0.42f, 0.36f, 0.3f)},
                                                    {"Common", Color(0.55f, 0.57f, 0.6f)},
                                                    {"Rare", Color(0.3f, 0.5f, 0.85f)},
                                                    {"Epic", Color(0.6f, 0.3f, 0.8f)}};
  for (const auto& [word, color] : rarities) {
    // The sprite key is a prefix followed by the rarity word, for example cardBackRare or
    // rivalCardFrameEpic. The words must match those that the users of these keys append.
    sprites.Declare(std::string("cardBack") + word, Look{.shape = SpriteShape::Tile, .letter = U'\u2726', .color = color});
    sprites.Declare(std::string("rivalCardFrame") + word, Look{.color = color, .hollow = true});
  }
  sprites.Declare("cardPack", Look{.shape = SpriteShape::Shield, .letter = U'\u2726', .color = MatchPalette::ACCENT});

  // Cards draw only with a match engine about; this one rests and never starts a match.
  SceneObject* engine = runtime.CreateObject("MenuEngine");
  // Switched off before the engine component is added, so the component is never attached to an
  // active object.
  engine->SetActive(false);
  engine->AddComponent<GameEngine>();
  PresentationSeams::phaseIndicatorTemplate = PHASE_ICON;

  // The callbacks below can outlive the menu, so they hold a Ref and answer false or do nothing
  // once it is gone. They read the user's data on each call, so a newly unlocked card or a changed
  // rival counts at once.
  Ref<MainMenuManager> owner(&menu);
  CardSeams::viewOf = ViewOf;
  CardSeams::userOwnsCard = [owner](const std::string& cardID) {
    if (!owner) return false;
    const std::vector<std::string>& cards = owner->user.unlockedCards();
    // With all cards unlocked the answer is true for any id, without searching the user's list.
    return MetagameManager::AllCardsUnlocked() || std::find(cards.begin(), cards.end(), cardID) != cards.end();
  };
  CardSeams::pinnedForSelectedRival = [owner](const std::string& cardID) {
    if (!owner) return false;
    const User::RivalData* rival = owner->user.FindRivalData(owner->user.rivalID());
    // A selected rival with no stored data has no pins, so the answer is false.
    return rival && std::find(rival->pinnedCards.begin(), rival->pinnedCards.end(), cardID) != rival->pinnedCards.end();
  };
  CardSeams::refreshCardsView = [owner] {
    // Slot 0 is the cards view, matching index 0 in BuildView; renumbering one means changing the
    // other. A view that is not built yet, or has no CardsView, is passed over.
    SceneObject* view = owner ? owner->views[0].Get() : nullptr;
    if (CardsView* cards = view ? view->GetComponent<CardsView>() : nullptr) cards->RefreshUI();
  };
  CardSeams::viewCardClicked = [](CardView view, Card& card) {
    // Only cards in an opened pack react here. A click on a card in the collection or the loadout
    // is ignored by this callback.
    if (view != CardView::OPEN_CARD_PACK) return;
    if (OpenCardPackView* packs = card.gameObject().GetComponentInParent<OpenCardPackView>()) packs->HandleCardClick(card);
  };
}

// The index is the view's place in the menu's list. Only 0 and 3 are built here; other indices
// give nullptr, which the caller has to handle.
SceneObject* CollectionViews::BuildView(int index, SceneObject& canvas, MainMenuManager& menu) {
  switch (index) {
    case 0: return BuildCardsView(canvas, menu);
    case 3: return BuildPackView(canvas, menu);
    default: return nullptr;
  }
}

void CollectionViews::BuildPackBadge(SceneObject& mainView, MainMenuManager& menu) {
  // The button's own caption is left empty, because the icon takes the left part and a separate
  // label is placed to its right.
  Button* button = SceneBuild::AddButton(mainView, "CardPacks", {-560, -196}, {150, 64}, kPackPurple, "", 20,
                                         MatchPalette::LIGHT_TEXT, Call(&menu, &MainMenuManager::ShopView));
  SceneObject& badge = button->gameObject();
  SceneBuild::AddImage(badge, "Icon", {-46, 0}, {40, 40}, Color::White(), "cardPack");
  AddLabel(badge, "Caption", {22, 0}, {90, 40}, "Packs", 20, MatchPalette::LIGHT_TEXT)->bold = true;
  // The count sits over the button's top right corner: its right edge is at 70 + 17 = 87, while
  // the button ends at 75.
  Image* count = SceneBuild::AddImage(badge, "Count", {70, 28}, {34, 34}, MatchPalette::ATTACK);
  auto* pack = badge.AddComponent<CardPack>();
  pack->countText = AddLabel(count->gameObject(), "Text", {0, 0}, {34, 34}, "0", 18, Color::White());
  pack->countText->bold = true;
  auto* glow = badge.AddComponent<GlowBadge>();
  // This glow does not loop: it sparkles for 4 seconds and stops, unlike the looping glow used on
  // cards.
  glow->glowTemplate = CardTemplates::BADGE_GLOW;
  // Gives the menu its handle on the badge, so the count can be updated from there.
  menu.cardPackBadge = pack;
}

}  // namespace korvath
