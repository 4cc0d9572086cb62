#pragma once

#include <string>
#include <vector>

#include "abilities/Ability.h"
#include "abilities/AbilityFactory.h"
#include "engine/GameRandom.h"
#include "tests/engine/CombatScene.h"

namespace korvath::testing {

// The ability columns of a card-table line, the others empty.
inline std::vector<std::string> AbilityLine(const std::string& kind, const std::string& trigger,
                                            const std::string& condition, const std::string& target,
                                            const std::string& value, const std::string& sequence) {
  std::vector<std::string> line(GameData::cardColumns);
  line[AbilityFactory::KIND_COLUMN] = kind;
  line[AbilityFactory::TRIGGER_COLUMN] = trigger;
  line[AbilityFactory::CONDITION_COLUMN] = condition;
  line[AbilityFactory::TARGET_COLUMN] = target;
  line[AbilityFactory::VALUE_COLUMN] = value;
  line[AbilityFactory::SEQUENCE_COLUMN] = sequence;
  return line;
}

// A match board of two players (net player 0 on top) with cards of a few types, and abilities
// built from table columns.
class AbilityScene : public CombatScene {
 public:
  AbilityScene() {
    data->LoadCardData(Table({CardRow("footman", "Infantry", "Early"), CardRow("rider", "Mounted", "Early"),
                              CardRow("poet", "Arts", "Early")}));
  }

  // A card of the table placed in the player's district with these base stats.
  Card* PlaceCard(Player* player, const std::string& id, int attack = 1, int culture = 1, int durability = 3) {
    Card* card = data->CreateCard(id);
    card->attack = attack;
    card->culture = culture;
    card->durability = durability;
    card->gameObject().SetParent(&player->district->gameObject(), false);
    card->SetPlayer(player);
    card->SetPlaced(true);
    return card;
  }

  // The line's ability built on the card as the factory builds it, as the kind given.
  template <class Kind>
  Kind* Build(Card* card, const std::vector<std::string>& line) {
    auto tokens = [&line](int column) { return GameEngine::ParseLine(line[column], false); };
    Kind* ability = card->gameObject().AddComponent<Kind>();
    ability->Init();
    AbilityFactory::InitAbilityTarget(ability->target, tokens(AbilityFactory::TARGET_COLUMN));
    AbilityFactory::InitAbilityValue(ability->value, tokens(AbilityFactory::VALUE_COLUMN));
    ability->trigger = AbilityFactory::ParseAbilityTrigger(line[AbilityFactory::TRIGGER_COLUMN]);
    AbilityFactory::InitAbilityTarget(ability->condition, tokens(AbilityFactory::CONDITION_COLUMN));
    AbilityFactory::InitAbilitySequence(ability->sequence, tokens(AbilityFactory::SEQUENCE_COLUMN));
    ability->PostInit();
    return ability;
  }

  // The factory's own ability for the line: the card's last one.
  Ability* Create(Card* card, const std::vector<std::string>& line) {
    size_t before = card->abilities.size();
    AbilityFactory::CreateAbility(*card, line);
    return card->abilities.size() > before ? card->abilities.back().Get() : nullptr;
  }

  // Fires the trigger through the engine, as a match does, and lets every step run.
  void Fire(AbilityTrigger trigger, Card* triggeringCard = nullptr, Player* triggeringPlayer = nullptr) {
    engine->TriggerAllCardAbilities(AnimationManager::GetNewRootAction(), trigger, triggeringCard, triggeringPlayer);
    Settle();
  }
};

// Whether the replayable generator is where it was, advanced by `draws` steps.
inline bool DrawnSince(SubtractiveRandom before, int draws) {
  for (int i = 0; i < draws; ++i) before.Next();
  SubtractiveRandom now = MatchContext::Current().replayRandom;
  return before.Next() == now.Next() && before.Next() == now.Next();
}

}  // namespace korvath::testing
