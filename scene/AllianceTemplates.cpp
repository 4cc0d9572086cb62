/*
 * Builds the alliance screens, dialogs and list rows in code and registers each builder as a named
 * template. A builder receives an empty root object, adds the component that runs the screen,
 * creates the labels and buttons, and stores them in that component's fields. Wire then connects
 * each button to a method of the same component. Register must run before any of these templates
 * is instantiated, while Assign merely gives the manager their names. Positions are offsets from
 * the parent's centre, with y growing upwards.
 */
#include "scene/AllianceTemplates.h"

#include "metagame/AllianceManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "presentation/StaticTooltipShower.h"
#include "scene/MatchPalette.h"
#include "scene/SceneBuild.h"
#include "shell/AllianceDocViewItem.h"
#include "shell/AllianceMemberView.h"
#include "shell/AllianceMembersDialog.h"
#include "shell/AllianceView.h"
#include "shell/JoinAllianceDialog.h"

namespace korvath {
namespace {

// Rows, their holders and the header strips share this width, which is what lets one x offset mean
// the same column in all three.
constexpr float kRowWidth = 640;
constexpr float kRowHeight = 40;

// Player texts (names, descriptions) are shown as typed: markup off.
Text* Label(SceneObject& parent, const char* name, Vec2 position, Vec2 size, int fontSize, Alignment alignment,
            Color color = MatchPalette::INK, bool bold = false) {
  Text* text = SceneBuild::AddText(parent, name, position, size, fontSize, alignment);
  text->color = color;
  text->bold = bold;
  text->richText = false;
  return text;
}

Button* AddButton(SceneObject& parent, const char* name, Vec2 position, Vec2 size, const std::string& caption,
                  Text** captionText = nullptr) {
  // Buttons taller than 40 get the larger font: the 44, 52 and 56 high ones use 22, the 32 high
  // ones in rows use 17.
  Button* button = SceneBuild::AddButton(parent, name, position, size, MatchPalette::BUTTON, caption,
                                         size.y > 40 ? 22 : 17, MatchPalette::INK);
  // For callers that change the caption later; the others leave the pointer null.
  if (captionText) *captionText = SceneBuild::ButtonLabel(*button);
  return button;
}

// The button calls the handler of the component while that lives.
template <typename Owner>
void Wire(Button* button, Owner* owner, void (Owner::*handler)()) {
  // The listener keeps a Ref because a raw pointer could not tell it that the component is gone; a
  // click then does nothing. Owner is deduced from both the pointer and the handler, so the
  // handler must be declared in the component's own class and not inherited from a base.
  Ref<Owner> target(owner);
  button->onClick.AddListener([target, handler] {
    if (target) (target.Get()->*handler)();
  });
}

SceneObject* Panel(SceneObject& root, Vec2 size) {
  SceneObject* panel = SceneBuild::Child(root, "Background", {0, 0}, size);
  panel->AddComponent<Image>()->color = MatchPalette::PANEL_LINE;
  // The inner image is 8 smaller each way, which leaves a border 4 wide in the line colour: a
  // 760×580 panel gets a 752×572 inside. Content is added to the outer object that is returned,
  // after this image.
  SceneBuild::AddImage(*panel, "Inside", {0, 0}, {size.x - 8, size.y - 8}, MatchPalette::PANEL_LIGHT);
  return panel;
}

// A dialog over a shade that keeps the menu below from clicks.
SceneObject* DialogPanel(SceneObject& root, Vec2 size) {
  // The root must fill its parent before the mask is stretched within it, otherwise the shade
  // would cover just part of the menu. The panel is made last, after the shade.
  SceneBuild::Stretch(root);
  SceneBuild::Stretched(root, "Mask")->AddComponent<Image>()->color = MatchPalette::SHADE;
  return Panel(root, size);
}

SceneObject* RowHolder(SceneObject& parent, const char* name, Vec2 position, Vec2 size) {
  SceneObject* holder = SceneBuild::Child(parent, name, position, size);
  // The holder starts empty; rows added later are lined up from its top edge, centred across.
  holder->AddComponent<VerticalLayoutGroup>()->childAlignment = Alignment::UpperCenter;
  return holder;
}

SceneObject* Headers(SceneObject& parent, Vec2 position, std::initializer_list<std::pair<const char*, float>> columns) {
  SceneObject* headers = SceneBuild::Child(parent, "Headers", position, {kRowWidth, 28});
  // The caption is both the object's name and its text. Each x has to repeat the offset of the
  // matching label in the row template, or the heading drifts off its column.
  for (const auto& [caption, x] : columns)
    Label(*headers, caption, {x, 0}, {200, 28}, 16, Alignment::MiddleCenter, MatchPalette::PANEL_LINE, true)->text = caption;
  return headers;
}

void BuildView(SceneObject& root) {
  root.SetSize({760, 580});
  auto* view = root.AddComponent<AllianceView>();
  SceneObject* panel = Panel(root, {760, 580});
  view->allianceName = Label(*panel, "Name", {0, 250}, {700, 44}, 30, Alignment::MiddleCenter, MatchPalette::INK, true);
  view->allianceDescription = Label(*panel, "Description", {0, 212}, {700, 30}, 18, Alignment::MiddleCenter);
  // -200 and 60 are the offsets of the name and status labels in BuildMemberRow.
  view->allianceHeaders = Headers(*panel, {0, 176}, {{"Member", -200}, {"Won Today", 60}});
  view->allianceMembersHolder = RowHolder(*panel, "Members", {0, -34}, {kRowWidth, 400});
  Text* none = Label(*panel, "NoAlliance", {0, 60}, {640, 90}, 22, Alignment::MiddleCenter);
  none->text = "You are not in an alliance yet.\nJoin one or found your own!";
  // The field takes the label's object and not the Text, so the message can be switched on and off
  // as a whole.
  view->noAllianceText = &none->gameObject();
  const Vec2 size{112, 44};
  float x = -310;
  // Six buttons 112 wide at steps of 124 leave gaps of 12. Their centres run from -310 to 310, so
  // the row is centred; a seventh would need a new start and step.
  auto next = [&x] { float at = x; x += 124; return Vec2{at, -250}; };
  struct {
    Ref<Button>& button;
    const char* name;
    void (AllianceView::*handler)();
  } buttons[] = {
      {view->joinAllianceButton, "Join", &AllianceView::HandleJoinButton},
      {view->leaveAllianceButton, "Leave", &AllianceView::HandleLeaveButton},
      {view->inviteAllianceButton, "Invite", &AllianceView::HandleInviteButton},
      {view->collectRewardAllianceButton, "Reward", &AllianceView::HandleCollectRewardButton},
      {view->allianceRequestButton, "Requests", &AllianceView::HandleRequestsButton},
      {view->allianceEditButton, "Edit", &AllianceView::HandleEditButton},
  };
  // The entries hold references to the view's fields, so the assignment at the end of each round
  // fills the view itself. The entry's name serves as object name and caption alike.
  for (auto& entry : buttons) {
    Button* button = AddButton(*panel, entry.name, next(), size, entry.name);
    Wire(button, view, entry.handler);
    entry.button = button;
  }
}

void BuildComingSoon(SceneObject& root) {
  root.SetSize({760, 580});
  // This is the same component as in BuildView, but goOnlineButton is the one field filled here.
  // Code in AllianceView must therefore expect the lists, labels and other buttons to be unset.
  auto* view = root.AddComponent<AllianceView>();
  SceneObject* panel = Panel(root, {760, 580});
  Label(*panel, "Title", {0, 120}, {700, 50}, 32, Alignment::MiddleCenter, MatchPalette::INK, true)->text = "Alliances";
  Label(*panel, "Text", {0, 40}, {640, 80}, 22, Alignment::MiddleCenter)->text =
      "Alliances live on the server.\nGo online to see yours.";
  view->goOnlineButton = AddButton(*panel, "GoOnline", {0, -80}, {220, 56}, "Go Online");
  Wire(view->goOnlineButton.Get(), view, &AllianceView::HandleGoOnlineButton);
}

void BuildDocRow(SceneObject& root) {
  root.SetSize({kRowWidth, kRowHeight});
  auto* row = root.AddComponent<AllianceDocViewItem>();
  row->allianceName = Label(root, "Name", {-220, 0}, {190, kRowHeight}, 18, Alignment::MiddleLeft, MatchPalette::INK, true);
  row->allianceDescription = Label(root, "Description", {-20, 0}, {220, kRowHeight}, 15, Alignment::MiddleLeft);
  row->allianceNumMembers = Label(root, "Members", {130, 0}, {60, kRowHeight}, 18, Alignment::MiddleCenter);
  Text* caption = nullptr;
  // The caption label is kept because this one button serves both joining and requesting. Action
  // covers 170 to 260 and Decline 265 to 315, inside the row's right edge at 320.
  row->actionButton = AddButton(root, "Action", {215, 0}, {90, 32}, "Join", &caption);
  row->actionButtonText = caption;
  // The tooltip sits on the button's own object, so the pointer events that reach the button reach
  // it too.
  row->actionButtonTooltip = row->actionButton->gameObject().AddComponent<StaticTooltipShower>();
  row->removeInviteButton = AddButton(root, "Decline", {290, 0}, {50, 32}, "No");
  Wire(row->actionButton.Get(), row, &AllianceDocViewItem::JoinOrRequestAlliance);
  Wire(row->removeInviteButton.Get(), row, &AllianceDocViewItem::RemoveInvite);
}

void BuildJoinDialog(SceneObject& root) {
  auto* dialog = root.AddComponent<JoinAllianceDialog>();
  // The dialog creates its rows by this name, so the row template has to be registered as well.
  dialog->rowTemplate = AllianceTemplates::DOC_ROW;
  SceneObject* panel = DialogPanel(root, {720, 620});
  // One layout serves both lists: the Ref parameters are the dialog's own fields, and all
  // positions follow from top. With top 270 the headers lie at 238 and the rows are centred at
  // 124, 200 high, so they cover 224 down to 24. The empty message at 180 lies within that area.
  auto section = [&](float top, Ref<Text>& title, Ref<SceneObject>& headers, Ref<SceneObject>& holder, Ref<Text>& empty,
                     const char* name) {
    title = Label(*panel, name, {0, top}, {660, 36}, 24, Alignment::MiddleCenter, MatchPalette::INK, true);
    // The same three offsets as the name, description and member count in BuildDocRow.
    headers = Headers(*panel, {0, top - 32}, {{"Alliance", -220}, {"About", -20}, {"Members", 130}});
    holder = RowHolder(*panel, (std::string(name) + "Rows").c_str(), {0, top - 46 - 100}, {kRowWidth, 200});
    empty = Label(*panel, (std::string(name) + "Empty").c_str(), {0, top - 90}, {640, 40}, 18, Alignment::MiddleCenter,
                  MatchPalette::PANEL_LINE);
  };
  section(270, dialog->allianceInviteTitle, dialog->allianceInviteHeaders, dialog->allianceInviteHolder,
          dialog->noInvitesText, "Invites");
  section(10, dialog->availableAlliancesTitle, dialog->availableAlliancesHeaders, dialog->availableAlliancesHolder,
          dialog->noAlliancesText, "Available");
  dialog->createAllianceButton = AddButton(*panel, "Create", {-90, -270}, {220, 52}, "Create Alliance");
  dialog->closeButton = AddButton(*panel, "Close", {150, -270}, {160, 52}, "Close");
  Wire(dialog->createAllianceButton.Get(), dialog, &JoinAllianceDialog::JoinAllianceDialogCreateAlliance);
  Wire(dialog->closeButton.Get(), dialog, &JoinAllianceDialog::Close);
}

void BuildMemberRow(SceneObject& root) {
  root.SetSize({kRowWidth, kRowHeight});
  auto* row = root.AddComponent<AllianceMemberView>();
  row->memberNameText = Label(root, "Name", {-200, 0}, {220, kRowHeight}, 20, Alignment::MiddleLeft, MatchPalette::INK, true);
  // The name must be hit by the pointer, or the tooltip added next would get no enter and exit
  // events.
  row->memberNameText->raycastTarget = true;
  row->memberNameTooltip = row->memberNameText->gameObject().AddComponent<StaticTooltipShower>();
  row->collectedText = Label(root, "Status", {60, 0}, {120, kRowHeight}, 20, Alignment::MiddleCenter, MatchPalette::INK, true);
  SceneObject* coins = SceneBuild::Child(root, "Coins", {160, 0}, {80, kRowHeight});
  // White leaves the coin sprite in its own colours.
  SceneBuild::AddImage(*coins, "Coin", {-18, 0}, {28, 28}, Color::White(), "COINS");
  // Taken from the manager's constant, so the amount in the row follows the reward that is set
  // there.
  Label(*coins, "Amount", {18, 0}, {40, kRowHeight}, 20, Alignment::MiddleLeft, MatchPalette::INK, true)->text =
      std::to_string(AllianceManager::REWARD_PER_WINNER);
  row->coinRewardStat = coins;
  // The row serves both members and join requests. Accept lies on the coins at 160, and Dismiss
  // overlaps Remove, so the two sets cannot be shown together; AllianceMemberView gets references
  // to all of them to choose.
  row->removeFromAllianceButton = AddButton(root, "Remove", {260, 0}, {100, 32}, "Remove");
  row->acceptRequestButton = AddButton(root, "Accept", {160, 0}, {100, 32}, "Accept");
  row->dismissRequestButton = AddButton(root, "Dismiss", {270, 0}, {100, 32}, "Dismiss");
  Wire(row->removeFromAllianceButton.Get(), row, &AllianceMemberView::RemoveMember);
  Wire(row->acceptRequestButton.Get(), row, &AllianceMemberView::AcceptRequest);
  Wire(row->dismissRequestButton.Get(), row, &AllianceMemberView::DismissRequest);
}

void BuildMembersDialog(SceneObject& root) {
  auto* dialog = root.AddComponent<AllianceMembersDialog>();
  dialog->rowTemplate = AllianceTemplates::MEMBER_ROW;
  SceneObject* panel = DialogPanel(root, {720, 600});
  dialog->allianceTitle = Label(*panel, "Title", {0, 255}, {660, 44}, 28, Alignment::MiddleCenter, MatchPalette::INK, true);
  dialog->rewardHeaderText = Label(*panel, "RewardHeader", {0, 215}, {660, 30}, 18, Alignment::MiddleCenter);
  dialog->rewardHeaderText->text = "10 coins for every member who won yesterday";
  dialog->allianceHeaders = Headers(*panel, {0, 180}, {{"Member", -200}, {"Won", 60}});
  // The holder covers 170 down to -230, and the status line at 40 lies within it.
  dialog->allianceMembersHolder = RowHolder(*panel, "Members", {0, -30}, {kRowWidth, 400});
  dialog->wonYesterdayText = Label(*panel, "WonYesterday", {0, -200}, {640, 28}, 18, Alignment::MiddleCenter);
  dialog->rewardStatusText = Label(*panel, "Status", {0, 40}, {640, 60}, 22, Alignment::MiddleCenter);
  dialog->collectRewardButton = AddButton(*panel, "Collect", {-90, -255}, {200, 52}, "Collect");
  dialog->closeButton = AddButton(*panel, "Close", {150, -255}, {160, 52}, "Close");
  Wire(dialog->collectRewardButton.Get(), dialog, &AllianceMembersDialog::CollectReward);
  Wire(dialog->closeButton.Get(), dialog, &AllianceMembersDialog::Close);
}

}  // namespace

void AllianceTemplates::Register(Runtime& runtime) {
  // The builders run when a template is instantiated, not here. A new screen needs an entry here
  // and, if the manager creates it, one in Assign.
  runtime.RegisterTemplate(VIEW, BuildView);
  runtime.RegisterTemplate(COMING_SOON, BuildComingSoon);
  runtime.RegisterTemplate(JOIN_DIALOG, BuildJoinDialog);
  runtime.RegisterTemplate(DOC_ROW, BuildDocRow);
  runtime.RegisterTemplate(MEMBERS_DIALOG, BuildMembersDialog);
  runtime.RegisterTemplate(MEMBER_ROW, BuildMemberRow);
}

// Each name must be one that Register has paired with a builder. The two row names are also set in
// the dialogs that list them, so a renamed row changes in both places through the shared
// constants.
void AllianceTemplates::Assign(AllianceManager& manager) {
  manager.allianceViewTemplate = VIEW;
  manager.allianceViewComingSoonTemplate = COMING_SOON;
  manager.joinAllianceDialogTemplate = JOIN_DIALOG;
  manager.allianceMembersDialogTemplate = MEMBERS_DIALOG;
  manager.allianceMemberViewTemplate = MEMBER_ROW;
  manager.allianceDocViewItemTemplate = DOC_ROW;
}

}  // namespace korvath
