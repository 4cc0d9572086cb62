/*
 * Registers two builders with the runtime, one for the whole rules sheet and one for a single tab.
 * The sheet builder lays out shade, panel, title, back button and pages, and hands the parts that
 * change at run time to the ReferenceSheet component on the root. The tab row stays empty here:
 * the component gets the row and the tab template's name instead. Clicks on the back button and on
 * a tab go straight to a handler of the component on the same template's root.
 */
#include "scene/ReferenceSheetTemplate.h"

#include "cards/StatSize.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/FilterButton.h"
#include "presentation/IconInText.h"
#include "presentation/ReferenceSheet.h"
#include "scene/CardTemplates.h"
#include "scene/MatchPalette.h"
#include "scene/SceneBuild.h"

namespace korvath {
namespace {

constexpr Vec2 kPanelSize{1180, 680};
constexpr Vec2 kTabSize{160, 42};
constexpr Vec2 kPageSize{1120, 520};
// Centred at -220, the text spans -550 to 110 on a page that reaches from -560 to 560, which
// leaves the right side for pictures around x = 340.
constexpr Vec2 kPageTextSize{660, 500};
constexpr float kPageTextX = -220;
constexpr float kPictureX = 340;
constexpr int kPageFontSize = 21;
constexpr float kSampleCardScale = 0.8f;

// The name does double duty: it names the page's object, and BuildSheet compares it to decide
// which pictures the page gets. Renaming "Buying", "War" or "Cards" here alone would drop their
// pictures and leave the matching fields of the sheet unset.
struct Page {
  const char* name;
  const char* text;
};

// The texts carry the icon codes of the game's texts; "\n" breaks a line.
constexpr Page kPages[] = {
    {"Drafting",
     "A match has four rounds. In each round both players draft at the same time: pick one card of the four in "
     "your pool, then the pools pass to the other player.\n\nClick a card to pick it. The line under the round "
     "says who still has to pick.\n\nA card you cannot afford can still be picked: it turns to Waste .wW. and you "
     "get .g3. instead.\n\nWhen both districts are full the round closes with conquest, war and scoring."},
    {"Buying",
     "A card costs the gold .g . at its top left and the resources in the row above it, such as .rI. or .rW..\n\n"
     "Resources your district produces are free. Every resource you lack costs .g1. more, and when your opponent "
     "produces it .EI. that gold goes to them as tax.\n\nEach round you are paid your income .i8..\n\nHold the "
     "pointer on a card to read what it does."},
    {"War",
     "In conquest the attack .a . of both districts is compared for each of three chests: the stronger attackers "
     "win them.\n\nThen comes war: the attacks that get through must be absorbed. Click your own cards to sacrifice "
     "them; each absorbs as much damage as its armor .d ..\n\nThe line under the round names whoever still has to "
     "sacrifice."},
    {"Scoring",
     "At the end of every round each district scores victory points .v . for its culture .c . and, where the "
     "cards say so, for its attack .a ..\n\nChests won in conquest bring points too.\n\nThe player with more "
     "victory points .v?. after the fourth round wins."},
    {"Final Round",
     "In the fourth and final round you do not draft from the table: each player re-buys 8 cards from their own "
     "city, the cards they bought before.\n\nLeftover gold .g . scores as well, so spend it wisely."},
    {"Cards",
     "A card shows its name, its cost .g . and type icon at the top, its ability in the middle and its attack "
     ".a ., culture .c . and armor .d . at the bottom.\n\nTypes such as Infantry .wI., Mounted .wM. or Holy .wH. "
     "matter to many abilities.\n\nYour rival leads your city: its portrait stands beside your name."},
};

// The text goes in with its icon codes unchanged; the IconInText on the same object deals with
// them. Each one is also added to the sheet's iconInTexts, so the sheet can reach the icons of its
// pages, in page order.
Text* AddPageText(SceneObject& page, ReferenceSheet& sheet, const char* text) {
  Text* label = SceneBuild::AddText(page, "Text", {kPageTextX, 0}, kPageTextSize, kPageFontSize, Alignment::UpperLeft);
  label->text = text;
  label->color = MatchPalette::LIGHT_TEXT;
  label->lineSpacing = 1.1f;
  auto* icons = label->gameObject().AddComponent<IconInText>();
  icons->size = StatSize::SIZE_SKILL_TEXT_ICON;
  icons->yOffset = 12;  // onto the middle of the line
  sheet.iconInTexts.emplace_back(icons);
  return label;
}

// A holder on a page's right half, with a caption under it.
SceneObject* AddPicture(SceneObject& page, const char* name, Vec2 position, const char* caption) {
  SceneObject* holder = SceneBuild::Child(page, name, position, {CardTemplates::CARD_WIDTH, CardTemplates::CARD_HEIGHT});
  // The caption is a child of the page, not of the holder, so scaling the holder (as the sample
  // card does) or filling it leaves the caption's size and place alone.
  Text* label = SceneBuild::AddText(page, std::string(name) + "Caption", {position.x, position.y - 100}, {220, 28}, 16,
                                    Alignment::MiddleCenter);
  label->text = caption;
  label->color = MatchPalette::DIM_TEXT;
  return holder;
}

// The component is added first because the later steps store their objects in it. Children draw in
// the order they are added, so the panel covers the shade.
void BuildSheet(SceneObject& root) {
  SceneBuild::Stretch(root);
  auto* sheet = root.AddComponent<ReferenceSheet>();
  root.AddComponent<Image>()->color = MatchPalette::SHADE;  // keeps the screen below from clicks
  SceneObject* panel = SceneBuild::Child(root, "Panel", {0, 0}, kPanelSize);
  panel->AddComponent<Image>()->color = MatchPalette::PANEL;
  Text* title = SceneBuild::AddText(*panel, "Title", {-380, 300}, {400, 50}, 32, Alignment::MiddleLeft);
  title->text = "How to Play";
  title->bold = true;
  title->color = MatchPalette::ACCENT;

  Image* back = SceneBuild::AddImage(*panel, "BackButton", {500, 300}, {140, 46}, MatchPalette::BUTTON);
  back->raycastTarget = true;
  // The listener holds a Ref and tests it before the call, so it does not rely on a raw pointer to
  // the sheet staying valid.
  Ref<ReferenceSheet> target(sheet);
  back->gameObject().AddComponent<Button>()->onClick.AddListener([target] {
    if (target) target->HandleBackButton();
  });
  Text* backLabel = SceneBuild::AddText(back->gameObject(), "Label", {0, 0}, {140, 46}, 22, Alignment::MiddleCenter);
  backLabel->text = "Back";
  backLabel->bold = true;
  backLabel->color = MatchPalette::INK;

  // The row is 1180 - 40 = 1140 wide. Six tabs, one for each page, need 6 * 160 + 5 * 12 = 1020,
  // so there is room for them but not for a seventh, which would bring it to 1192.
  SceneObject* tabs = SceneBuild::Child(*panel, "Tabs", {0, 240}, {kPanelSize.x - 40, kTabSize.y});
  auto* row = tabs->AddComponent<HorizontalLayoutGroup>();
  row->spacing = 12;
  row->childAlignment = Alignment::MiddleCenter;
  sheet->filterButtonsParent = tabs;
  sheet->filterButtonTemplate = ReferenceSheetTemplate::TAB;

  // Centred at -45, the pages span -305 to 215. The tabs' lower edge is at 240 - 21 = 219, so a
  // taller page would run under them.
  SceneObject* content = SceneBuild::Child(*panel, "Pages", {0, -45}, kPageSize);
  sheet->contentParent = content;
  // Pages lie on top of each other at the same place, as children of content in the order of
  // kPages.
  for (const Page& page : kPages) {
    SceneObject* object = SceneBuild::Child(*content, page.name, {0, 0}, kPageSize);
    AddPageText(*object, *sheet, page.text);
    // A std::string makes the comparisons below compare characters; == on two const char* would
    // compare addresses.
    const std::string name = page.name;
    if (name == "Buying") {
      // The holder is stored in the sheet and its icons are added as children, so they move and
      // hide together with it.
      sheet->buyingReference = AddPicture(*object, "BuyingPicture", {kPictureX, 60}, "Gold and resources");
      SceneBuild::AddImage(*sheet->buyingReference, "Gold", {-30, 0}, {50, 50}, Color::White(), "GOLD");
      SceneBuild::AddImage(*sheet->buyingReference, "Iron", {30, 0}, {50, 50}, Color::White(), "rI");
    } else if (name == "War") {
      sheet->combatReference = AddPicture(*object, "CombatPicture", {kPictureX, 60}, "Attack against armor");
      SceneBuild::AddImage(*sheet->combatReference, "Attack", {-30, 0}, {50, 50}, Color::White(), "ATTACK");
      SceneBuild::AddImage(*sheet->combatReference, "Armor", {30, 0}, {50, 50}, Color::White(), "DURABILITY");
    } else if (name == "Cards") {
      // Three holders share the right side at x = 190, 360 and 500. They start empty, without a
      // card. The first rival's caption is blank because "Two rivals" under the second stands for
      // the pair.
      sheet->cardParent = AddPicture(*object, "SampleCard", {kPictureX - 150, 60}, "A card");
      sheet->cardParent->localScale = {kSampleCardScale, kSampleCardScale};  // as the table shows cards
      sheet->rivalCardParent1 = AddPicture(*object, "SampleRival1", {kPictureX + 20, 60}, "");
      sheet->rivalCardParent2 = AddPicture(*object, "SampleRival2", {kPictureX + 160, 60}, "Two rivals");
    }
  }
  sheet->rivalCardTemplate = CardTemplates::RIVAL_CARD;
}

// Image, button and FilterButton all sit on the root, so the whole 160 by 42 area is clickable.
// The image has to be a raycast target for the clicks to arrive.
void BuildTab(SceneObject& root) {
  root.SetSize(kTabSize);
  auto* tab = root.AddComponent<FilterButton>();
  tab->buttonImage = root.AddComponent<Image>();
  tab->buttonImage->sprite = "rulesTab";
  tab->buttonImage->raycastTarget = true;
  tab->darkYellowColor = MatchPalette::ACCENT;  // the selected tab turns gold
  Ref<FilterButton> target(tab);
  root.AddComponent<Button>()->onClick.AddListener([target] {
    if (target) target->HandleClick();
  });
  // The label is left blank and stored in the component, since one template serves every tab.
  tab->text = SceneBuild::AddText(root, "Label", {0, 0}, kTabSize, 19, Alignment::MiddleCenter);
  tab->text->bold = true;
  tab->text->color = MatchPalette::INK;
}

}  // namespace

// BuildSheet stores only the name TAB, so the order of these two registrations does not matter.
void ReferenceSheetTemplate::Register(Runtime& runtime) {
  runtime.RegisterTemplate(NAME, BuildSheet);
  runtime.RegisterTemplate(TAB, BuildTab);
}

}  // namespace korvath
