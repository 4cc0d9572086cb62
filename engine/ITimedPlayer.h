#pragma once

namespace korvath {

// What the turn timer needs of a side: whether its move is in, and the moves it sends when its
// time runs out. Player provides it.
class ITimedPlayer {
 public:
  virtual ~ITimedPlayer() = default;
  virtual bool SelectionReady() const = 0;  // Player::selectionReady: the draft choice is confirmed
  virtual bool DoneWithCombat() const = 0;
  virtual void BuyRandomCard() = 0;         // sends a random draftable card of its pool
  virtual void SacrificeRandomCards() = 0;  // sends one random sacrifice
};

}  // namespace korvath
