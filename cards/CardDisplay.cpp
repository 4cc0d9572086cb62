// How a card draws itself: face, stats, shade, phase icon and cost icons.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "cards/Card.h"
#include "cards/CardSeams.h"
#include "cards/Player.h"
#include "cards/ResourcePool.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/MatchShell.h"
#include "engine/MatchTutorial.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/CardEffects.h"
#include "presentation/CardPhaseIndicator.h"
#include "presentation/ColorEnumHelper.h"
#include "presentation/IconInText.h"
#include "presentation/PresentationSeams.h"
#include "presentation/SpriteReferences.h"

namespace korvath {
namespace {

// Draws a card from its current state: RefreshUI reads the owner, the surrounding view and the
// draw pool, then sets frame, text, shade, stats and cost icons. The view decides much of the
// result, since collection views, the draw pool and the table treat costs and shading differently.
// Cost icons survive a redraw through currentCostStats, shownCostIcons and currentCostsGrid, which
// DestroyCosts and CostStatsIntact treat as one record. Beside the drawing stand lookups on the
// drawn card: stat tooltips, the armor icon's combat warning, type names and sort order.
constexpr float kLockedShade = 0.32f;
constexpr float kShade = 0.55f;

// The frame sprite of a rarity.
const std::string& FrameSpriteKey(RarityEnum rarity) {
  static const std::string kStarter = "cardFrameStarter", kCommon = "cardFrameCommon", kRare = "cardFrameRare",
                           kEpic = "cardFrameEpic", kNone = "cardFrame";
  switch (rarity) {
    case RarityEnum::RARITY_STARTER_CARD: return kStarter;
    case RarityEnum::RARITY_COMMON_CARD: return kCommon;
    case RarityEnum::RARITY_RARE_CARD:
    case RarityEnum::RARITY_RARE_RIVAL: return kRare;
    case RarityEnum::RARITY_EPIC_CARD:
    case RarityEnum::RARITY_EPIC_RIVAL: return kEpic;
  }
  // Reached by any rarity without a case above, so the caller still gets a valid reference to a
  // string that outlives the call.
  return kNone;
}

// The frames of the cost icons.
const std::string kResourceFrame = "resourceFrame";
const std::string kResourceFrameSmall = "resourceFrameSm";
// Used in the draw pool for a discounted card when the player's own resource pool can supply the
// resource.
const std::string kResourceHaveFrame = "resourceHaveFrame";
const std::string kResourceEnemyFrame = "resourceEnemyFrame";

// These overloads accept an unset widget, so a template that lacks one needs no check at the call.
void SetActive(const Ref<Stat>& stat, bool active) {
  if (stat) stat->gameObject().SetActive(active);
}

void SetActive(const Ref<Image>& image, bool active) {
  if (image) image->gameObject().SetActive(active);
}

}  // namespace

// Without a registered viewOf the card counts as being in no view: the view tests below are then
// false and costs are not laid out vertically.
CardView Card::view() const { return CardSeams::viewOf ? CardSeams::viewOf(gameObject()) : CardView::NONE; }

bool Card::inCardsView() const { return view() == CardView::CARDS; }
bool Card::inLoadout() const { return view() == CardView::LOADOUT; }
bool Card::inRivalsView() const { return view() == CardView::RIVALS; }
bool Card::inCampaignsView() const { return view() == CardView::CAMPAIGNS; }
bool Card::inOpenCardPackView() const { return view() == CardView::OPEN_CARD_PACK; }

bool Card::useVerticalCostsDisplay() const {
  CardView shown = view();
  return shown == CardView::CARDS || shown == CardView::LOADOUT || shown == CardView::RIVALS ||
         shown == CardView::OPEN_CARD_PACK;
}

DrawPool* Card::drawPool() const { return DrawPool::Holding(gameObject()); }

// A card directly under the scene root counts as having no parent, which keeps RefreshUI from
// drawing a card that nobody has put anywhere yet.
bool Card::HasParentObject() const {
  SceneObject* parent = gameObject().parent();
  return parent && parent != &runtime().root();
}

void Card::RefreshUI(PendingAction* invoker) {
  GameEngine* engine = GameEngine::instance;  // none in the menus' own scene
  if (destroyed || !HasParentObject()) return;
  const CardView shownIn = view();
  DrawPool* pool = drawPool();
  Player* player = GetCurrentPlayer();
  CardEffects* effects = GetComponent<CardEffects>();
  const bool backShown = effects && effects->IsCardBackImageActive();
  const bool vertical = useVerticalCostsDisplay();
  // Without a discount each resource counts as one on top of the gold: 2 gold and 3 resources show
  // 5. The pool is captured so that the parents are not searched again.
  auto shownCost = [this, pool] {
    return costDiscounted ? DiscountedCostIn(pool) : goldCost() + static_cast<int>(resourceCosts().size());
  };

  // Cost grid.
  SceneObject* grid = nullptr;
  // An unplaced card in the draw pool draws its costs in the pool's grid for its direction,
  // outside the card itself. A placed card falls through to the second test, and with no grid at
  // all its old cost icons are removed further down.
  if (!placed() && pool) grid = pool->GetCostsGrid(pool->GetDirectionOfCard(this));
  else if (vertical) grid = cardsViewCostsGrid.Get();

  // Frame.
  bool pinned;
  // In these two views the pin comes from the selected rival and ignores drawnAsPinnedCard; with
  // no callback registered the card is not pinned.
  if (shownIn == CardView::RIVALS || shownIn == CardView::LOADOUT)
    pinned = CardSeams::pinnedForSelectedRival && CardSeams::pinnedForSelectedRival(cardID);
  else if (MatchTutorial::Running())
    pinned = false;
  else
    pinned = drawnAsPinnedCard;
  if (bgImage) {
    bgImage->color = ColorEnumHelper::ColorEnumToColor(pinned ? ColorEnum::RivalCard : ColorEnum::White);
    SpriteReferences::SetSprite(FrameSpriteKey(rarity), *bgImage);
  }

  // The ability's area: the collection views keep it clear of their cost column.
  if (SceneObject* area = (vertical ? cardsViewSpecialTextArea : specialTextArea).Get())
    for (SceneObject* part : {specialText ? &specialText->gameObject() : nullptr, generatorGrid.Get()})
      if (part && part->parent() != area) part->SetParent(area, false);

  // Special text.
  if (specialText) {
    const std::string& shown = specialTextOverride.empty() ? shortSpecial : specialTextOverride;
    IconInText* icons = specialText->GetComponent<IconInText>();
    // An override shows only while the card has a special text of its own. Once shortSpecial has
    // been cleared, as Ruin and RemoveAbilities do, a leftover override draws nothing.
    if (shortSpecial.empty() && !shown.empty()) {
      if (icons) icons->Reset();
      specialText->text.clear();
    } else {
      specialText->text = shown;
      // The icons need a canvas to be laid out in, so a card outside any canvas gets the plain
      // text only.
      if (!shown.empty() && icons)
        if (Canvas* canvas = gameObject().GetComponentInParent<Canvas>(true)) icons->Init(canvas, this, false);
    }
  }

  // Shade.
  if (notAllowedImage) {
    Image& shade = *notAllowedImage;
    if (shownIn == CardView::CARDS) {
      // A fade still running from an earlier redraw would overwrite the alpha set here.
      Tweens::KillTweensOf(&shade);
      bool locked = !IsUnlocked();
      shade.color.a = locked ? kLockedShade : 0;
      shade.gameObject().SetActive(locked);
    } else if (!pool || placed() || hideCost) {
      float target = discardedPreResolution ? kShade : 0;
      // Comparing first keeps repeated redraws from queueing a fade that changes nothing.
      if (shade.color.a != target)
        AnimationManager::AddTween(Tweens::Fade(&shade, target, AnimationManager::FADE_DURATION()), invoker);
      shade.gameObject().SetActive(discardedPreResolution);
    } else {
      // An undraftable card disappears as a whole, not just under a shade; the next redraw after
      // the flag is cleared brings it back.
      gameObject().SetActive(!undraftable);
      Tweens::KillTweensOf(&shade);
      bool affordable = CanAffordIn(pool);
      shade.color.a = affordable ? 0 : kShade;
      shade.gameObject().SetActive(!affordable);
    }
  }

  if (titleText) titleText->text = cardName;

  // Phase icon.
  if (shownIn == CardView::RIVALS || shownIn == CardView::CARDS || shownIn == CardView::LOADOUT) {
    // The icon is made once and then reused by later redraws. Without a template the card simply
    // has none.
    if (!phaseIndicator && !PresentationSeams::phaseIndicatorTemplate.get().empty()) {
      SceneObject* icon = runtime().Instantiate(PresentationSeams::phaseIndicatorTemplate, &gameObject());
      icon->SetLocalPosition(CardSeams::printMode ? phaseIndicatorPrintPos : phaseIndicatorPos);
      phaseIndicator = icon->GetComponent<CardPhaseIndicator>();
    }
    if (phaseIndicator) {
      phaseIndicator->phase = phase;
      phaseIndicator->RefreshUI();
    }
  } else if (phaseIndicator) {
    // A card that has moved out of these views must not keep the icon, and the reference is reset
    // so that coming back makes a new one.
    runtime().Destroy(&phaseIndicator->gameObject());
    phaseIndicator.Reset();
  }

  // Face.
  if (backShown) {
    // Hiding is all that happens here: the stats keep their old amounts and are set again when the
    // face returns.
    SetActive(durStat, false);
    SetActive(attStat, false);
    SetActive(culStat, false);
    SetActive(typeStat, false);
    SetActive(bgImage, false);
    SetActive(cardImage, false);
  } else {
    SetActive(cardImage, true);
    SetActive(bgImage, true);
    SetActive(typeStat, true);
    const bool ownSide = engine && engine->IsLocalPlayerOrLocalFriend(player);
    // The first numbers a card shows are no change: they do not pop.
    if (!std::exchange(statsShown_, true))
      for (Stat* stat : {culStat.Get(), durStat.Get(), attStat.Get()})
        if (stat) stat->noPop = true;
    if (durStat) {
      // Only the local side sees pending damage taken off: with durability 5 and 2 pending it
      // reads 3, the other side still 5. The result never shows below 0.
      durStat->Set(invoker, std::max(0, GetCurrentDurability() - (ownSide ? pendingDamage : 0)));
      // Armor that has dropped to 0 stays visible as long as the base is not 0, whereas the attack
      // stat below hides at 0.
      durStat->gameObject().SetActive(durability != 0 || GetCurrentDurability() != 0);
      // Must follow Set, because ColorStat compares the amount now shown with the base value.
      ColorStat(durability, durStat.Get(), durabilityChanges);
    }
    if (attStat) {
      attStat->Set(invoker, GetCurrentAttack());
      attStat->gameObject().SetActive(GetCurrentAttack() > 0);
      ColorStat(attack, attStat.Get(), attackChanges);
    }
    if (culStat) {
      culStat->Set(invoker, GetCurrentCulture());
      culStat->gameObject().SetActive(GetCurrentCulture() != 0);
      ColorStat(culture, culStat.Get(), cultureChanges);
    }
    // Comes after the stats were switched on above, otherwise the tutorial's hiding would be
    // undone in the same redraw.
    if (MatchTutorial::Flag(TutorialFlag::HIDE_WAR)) SetActive(durStat, false);
    if (MatchTutorial::Flag(TutorialFlag::HIDE_SKILLS)) {
      if (specialText) specialText->gameObject().SetActive(false);
      SetActive(typeStat, false);
    }
    // Quiets one redraw only: later changes to these numbers pop again unless a caller sets noPop
    // anew, as Ruin does.
    for (Stat* stat : {costStat.Get(), culStat.Get(), durStat.Get(), attStat.Get()})
      if (stat) stat->noPop = false;
    if (costStat) {
      // This stat gives the total cost in the draw pool; outside it the gold entry in the cost
      // grid takes over.
      costStat->gameObject().SetActive(MatchShell::MatchShown() && pool && !placed() && !hideCost);
      costStat->Set(invoker, shownCost());
      costStat->ColorDefault();
      if (MatchShell::MatchShown() && PaysExtraAttackerCost()) costStat->ColorExtraCost();
    }
    if (typeStat) typeStat->SetIconSprite(SpriteReferences::GetSpriteKeyForType(type));
    if (cardImage) SpriteReferences::SetSprite(SpriteReferences::GetSpriteKeyForTypeBG(type), *cardImage);
  }

  // Cost icons.
  std::vector<CostIcon> wanted;
  // With no grid, an undraftable card or the back showing, wanted stays empty, and the comparison
  // below then clears whatever icons are left.
  if (grid && !undraftable && !backShown) {
    if (!vertical && MatchTutorial::Flag(TutorialFlag::HIDE_ECONOMY)) grid->SetActive(false);
    Player* other = player && engine ? engine->GetOtherPlayer(player) : nullptr;
    const StatSize size = vertical ? StatSize::SIZE_CARD_STAT : StatSize::SIZE_SKILL_TEXT_ICON;
    for (const std::string& resource : resourceCosts()) {
      if (resource.empty()) continue;
      // The first match wins: the small frame in vertical layouts, then a resource the player has,
      // then the plain frame for a player who always pays the bank, and last the enemy frame when
      // the opponent has it.
      const std::string* frame = &kResourceFrame;
      if (vertical)
        frame = &kResourceFrameSmall;
      else if (costDiscounted && player && player->resourcePool && player->resourcePool->GetResourceStat(resource))
        frame = &kResourceHaveFrame;
      else if (player && player->alwaysPayBank)
        frame = &kResourceFrame;
      else if (other && other->resourcePool && other->resourcePool->GetResourceStat(resource))
        frame = &kResourceEnemyFrame;
      wanted.push_back({ResourcePool::SpriteKeyFor(resource), frame, size, std::nullopt});
    }
    // Frame stays null because gold has none; kNoFrame stands in for it when the stat is made.
    if (!pool) wanted.push_back({"GOLD", nullptr, StatSize::SIZE_CARD_STAT, shownCost()});
  }
  // Icons are rebuilt only if the grid, the wanted list or the icons themselves changed, so an
  // ordinary redraw leaves them untouched. DestroyCosts has to run first, since it also forgets
  // the old grid.
  if (grid != currentCostsGrid.Get() || wanted != shownCostIcons || !CostStatsIntact()) {
    DestroyCosts();
    if (grid) currentCostsGrid = grid;
    static const std::string kNoFrame;
    for (const CostIcon& icon : wanted) {
      Stat* stat = Stat::AddStat(grid, icon.gold, icon.spriteKey, std::nullopt, icon.frame ? *icon.frame : kNoFrame,
                                 icon.size);
      // Gold is the last entry in wanted but is shown at the head of the grid; currentCostStats
      // keeps the order of wanted, which CostStatsIntact relies on.
      if (icon.gold) stat->gameObject().SetAsFirstSibling();
      currentCostStats.emplace_back(stat);
    }
    shownCostIcons = std::move(wanted);
  }

  // Collection markers; no card view shows the craft button.
  if (effects) {
    // A locked card in the cards view gets the lock and its tooltip, other views drop both
    // markers, and the campaigns view leaves them as they are.
    if (shownIn == CardView::CARDS && !IsUnlocked()) {
      effects->AddLockedStat(std::nullopt);
      if (effects->lockedStat)
        effects->lockedStat->tooltipOverride =
            cardPackAvailability ? "Earned in card packs" : "Earned by completing a Campaign";
      effects->RemoveScienceStat();
    } else if (shownIn != CardView::CAMPAIGNS) {
      effects->RemoveScienceStat();
      effects->RemoveLockedStat();
    }
    effects->RemoveCraftButton();
  }
}

// Clears all three records together, because currentCostStats and shownCostIcons must match index
// by index. Icons that are already gone are skipped.
void Card::DestroyCosts() {
  for (const Ref<Stat>& stat : currentCostStats)
    if (stat) stat->Release();
  currentCostStats.clear();
  shownCostIcons.clear();
  currentCostsGrid.Reset();
}

bool Card::CostStatsIntact() const {
  if (currentCostStats.size() != shownCostIcons.size()) return false;
  for (size_t i = 0; i < currentCostStats.size(); ++i) {
    // An icon may have been released, moved to another parent or given another sprite since it was
    // drawn. Any of these makes the whole set count as stale, so RefreshUI builds it again.
    const Stat* stat = currentCostStats[i].Get();
    if (!stat || stat->gameObject().parent() != currentCostsGrid.Get() || stat->spriteKey != shownCostIcons[i].spriteKey)
      return false;
  }
  return true;
}

Stat* Card::GetResourceStat(const std::string& resource, int skips) const {
  const std::string key = ResourcePool::SpriteKeyFor(resource);
  for (const Ref<Stat>& stat : currentCostStats) {
    if (!stat || stat->spriteKey != key) continue;
    // Counts down on matching icons only: with two icons of the resource, skips 0 gives the first,
    // 1 the second and 2 none.
    if (skips-- == 0) return stat.Get();
  }
  return nullptr;
}

void Card::ColorStat(int baseValue, Stat* stat, const std::vector<StatChange>& changes) {
  stat->ColorDefault();
  // With no changes and no damage taken the color stays default, so pending damage alone does not
  // make armor look debuffed.
  if (changes.empty() && !(stat == durStat.Get() && damage > 0)) return;
  if (stat->amount() > baseValue) stat->ColorBuffed();
  else if (stat->amount() < baseValue) stat->ColorDebuffed();
}

std::vector<std::string> Card::GetStatTooltips(const Stat* stat) const {
  // Has to come first: a null stat would otherwise equal an unset attStat and return the attack
  // lines.
  if (!stat) return {};
  if (stat == attStat.Get()) return GetChangedStatTooltips(attack, attackChanges);
  if (stat == culStat.Get()) return GetChangedStatTooltips(culture, cultureChanges);
  if (stat != durStat.Get()) return {};
  std::vector<std::string> lines = GetChangedStatTooltips(durability, durabilityChanges);
  if (damage > 0) lines.push_back("Damage: -" + std::to_string(damage));
  return lines;
}

// Gives one line for the base and one for each change in list order: base 3 with a temporary ADD
// of 2 from Forge reads "Base: 3" and "Forge: +2 (temp)".
std::vector<std::string> Card::GetChangedStatTooltips(int startValue, const std::vector<StatChange>& changes) {
  std::vector<std::string> lines{"Base: " + std::to_string(startValue)};
  for (const StatChange& change : changes) {
    std::string value = std::to_string(change.value);
    std::string line = change.sourceName;
    switch (change.type) {
      // The continue moves on to the next change, so an INIT entry leaves no line.
      case StatChangeType::INIT: continue;
      case StatChangeType::ADD:
        // Widened to 64 bits because the absolute value of the smallest int does not fit in an
        // int.
        line += change.value > 0 ? ": +" + value : ": -" + std::to_string(std::abs(int64_t{change.value}));
        break;
      case StatChangeType::MULTIPLY: line += ": x" + value; break;
      case StatChangeType::SET: line += ": =" + value; break;
      case StatChangeType::DIVIDE: line += ": /" + value; break;
    }
    line += change.permanent ? " " : " (temp)";
    lines.push_back(line);
  }
  return lines;
}

void Card::RefreshDurabilityIconForCombat() {
  // With SHOW_SPLITS off the icon keeps whatever color it has.
  if (!SHOW_SPLITS || !durStat || !durStat->icon) return;
  GameEngine* engine = GameEngine::instance;
  Player* player = GetCurrentPlayer();
  bool warn = false;
  if (engine && player && engine->state == StateEnum::STATE_COMBAT && engine->IsLocalPlayerOrLocalFriend(player) &&
      durStat->gameObject().activeSelf()) {
    int damageValue = player->GetCurrentDamageValue();
    int remaining = GetCurrentDurability() - pendingDamage;
    // Warns when the damage is more than twice the armor left: damage 5 against 2 left warns (4 <
    // 5), against 3 it does not (6). A damage value of -1 never warns.
    warn = damageValue != -1 && remaining > 0 && 2 * remaining < damageValue;
  }
  // Written on each call, so a warning goes away as soon as its condition no longer holds.
  durStat->icon->color = warn ? Color(1, 0.92f, 0.016f) : Color::White();
}

// Starter cards need no ownership; with no userOwnsCard callback every other card counts as
// locked.
bool Card::IsUnlocked() const {
  return rarity == RarityEnum::RARITY_STARTER_CARD || (CardSeams::userOwnsCard && CardSeams::userOwnsCard(cardID));
}

std::string Card::GetTypeDisplayName(const std::string& type) {
  struct TypeName {
    const char* type;
    const char* code;
    const char* display;
  };
  static constexpr TypeName kNames[] = {
      {TYPE_INFANTRY, "I", "Infantry"},     {TYPE_MOUNTED, "M", "Mounted"}, {TYPE_RANGED, "R", "Ranged"},
      {TYPE_UNDERWORLD, "U", "Underworld"}, {TYPE_HOLY, "H", "Holy"},       {TYPE_CIVIC, "C", "Civic"},
      {TYPE_FORTIFIED, "F", "Fortified"},   {TYPE_ARTS, "A", "Artistic"},   {TYPE_GENERATOR, "G", "Economic"},
      {TYPE_WASTE, "W", "Waste"},           {TYPE_RUINS, "Q", "Ruins"},
  };
  // Matches the full name or the one-letter code exactly, case included: both "Arts" and "A" give
  // "Artistic".
  for (const TypeName& name : kNames)
    if (type == name.type || type == name.code) return name.display;
  return "";
}

int Card::typeSortIndex() const {
  auto it = std::find(ORDERED_TYPES.begin(), ORDERED_TYPES.end(), type);
  // A type missing from ORDERED_TYPES gives -1 and so sorts ahead of the listed ones.
  return it == ORDERED_TYPES.end() ? -1 : static_cast<int>(it - ORDERED_TYPES.begin());
}

}  // namespace korvath
