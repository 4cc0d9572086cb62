// The kinds that change or move cards, on a small board with a match deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "abilities/ReplaceCard.h"
#include "cards/DeckManager.h"
#include "tests/abilities/AbilityScene.h"

namespace korvath {
namespace {

using testing::AbilityLine;
using testing::AbilityScene;
using testing::CardRow;
using testing::Table;

// The cards of the scene are joined by two whose type and phase occur nowhere else in its own
// three, so that a draw by type or by phase has a known result.
class ReplaceAndSwapKindsTest : public ::testing::Test {
 protected:
  ReplaceAndSwapKindsTest() {
    // The card data has to be loaded before the deck, or the deck would be built without sage and
    // tower.
    scene.data->LoadCardData(Table({CardRow("sage", "Holy", "Late"), CardRow("tower", "Fortified", "Medium")}));
    scene.deck->LoadDeck();
  }

  // The card standing where card stood: its replacement, or the card itself.
  static Card* Now(Card* card) { return card->wasReplacedWith ? card->wasReplacedWith.Get() : card; }

  static std::vector<std::string> Ids(const std::vector<Card*>& cards) {
    std::vector<std::string> ids;
    for (const Card* card : cards) ids.push_back(card->cardID);
    return ids;
  }

  // The deck starts with one copy of each card, so 1 means that the copy is still there and 0 that
  // it was drawn.
  int InDeck(const std::string& id) const {
    const std::vector<std::string>& deck = scene.deck->fullDeck;
    return static_cast<int>(std::count(deck.begin(), deck.end(), id));
  }

  // A replacer placed in the top district acting on its own side's last placed card.
  Card* Replacer(const std::string& custom, const std::string& sequence = "") {
    // The ability looks for the most recent card, so a test has to call this first and place the
    // card to be replaced afterwards. excludeSelf keeps the replacer from choosing itself.
    Card* replacer = scene.PlaceCard(scene.top, "poet");
    scene.Create(replacer,
                 AbilityLine("Replace", "PreCombat", "", "type=Any,excludeSelf,mostRecent", "custom=" + custom, sequence));
    return replacer;
  }

  AbilityScene scene;
};

// ---- Replace ----

TEST_F(ReplaceAndSwapKindsTest, ReplaceByNameOrDeckPutsTheNewCardInTheOldOnesPlace) {
  // A card given by name, or by the target's name, is made anew and leaves the deck as it was. The
  // deck kinds take their card out of it: tower is the Fortified card, and sage is the one that
  // fits the Late phase of its target.
  struct Case {
    std::string custom;
    std::string targetId;
    std::vector<std::string> expected;  // any of these ids
    bool fromDeck;
  } cases[] = {
      {"rider", "footman", {"rider"}, false},
      {"nameOfTarget", "footman", {"footman"}, false},
      {"deckSameType", "tower", {"tower"}, true},
      {"deckRedraw", "sage", {"sage"}, true},  // outside the final round: by the target's phase
      {"deckAny", "footman", {"plain", "waste", "footman", "rider", "poet", "sage", "tower"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.custom);
    // Filling the deck again gives back what the row before drew, so that each row can count on
    // one copy of every card.
    scene.deck->LoadDeck();
    Replacer(c.custom);
    Card* old = scene.PlaceCard(scene.top, c.targetId);
    // The place is noted before the firing, since the old card gives it up to its replacement.
    int slot = old->gameObject().GetSiblingIndex();
    scene.Fire(AbilityTrigger::PRE_COMBAT);
    Card* fresh = Now(old);
    // If nothing was replaced, Now returns the old card and the checks below would look at the
    // wrong one, so the test stops here.
    ASSERT_NE(fresh, old);
    EXPECT_TRUE(old->destroyed);
    EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), fresh->cardID), c.expected.end()) << fresh->cardID;
    EXPECT_EQ(fresh->gameObject().GetSiblingIndex(), slot);
    EXPECT_EQ(fresh->GetCurrentPlayer(), scene.top);
    EXPECT_TRUE(fresh->placed());
    // Placing the target takes nothing from the deck, so the count shows only whether the
    // replacement came from there.
    EXPECT_EQ(InDeck(fresh->cardID), c.fromDeck ? 0 : 1);
  }
}

TEST_F(ReplaceAndSwapKindsTest, ReplaceOfASameTypeOnRuinsTakesTheTypeBeforeTheRuin) {
  Replacer("deckSameType");
  Card* ruin = scene.PlaceCard(scene.top, "sage");
  // The card is a Late sage but is said to have been Fortified before its ruin. A draw by phase
  // would bring sage, so tower proves that the earlier type was used.
  ruin->type = Card::TYPE_RUINS;
  ruin->preRuinedType = "Fortified";
  scene.Fire(AbilityTrigger::PRE_COMBAT);
  EXPECT_EQ(Now(ruin)->cardID, "tower");

  Replacer("deckSameType");  // no type known: the phase decides
  Card* unknown = scene.PlaceCard(scene.top, "sage");
  unknown->type = Card::TYPE_RUINS;
  // The earlier type is itself ruins and so tells nothing. The Late phase of the card then leads
  // to sage.
  unknown->preRuinedType = Card::TYPE_RUINS;
  scene.Fire(AbilityTrigger::PRE_COMBAT);
  EXPECT_EQ(Now(unknown)->cardID, "sage");
}

// The value "free" only sets a flag on the target: the card keeps its place, and the other flag,
// undraftable, is not touched.
TEST_F(ReplaceAndSwapKindsTest, ReplaceMarksFreeOrUndraftableWithoutReplacing) {
  Replacer("free");
  Card* target = scene.PlaceCard(scene.top, "footman");
  scene.Fire(AbilityTrigger::PRE_COMBAT);
  EXPECT_EQ(Now(target), target);
  EXPECT_TRUE(target->free);
  EXPECT_FALSE(target->undraftable);
}

TEST_F(ReplaceAndSwapKindsTest, UndraftableNeverTakesAPoolsLastDraftableCard) {
  Card* spoiler = scene.PlaceCard(scene.top, "poet");
  // The sequence doNotTrackTargets lets the second firing search for a target again instead of
  // staying with the card already marked.
  scene.Create(spoiler, AbilityLine("Replace", "PostDraft", "", "fromDrafted,enemy,type=Any", "custom=undraftable",
                                    "doNotTrackTargets"));
  Card* first = scene.Deal(scene.bottom, Direction::UP);
  Card* second = scene.Deal(scene.bottom, Direction::DOWN);
  scene.Fire(AbilityTrigger::POST_DRAFT);
  // Unequal flags mean that exactly one of the two cards is marked; which one is left open.
  EXPECT_NE(first->undraftable, second->undraftable);  // one of them
  scene.Fire(AbilityTrigger::POST_DRAFT);
  EXPECT_NE(first->undraftable, second->undraftable);  // the last draftable card stays so
  // With two cards in the pool and one marked, the second firing could only mark the last one, and
  // that would leave the player nothing to draft.
  EXPECT_EQ(scene.bottom->currentDrawPool->GetDraftableDrawnCards().size(), 1u);
}

TEST_F(ReplaceAndSwapKindsTest, ReplacingTheCardJustSelectedClearsTheSelection) {
  Card* watcher = scene.PlaceCard(scene.top, "poet");
  scene.Create(watcher, AbilityLine("Replace", "SelectDraft", "", "fromTriggeringCard,type=Any", "custom=free", ""));
  Card* chosen = scene.Deal(scene.top, Direction::LEFT);
  // The player is set up as having picked the left card and being ready, so the ability meets a
  // selection that it has to undo.
  scene.top->pendingCardSelection = Direction::LEFT;
  scene.top->selectionReady = true;
  // The chosen card is handed over as the triggering card because fromTriggeringCard looks for the
  // target there. Marking it free is already enough to clear the selection.
  scene.Fire(AbilityTrigger::SELECT_DRAFT_CARD, chosen);
  EXPECT_TRUE(chosen->free);
  EXPECT_EQ(scene.top->pendingCardSelection, Direction::NONE);
  EXPECT_FALSE(scene.top->selectionReady);
}

TEST_F(ReplaceAndSwapKindsTest, WithSwitchTargetAndSelfTheOwnCardIsChanged) {
  // The target is still searched for as usual, but the change then falls on the replacer's own
  // card and the footman stays as it was.
  Card* own = Replacer("free", "switchTargetAndSelf");
  Card* target = scene.PlaceCard(scene.top, "footman");
  scene.Fire(AbilityTrigger::PRE_COMBAT);
  EXPECT_TRUE(own->free);
  EXPECT_FALSE(target->free);
}

TEST_F(ReplaceAndSwapKindsTest, ARedrawInTheFinalRoundTakesACardOfTheOwnCityDeckFirst) {
  // A full city stands for the final round, in which a redraw turns to the player's own city cards
  // instead of the match deck.
  scene.engine->cityFull = true;
  // A city card belongs to the player but waits off the board, so it is given its parent and
  // player here without being placed.
  auto cityCard = [this](const std::string& id) {
    Card* card = scene.data->CreateCard(id);
    card->gameObject().SetParent(scene.top->offscreenCards.Get(), false);
    card->SetPlayer(scene.top);
    return Ref<Card>(card);
  };
  // Deck and discards hold different cards, so the id of the replacement shows which of them was
  // used.
  scene.top->cityDeck = {cityCard("tower")};
  scene.top->cityDiscards = {cityCard("rider")};
  Replacer("deckRedraw");
  Card* old = scene.PlaceCard(scene.top, "footman");
  scene.Fire(AbilityTrigger::PRE_COMBAT);
  // The footman is Early and tower Medium, so the city deck serves its card whatever the phase of
  // the target.
  EXPECT_EQ(Now(old)->cardID, "tower");
  EXPECT_TRUE(scene.top->cityDeck.empty());
  EXPECT_EQ(scene.top->cityDiscards.size(), 1u);

  Replacer("deckRedraw");  // the city deck is empty: the discards serve
  Card* next = scene.PlaceCard(scene.top, "footman");
  scene.Fire(AbilityTrigger::PRE_COMBAT);
  EXPECT_EQ(Now(next)->cardID, "rider");
  EXPECT_TRUE(scene.top->cityDiscards.empty());
}

TEST_F(ReplaceAndSwapKindsTest, AReplaceThatFindsNoCardLeavesTheTargetAloneAndLogs) {
  // Every row leaves the ability without a card: the match deck is emptied, the city deck and
  // discards were never filled, and the last row names a card that the table does not hold.
  struct Case {
    std::string custom;
    bool finalRound;
  } cases[] = {{"deckAny", false}, {"deckSameType", false}, {"deckRedraw", false}, {"deckRedraw", true},
               {"nosuchcard", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.custom);
    // The message is looked for in each row, so lines logged in earlier rows must not count.
    scene.logLines.clear();
    scene.deck->fullDeck.clear();
    scene.engine->cityFull = c.finalRound;
    Replacer(c.custom);
    Card* target = scene.PlaceCard(scene.top, "footman");
    scene.Fire(AbilityTrigger::PRE_COMBAT);
    EXPECT_EQ(Now(target), target);
    EXPECT_FALSE(target->destroyed);
    // The target has to survive untouched: not destroyed, with its own id and still in its
    // district. A search may fail, but it must not remove the old card first.
    EXPECT_EQ(target->cardID, "footman");
    EXPECT_EQ(target->gameObject().parent(), &scene.top->district->gameObject());
    EXPECT_TRUE(scene.Logged("Replace found no card")) << c.custom;
    EXPECT_FALSE(scene.Logged("abandoned"));
  }
}

// ---- Swap ----

TEST_F(ReplaceAndSwapKindsTest, ASwapExchangesPlacesAndOwnersAndReappliesWhatHoldsThere) {
  Card* arena = scene.PlaceCard(scene.top, "poet");  // top's Infantry: +2 culture
  scene.Create(arena, AbilityLine("HasBuff", "Always", "", "type=Infantry,max=-1", "c2", ""));
  Card* swapper = scene.PlaceCard(scene.top, "footman", 1, 1, 3);
  scene.Create(swapper, AbilityLine("SwapCard", "PreCombat", "", "enemy,type=Mounted", "", ""));
  scene.Create(swapper, AbilityLine("GiveBuff", "PostMove", "", "type=Self", "d5", ""));
  Card* drums = scene.PlaceCard(scene.bottom, "poet");  // every bottom card: +1 attack
  scene.Create(drums, AbilityLine("HasBuff", "Always", "", "type=Any,max=-1", "a1", ""));
  // This footman puts the rider at index 2, while the swapper stands at index 1, so the checks can
  // tell an exchange of places from a card that kept its index.
  scene.PlaceCard(scene.bottom, "footman");
  Card* rider = scene.PlaceCard(scene.bottom, "rider", 1, 1, 3);

  // The first firing brings the lasting buffs into force before anything moves: the swapper's
  // culture is 1+2=3 and the rider's attack 1+1=2.
  scene.Fire(AbilityTrigger::POST_DRAFT);
  EXPECT_EQ(swapper->GetCurrentCulture(), 3);
  EXPECT_EQ(rider->GetCurrentAttack(), 2);

  scene.Fire(AbilityTrigger::PRE_COMBAT);
  EXPECT_EQ(swapper->gameObject().parent(), &scene.bottom->district->gameObject());
  EXPECT_EQ(swapper->gameObject().GetSiblingIndex(), 2);
  EXPECT_EQ(swapper->GetCurrentPlayer(), scene.bottom);
  EXPECT_EQ(rider->gameObject().parent(), &scene.top->district->gameObject());
  EXPECT_EQ(rider->gameObject().GetSiblingIndex(), 1);
  EXPECT_EQ(rider->GetCurrentPlayer(), scene.top);
  // Both cards move as they are; unlike a replacement, a swap destroys neither.
  EXPECT_FALSE(swapper->destroyed);
  EXPECT_FALSE(rider->destroyed);
  EXPECT_EQ(Ids(scene.top->district->GetCards()), (std::vector<std::string>{"poet", "rider"}));
  EXPECT_EQ(Ids(scene.bottom->district->GetCards()), (std::vector<std::string>{"poet", "footman", "footman"}));

  EXPECT_EQ(swapper->GetCurrentCulture(), 1);     // top's buff is taken back
  EXPECT_EQ(swapper->GetCurrentAttack(), 2);      // bottom's applies
  // The d5 buff waits for PostMove, so 3+5=8 can only come about if the swap fired that trigger.
  EXPECT_EQ(swapper->GetCurrentDurability(), 8);  // the move was announced
  EXPECT_EQ(rider->GetCurrentAttack(), 1);
  // The rider now stands on top's side but is Mounted, so the buff for Infantry passes it by.
  EXPECT_EQ(rider->GetCurrentCulture(), 1);
}

TEST_F(ReplaceAndSwapKindsTest, OnlyTheFirstTargetIsSwapped) {
  Card* swapper = scene.PlaceCard(scene.top, "footman");
  // Two targets are allowed, but the swapper has only one place to give away.
  scene.Create(swapper, AbilityLine("SwapCard", "PreCombat", "", "enemy,type=Any,max=2", "", ""));
  scene.PlaceCard(scene.bottom, "rider");
  scene.PlaceCard(scene.bottom, "rider");
  scene.Fire(AbilityTrigger::PRE_COMBAT);
  EXPECT_EQ(Ids(scene.top->district->GetCards()), (std::vector<std::string>{"rider"}));
  // Either rider may be the one that moved, so only the number of cards on the bottom side is
  // checked.
  EXPECT_EQ(Ids(scene.bottom->district->GetCards()).size(), 2u);
}

TEST_F(ReplaceAndSwapKindsTest, ASwapWithAPoolCardGivesEachCardTheOtherPlacesPlayer) {
  Card* swapper = scene.PlaceCard(scene.top, "footman");
  scene.Create(swapper, AbilityLine("SwapCard", "PreCombat", "", "fromDrafted,enemy,type=Any", "", ""));
  Card* offered = scene.Deal(scene.bottom, Direction::RIGHT);
  // The parent of the offered card is kept before the firing, because afterwards that card hangs
  // in the district and no longer leads to its old place in the pool.
  SceneObject* slot = offered->gameObject().parent();
  scene.Fire(AbilityTrigger::PRE_COMBAT);
  EXPECT_EQ(swapper->gameObject().parent(), slot);
  EXPECT_EQ(swapper->_player.Get(), scene.bottom);
  EXPECT_EQ(offered->gameObject().parent(), &scene.top->district->gameObject());
  EXPECT_EQ(offered->_player.Get(), scene.top);
}

}  // namespace
}  // namespace korvath
