/*
 * Swaps short dot codes in a label for invisible placeholders and lays icons over them. Convert
 * creates the icons in text order and rewrites the text, once until Reset. Placing needs the
 * label's layout, so it is spread over frames: PlaceStats schedules it, CheckLineSpacing may alter
 * the spacing and wait, CheckLayout retries while glyphs are missing, and PlaceIcons walks
 * placeholders and icons together.
 */
#include "presentation/IconInText.h"

#include "cards/Card.h"
#include "cards/DeckManager.h"
#include "cards/Stat.h"
#include "engine/GameEngine.h"
#include "engine/LogError.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "presentation/CardPhaseIndicator.h"
#include "presentation/IEmbeddableInText.h"
#include "presentation/PresentationSeams.h"

namespace korvath {

// The letter is fully transparent but still laid out, so its glyph marks the spot for the icon.
const std::string IconInText::_replaceToken = "  <color=#00000000>o</color>  ";

// Dereferenced unchecked, so a Text must sit on the same object.
Text& IconInText::label() const { return *GetComponent<Text>(); }

// Gives the length of the code starting at p, or 0 for none. A code is a dot, a letter, one or two
// characters and a dot: ".g5." gives 4 and ".g12." gives 5. A dot before a space or line break is
// an ordinary full stop.
int IconInText::CodeLength(const std::string& text, size_t p) {
  if (p + 3 >= text.size() || text[p] != '.') return 0;
  char letter = text[p + 1];
  if (letter == ' ' || letter == '\n') return 0;
  if (text[p + 3] == '.') return 4;
  if (p + 4 < text.size() && text[p + 4] == '.') return 5;
  return 0;
}

void IconInText::Init(Canvas* canvasArg, Card* cardArg, bool forceInit) {
  // An inactive label is left as it is, even with forceInit, so Init has to be called again once
  // it is active.
  if (!gameObject().activeInHierarchy()) return;
  if (forceInit) Reset();
  if (!_inited) {
    _inited = true;
    canvas = canvasArg;
    card = cardArg;
    Convert();
  }
  PlaceStats();
}

void IconInText::Reset() {
  // Convert has overwritten the label, so the codes are found again just when the source text is
  // set anew before the next Init.
  if (card) card->specialTextOverride.clear();
  RemoveAllIcons();
  _inited = false;
}

void IconInText::RemoveAllIcons() {
  // Searches the children and not `embeddedIcons`, so stats put there by other code go too. Stats
  // return to their pool, while phase indicators were instantiated here and are destroyed.
  for (Stat* stat : gameObject().GetComponentsInChildren<Stat>(true)) stat->Release();
  for (CardPhaseIndicator* phase : gameObject().GetComponentsInChildren<CardPhaseIndicator>(true))
    runtime().Destroy(&phase->gameObject());
  embeddedIcons.clear();
}

void IconInText::Convert() {
  embeddedIcons.clear();
  const std::string source = label().text;
  // The argument is what lies between the letter and the closing dot: ".g12." has length 5, so 2
  // characters are taken, "12".
  for (size_t p = 0; p + 3 < source.size(); ++p)
    if (int length = CodeLength(source, p)) CreateIcon(source[p + 1], source.substr(p + 2, length - 3));

  std::string converted;
  size_t p = 0;
  while (p < source.size()) {
    size_t dot = source.find('.', p);
    if (dot == std::string::npos) {
      converted.append(source, p, std::string::npos);
      break;
    }
    converted.append(source, p, dot - p);
    if (int length = CodeLength(source, dot)) {
      converted += _replaceToken;
      p = dot + length;
    } else {
      // In "Pay. .g5." the first dot is kept, the search resumes right behind it and the code at
      // the second dot is found.
      converted += '.';
      p = dot + 1;
    }
  }
  // A backslash followed by the letter n in the text becomes a real line break.
  for (size_t at = converted.find("\\n"); at != std::string::npos; at = converted.find("\\n", at + 1))
    converted.replace(at, 2, "\n");

  label().text = converted;
  if (card) card->specialTextOverride = converted;
}

void IconInText::AddStatIcon(std::optional<int> number, const std::string& key, std::optional<std::string> overrideText,
                             const std::string& frame) {
  embeddedIcons.emplace_back(Stat::AddStat(&gameObject(), number, key, std::move(overrideText), frame, size));
}

void IconInText::CreateIcon(char letter, const std::string& argument) {
  std::optional<int> number;
  // A single space means no number, so ".g ." asks for a gold icon without one.
  if (argument != " ") number = GameEngine::Parse(argument);
  // Keeps a missing number missing. ".G5." gives 5 * 1 + 10 = 15 gold and ".K3." gives 3 * 100 + 0
  // = 300 coins.
  auto scaled = [&number](int add, int times) -> std::optional<int> {
    return number ? std::optional<int>(*number * times + add) : std::nullopt;
  };
  char first = argument[0];
  std::string resource = std::string("r") + first;
  switch (letter) {
    case 'g': AddStatIcon(number, "GOLD"); break;
    case 'G': AddStatIcon(scaled(10, 1), "GOLD"); break;
    case 'k': AddStatIcon(number, "COINS"); break;
    case 'K': AddStatIcon(scaled(0, 100), "COINS"); break;
    case 'i': AddStatIcon(number, "INCOME"); break;
    case 's': {
      std::optional<int> cost;
      // The number is a rarity here, not an amount, and is range-checked before the cast. Out of
      // range, or without the seam, the icon gets no number.
      if (number && *number >= 0 && *number <= static_cast<int>(RarityEnum::RARITY_EPIC_RIVAL) &&
          PresentationSeams::scienceCostOfRarity)
        cost = PresentationSeams::scienceCostOfRarity(static_cast<RarityEnum>(*number));
      AddStatIcon(cost, "SCIENCE");
      break;
    }
    case 'v':
      if (first == '?') AddStatIcon(std::nullopt, "VP", "?");
      else AddStatIcon(number, "VP");
      break;
    case 'r':
      if (first == '?') AddStatIcon(std::nullopt, "", "?", "resourceFrame");
      else AddStatIcon(std::nullopt, resource, std::nullopt, "resourceFrame");
      break;
    case 'E': AddStatIcon(std::nullopt, resource, std::nullopt, "resourceEnemyFrame"); break;
    case 'H': AddStatIcon(std::nullopt, resource, std::nullopt, "resourceHaveFrame"); break;
    case 'a': AddStatIcon(number, "ATTACK"); break;
    case 'd': AddStatIcon(number, "DURABILITY"); break;
    case 'c': AddStatIcon(number, "CULTURE"); break;
    case 'w': AddStatIcon(std::nullopt, std::string(1, first)); break;
    case 'p': {
      if (PresentationSeams::phaseIndicatorTemplate.get().empty()) break;
      SceneObject* object = runtime().Instantiate(PresentationSeams::phaseIndicatorTemplate, &gameObject(), false);
      auto* phase = object->GetComponent<CardPhaseIndicator>();
      phase->phase = DeckManager::StringCodeToPhaseEnum(std::string(1, first));
      phase->RefreshUI();
      embeddedIcons.emplace_back(phase);
      break;
    }
    default: break;  // a placeholder without an icon
  }
}

void IconInText::PlaceStats() {
  if (placing_.IsRunning()) return;  // the placing due next frame serves this call too
  // Shared by the callbacks of one placing run, so the count carries over from frame to frame.
  auto attemptsLeft = std::make_shared<int>(PLACING_ATTEMPTS);
  placing_ = NextFrame([this, attemptsLeft] { CheckLineSpacing(attemptsLeft); });
}

void IconInText::CheckLineSpacing(std::shared_ptr<int> attemptsLeft) {
  if (autoIncreaseLineSpacing) {
    Text& text = label();
    // A changed spacing makes the current glyph positions stale, hence the extra frame before they
    // are read.
    float wanted = text.lineCount() == 2 ? 1.25f : 1.0f;
    if (text.lineSpacing != wanted) {
      text.lineSpacing = wanted;
      NextFrame([this, attemptsLeft] { CheckLayout(attemptsLeft); });
      return;
    }
  }
  CheckLayout(attemptsLeft);
}

void IconInText::CheckLayout(std::shared_ptr<int> attemptsLeft) {
  Text& text = label();
  const std::vector<TextGlyph>& glyphs = text.glyphs();
  long corners = 4 * static_cast<long>(glyphs.size());
  // A text of 50 characters needs more than 186 corners, so 47 glyphs pass and 46 cause another
  // try. After the last attempt the icons are placed with the glyphs there are.
  if (corners <= 4 * static_cast<long>(text.text.size()) - 14) {
    Log::Debug("IconInText layout has " + std::to_string(corners) + " corner points");
    if (--*attemptsLeft > 0) {
      NextFrame([this, attemptsLeft] { CheckLineSpacing(attemptsLeft); });
      return;
    }
  }
  PlaceIcons(glyphs);
}

std::vector<Ref<Component>> IconInText::EmbeddablesUnderLabel() const {
  std::vector<Ref<Component>> found;
  for (IEmbeddableInText* icon : gameObject().GetComponentsInChildren<IEmbeddableInText>())
    found.emplace_back(dynamic_cast<Component*>(icon));
  return found;
}

void IconInText::PlaceIcons(const std::vector<TextGlyph>& glyphs) {
  const std::string& t = label().text;
  const long corners = 4 * static_cast<long>(glyphs.size());
  const long length = static_cast<long>(t.size());
  // Glyph corners are divided by this to get local units; without a canvas they are used as they
  // are.
  const float s = canvas ? canvas->scaleFactor() : 1;
  // The icons made for the text, then those found under the label once these run out.
  const std::vector<Ref<Component>>* queue = &embeddedIcons;
  std::vector<Ref<Component>> found;
  size_t head = 0;  // the next icon of queue to place

  for (long i = 0; i < length - 3; ++i) {
    // Straight to the next token; past the laid out glyphs none is placed.
    const size_t next = t.find(_replaceToken, static_cast<size_t>(i));
    if (next == std::string::npos) break;
    i = static_cast<long>(next);
    if (i >= length - 3 || corners <= 3 * i) break;
    Component* icon = nullptr;
    while (!icon) {
      if (head == queue->size()) {
        found = EmbeddablesUnderLabel();
        queue = &found;
        head = 0;
        if (found.empty()) return;
      }
      icon = (*queue)[head++].Get();
    }
    // Moves from the start of the token to the character whose glyph carries the icon; the next
    // search goes on behind it.
    i += _oIndex;
    if (4 * i + 2 < corners) {
      Vec2 upperLeft = glyphs[i].corners[0];
      Vec2 lowerRight = glyphs[i].corners[2];
      // Centred across the glyph and set from its lower edge: corners at x 200 and 220 with a
      // scale of 2 give a local x of 105.
      icon->gameObject().SetLocalPosition(
          {(upperLeft.x + lowerRight.x) / 2 / s, lowerRight.y / s + static_cast<float>(yOffset) - 1});
    } else {
      // The icon is used up here but not moved, as its placeholder has no glyph.
      LogError::Log("Text overflowing this card " + (card ? card->cardName : t), false);
    }
  }
}

Stat* IconInText::FindStat(const std::string& spriteKey, std::optional<int> value) const {
  if (embeddedIcons.empty()) return nullptr;
  // CreateIcon makes no icon with the key abilityBonus, so the attack icon answers for it.
  const std::string key = spriteKey == "abilityBonus" ? "ATTACK" : spriteKey;
  // An exact amount wins over order. Asked for 5 gold with icons of 3 and then 4, the search falls
  // through to the first gold icon, the 3.
  if (value)
    for (const Ref<Component>& icon : embeddedIcons)
      if (auto* stat = dynamic_cast<Stat*>(icon.Get()); stat && stat->spriteKey == key && stat->amount() == *value)
        return stat;
  for (const Ref<Component>& icon : embeddedIcons)
    if (auto* stat = dynamic_cast<Stat*>(icon.Get()); stat && stat->spriteKey == key) return stat;
  return nullptr;
}

}  // namespace korvath
