// The menus' pop-up chain, the privacy dialog, the promotions and rating prompts, the buy-a-pack
// offer and the links that open web pages.
#include <memory>

#include "metagame/MetagameManager.h"
#include "metagame/QuestsDialog.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "presentation/Dialog.h"
#include "presentation/DialogManager.h"
#include "presentation/FocusArrow.h"
#include "presentation/FocusManager.h"
#include "presentation/ObjectPoolManager.h"
#include "presentation/PointerDownHandler.h"
#include "scripted/TutorialDialog.h"
#include "scripted/TutorialManager.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "shell/MainMenuManager.h"
#include "shell/MarketingDialogImage.h"
#include "shell/ShopItem.h"
#include "shell/ShopView.h"

namespace korvath {
namespace {

using After = MainMenuManager::ShowDialogAfterAction;

// Counts one event under the category, with an optional subcategory; without a metrics manager
// nothing is logged.
void UserMetric(const std::string& category, const std::string& sc = "") {
  if (MetricsManager::instance) MetricsManager::instance->LogUserMetric(category, 1, sc, "");
}

// The flags go through the backend, which may answer later, so code that runs right after this
// call must not count on HasFlag seeing the flag already.
void StoreFlag(const std::string& flag) {
  if (BackendClient::instance) BackendClient::instance->AddFlag(flag);
}

bool TutorialDialogShowing() {
  DialogManager* dialogs = DialogManager::instance;
  SceneObject* layer = dialogs ? dialogs->LiveLayer() : nullptr;
  TutorialDialog* dialog = layer ? layer->GetComponentInChildren<TutorialDialog>(true) : nullptr;
  // A tutorial dialog that exists but is hidden doesn't count as showing.
  return dialog && dialog->gameObject().activeInHierarchy();
}

// There is no null test here: a caller checks the instance first, or runs from the callback of a
// dialog that the manager has shown.
DialogManager& Dialogs() { return *DialogManager::instance; }

// How far above the Learn button's top the learn tip's panel stands: clear of the arrow, whose
// middle bounces up to 105 less half the button's height above the button's middle (its offsets
// less its swing) and which reaches 28 beyond that (a 40 square turned on its corner).
float ArrowClearance(float buttonHeight) { return 105 - buttonHeight + 28 + 8; }

// The learn tip, as short as its text, above the arrow that points at the Learn button: the
// button and the arrow stay in sight.
void PlaceAboveTheArrow(Dialog& tip, SceneObject& learnButton) {
  if (!tip.backgroundImage) return;
  if (tip.contentText) {
    SceneObject& content = tip.contentText->gameObject();
    // Keeps the width and cuts the height to that of the laid-out text plus 4.
    content.SetSize({content.size().x, tip.contentText->layout().size().y + 4});
  }
  SceneObject& panel = tip.backgroundImage->gameObject();
  Vec2 corners[4];  // lower-left, upper-left, upper-right, lower-right
  learnButton.GetWorldCorners(corners);
  // The corners come in world space and are turned into the space of the panel's parent, because
  // the local position set below is measured there.
  const float buttonTop = panel.parent()->InverseTransformPoint(corners[1]).y;
  const float buttonHeight = buttonTop - panel.parent()->InverseTransformPoint(corners[0]).y;
  // With the pivot at the middle of the lower edge, the position set next is where the panel's
  // bottom stands, whatever its height.
  panel.pivot = {0.5f, 0};
  // For a button 60 high the clearance is 105 - 60 + 28 + 8 = 81 above its top.
  panel.SetLocalPosition({0, buttonTop + ArrowClearance(buttonHeight)});
}

}  // namespace

// ---- the shop and the buy-a-pack offer -----------------------------------------------------------

void MainMenuManager::OpenShopView() {
  SwitchActiveView(views[SHOP_VIEW].Get());
  // The view is switched first and then loaded. The class keyword makes the name mean the type
  // even where a member of the same name would hide it.
  if (class ShopView* shop = ShopView::Current()) shop->Load();
}

// Gives back the dialog so that the caller can keep track of it, or null without a dialog manager.
Dialog* MainMenuManager::AskAndBuyCardPack(bool firstTime) {
  if (!DialogManager::instance) return nullptr;
  return Dialogs().Show("Buy Card Pack",
                        firstTime ? "You have enough coins to buy a card pack!\n\nCard packs cost .K1. ."
                                  : "Spend .K1. to buy a card pack?",
                        "Okay", std::nullopt, std::nullopt, true, [firstTime](Dialog* closed) {
                          // The first offer only tells of the packs: its one button is no purchase.
                          if (firstTime || !closed->button1Pressed || !MetagameManager::instance) return;
                          // The purchase is always the first pack in the shop's list; an empty
                          // list buys nothing.
                          std::vector<ShopItem> packs = MetagameManager::GetCardPackShopItems();
                          if (!packs.empty()) MetagameManager::instance->StartShopItemPurchase(packs.front());
                        });
}

// ---- the chain -----------------------------------------------------------------------------------

void MainMenuManager::CheckAndShowAllDialogs(ShowDialogAfterAction afterAction) {
  // Works down the prompts in order of priority. The newcomer dialogs and the views end the pass
  // when they open, and several of their callbacks start a new pass with the action just taken.
  // Nothing is shown without the main menu view or a dialog manager, or while the game canvas is
  // visible.
  if (!views[MAIN_MENU_VIEW] || !DialogManager::instance || gameCanvasVisible()) return;
  if (!ObjectPoolManager::instance) {
    // Asked for while the scene is still starting (a save loaded as the menus are built): the
    // pass runs once the pools the dialogs draw from exist.
    Ref<MainMenuManager> self(this);
    // The retry comes back through the same tests, so it repeats frame by frame until the pools
    // are there, and it keeps the action it was asked with.
    NextFrame([self, afterAction] {
      if (self) self->CheckAndShowAllDialogs(afterAction);
    });
    return;
  }
  // An empty entry in the custom emotes goes to CreateCustomEmote before any other prompt, and the
  // pass ends there.
  if (user.customEmotes) {
    for (const std::string& emote : *user.customEmotes)
      if (emote.empty()) return ShopCustomEmotePayload::CreateCustomEmote();
  }
  // This one doesn't end the pass: the dialog is moved to a layer of its own, and the prompts
  // below can still open.
  if (user.loaded) CheckAndShowGDPRDialog(false);

  TutorialManager* tutorials = TutorialManager::instance;
  // The newcomer prompts need a loaded profile, and they wait while a tutorial runs, its dialog
  // shows or one of their own dialogs is still open.
  if (user.loaded && !(tutorials && tutorials->inTutorial()) && !_newUserDialog && !TutorialDialogShowing()) {
    const Tutorial* next = user.GetNextTutorialToComplete();
    const Tutorial* first = tutorials && !tutorials->orderedTutorials.empty() ? tutorials->orderedTutorials.front().get() : nullptr;
    // The action covers the pass right after the welcome was closed, when the flag may not be
    // booked yet; the flag covers the later ones.
    const bool skip = afterAction == After::JustSkippedWelcomeScreen || user.HasFlag(User::USERFLAG_NO_SHOW_NEW_USER_SCREEN);
    // With tutorials A, B and C, a player whose next one is A gets the welcome, and one whose next
    // is B goes straight to the learn dialog. With none left, or after skipping, the pass moves on
    // to the learn tip.
    if (next && next == first && !skip) {
      Ref<MainMenuManager> self(this);
      _newUserDialog = Dialogs().Show("Welcome to Korvath!", "A quick 2 player strategy card game.", "Tutorial", "Rulebook",
                                      std::nullopt, true, [self](Dialog* closed) {
                                        if (self) self->HandleIntroDialogSubmit(closed);
                                      });
      return;
    }
    if (next && !skip) return ShowLearnDialog();
    if (!user.HasFlag(User::USERFLAG_NO_SHOW_LEARN_TIP)) {
      // The arrow needs the button, the focus manager and a template; if one is missing, the tip
      // is shown without it.
      FocusArrow* arrow = learnButton && FocusManager::instance && !FocusManager::instance->focusArrowTemplate.empty()
                              ? FocusArrow::ShowArrowAt(learnButton.Get(), 0, 20, 120)
                              : nullptr;
      Ref<MainMenuManager> self(this);
      Dialog* tip = Dialogs().Show(std::nullopt,
                                   "You can always access the tutorials and rulebook from the Learn button on the Main Menu.",
                                   std::nullopt, "Okay", std::nullopt, false, [self](Dialog* closed) {
                                     if (!self) return;
                                     // Has to be emptied before the new pass starts, or that pass
                                     // would take the tip for open and stop.
                                     self->_newUserDialog = nullptr;
                                     closed->RemoveArrow();
                                     // Closed without Okay, the tip stores no flag and can come
                                     // back on a later pass.
                                     if (!closed->button2Pressed || self->user.HasFlag(User::USERFLAG_NO_SHOW_LEARN_TIP)) return;
                                     if (!BackendClient::instance) return;
                                     // The next pass waits for the answer. Started at once, it
                                     // could find the flag still missing and show the same tip
                                     // again.
                                     BackendClient::instance->AddFlag(User::USERFLAG_NO_SHOW_LEARN_TIP, [self](bool) {
                                       if (self) self->CheckAndShowAllDialogs(After::JustClosedANewUserDialog);
                                     }, true);
                                   });
      // The dialog carries the arrow so that its callback can remove it together with the tip.
      tip->_focusArrow = arrow;
      tip->HideMask();
      if (learnButton) PlaceAboveTheArrow(*tip, *learnButton);
      _newUserDialog = tip;
      return;
    }
    // Offered once the coins reach the price of a pack. The flag is stored as the offer opens, so
    // it counts as seen however it is closed.
    if (!user.HasFlag(User::USERFLAG_NO_SHOW_BUY_PACK_TIP) && user.coins() >= MetagameManager::baseCoinsPerCardPack) {
      _newUserDialog = AskAndBuyCardPack(true);
      StoreFlag(User::USERFLAG_NO_SHOW_BUY_PACK_TIP);
      return;
    }
  }
  // Also reached with a profile that isn't loaded, where the block above was passed over; a
  // newcomer dialog still open holds back all that follows.
  if (_newUserDialog) return;
  if (afterAction == After::JustCompletedATutorialAndThereAreMore) return ShowLearnDialog();
  if (TutorialDialogShowing()) return;
  CheckAndShowQuestsDialog(nullptr);
  // After a campaign game the campaigns view ends the pass, so the promotion, the rating prompt
  // and the news wait for another one.
  if (afterAction == After::JustCompletedCampaignGame) return CampaignsView();
  // The store promotion and the rating prompt share one dialog reference, so at most one opens in
  // a pass and the store goes first. The rating prompt held back stores no flags and stays due.
  CheckAndShowSteamStoreDialog(10, 25, 50);
  CheckAndShowRatingsDialog(7, 20);
  if (user.loaded && !user.HasFlag(User::USERFLAG_NO_SHOW_NEWS_2)) {
    Dialogs().Show("New Game Mode!", "Now you can play against a friend on one device!", "Okay", std::nullopt,
                   std::nullopt, false, nullptr);
    StoreFlag(User::USERFLAG_NO_SHOW_NEWS_2);
  }
}

void MainMenuManager::HandleIntroDialogSubmit(Dialog* dialog) {
  // Emptied before the branches, since the learn dialog or a new pass may follow at once.
  _newUserDialog = nullptr;
  if (dialog->button1Pressed) {
    UserMetric("NewUserButton", "Tutorial");
    ShowLearnDialog();
  } else if (dialog->button2Pressed) {
    UserMetric("NewUserButton", "Rules");
    // The rulebook neither stores a flag nor starts a new pass, so the welcome can appear again
    // later.
    Dialogs().ToggleReferenceSheet();
  } else {
    UserMetric("NewUserButton", "Close");
    if (!user.HasFlag(User::USERFLAG_NO_SHOW_NEW_USER_SCREEN)) StoreFlag(User::USERFLAG_NO_SHOW_NEW_USER_SCREEN);
    // The action is passed along because the flag stored just above may not have arrived; without
    // it the new pass could open the welcome again.
    CheckAndShowAllDialogs(After::JustSkippedWelcomeScreen);
  }
}

void MainMenuManager::LaunchTutorialVideo() {
  UserMetric("NewUserButton", "Video");
  OpenPage(webAddresses.tutorialVideo);
  // The page is opened first, and the pass then goes on to whatever prompt is due next.
  CheckAndShowAllDialogs(After::JustClosedANewUserDialog);
}

// ---- the privacy policy --------------------------------------------------------------------------

void MainMenuManager::CheckAndShowGDPRDialog(bool preRegister) {
  if (!DialogManager::instance) return;
  // Before registering, the question is asked whatever the session or the profile says. Otherwise
  // it comes at most once a session, and only online, for a loaded profile without the acceptance
  // flag.
  if (preRegister) {
    shownGDPRDialogThisSession = false;
  } else if (shownGDPRDialogThisSession || isOffline || !user.loaded || user.HasFlag(User::USERFLAG_ACCEPTED_GDPR_DIALOG)) {
    return;
  }
  shownGDPRDialogThisSession = true;
  UserMetric("GDPRDialogView");
  Ref<MainMenuManager> self(this);
  Dialog* dialog = Dialogs().Show(
      "Awesome Privacy Policy",
      "Please read and accept our updated privacy policy BEFORE playing online. Know your privacy rights!",
      "Privacy Policy", preRegister ? "Back" : "Go Offline", "Accept", false, [self, preRegister](Dialog* closed) {
        if (!self) return;
        // The second button is Back or Go Offline. Back also closes the login flow behind it, so
        // the player returns to the menu instead of a half-finished registration.
        if (closed->button2Pressed) {
          if (preRegister) {
            if (Dialog* login = self->_loginFlowDialog.Get()) login->Close();
            self->_loginFlowDialog = nullptr;
            self->RefreshUI();
          } else {
            self->GoOffline();
          }
        } else if (closed->button3Pressed && self->user.loaded) {
          UserMetric("GDPRDialogAcceptPolicy");
          StoreFlag(User::USERFLAG_ACCEPTED_GDPR_DIALOG);
        }
        // The dialog is set to close by hand, so the two answers have to close it here.
        if (closed->button2Pressed || closed->button3Pressed) closed->ManualClose();
      });
  // The link replaces the button's own click listeners, so opening the policy gives no answer and
  // leaves the dialog up.
  AddMarketingLinkToButton(dialog->button1.Get(), webAddresses.privacyPolicy, "GDPRDialogViewPolicy", std::nullopt,
                           nullptr);
  dialog->MoveToGDPRLayer();
  dialog->manualClose = true;
}

// ---- promotions and the rating prompt --------------------------------------------------------------

namespace {

// The highest threshold reached whose flag is missing: the promotion once, and its flag with the
// flags of the lower thresholds.
bool ThresholdDue(const User& user, const NewUserAdjustor& games, const std::vector<std::pair<int, const char*>>& steps,
                  std::vector<const char*>& flagsToAdd) {
  // Goes from the highest step down. With steps at 10, 25 and 50 and 30 games played, 50 isn't
  // reached and 25 is due, so the flags of 25 and 10 are added. Without the lower flag the next
  // pass would fall through to 10 and show the promotion a second time.
  for (size_t i = steps.size(); i-- > 0;) {
    if (!games.HasCompletedNumGames(steps[i].first) || user.HasFlag(steps[i].second)) continue;
    for (size_t j = 0; j <= i; ++j) flagsToAdd.push_back(steps[i - j].second);
    return true;
  }
  return false;
}

}  // namespace

void MainMenuManager::CheckAndShowSteamStoreDialog(int first, int second, int third) {
  // Returns before the flags are gathered, so a promotion blocked by another open dialog is not
  // marked as seen.
  if (_premiumMarketingDialog || !user.loaded) return;
  std::vector<const char*> flags;
  if (!ThresholdDue(user, newUserAdjustor,
                    {{first, User::USERFLAG_NO_SHOW_STEAM_STORE_DIALOG_1},
                     {second, User::USERFLAG_NO_SHOW_STEAM_STORE_DIALOG_2},
                     {third, User::USERFLAG_NO_SHOW_STEAM_STORE_DIALOG_3}},
                    flags))
    return;
  // The flags follow at once, without waiting for the player's answer, so a step shown is a step
  // used up.
  ShowMarketingDialog(false);
  for (const char* flag : flags) StoreFlag(flag);
}

// Works like the desktop store check but with its own flags, so having seen one promotion doesn't
// use up the other.
void MainMenuManager::CheckAndShowMobileStoreDialog(int first, int second, int third) {
  if (_premiumMarketingDialog || !user.loaded) return;
  std::vector<const char*> flags;
  if (!ThresholdDue(user, newUserAdjustor,
                    {{first, User::USERFLAG_NO_SHOW_MOBILE_STORE_DIALOG_1},
                     {second, User::USERFLAG_NO_SHOW_MOBILE_STORE_DIALOG_2},
                     {third, User::USERFLAG_NO_SHOW_MOBILE_STORE_DIALOG_3}},
                    flags))
    return;
  ShowMarketingDialog(true);
  for (const char* flag : flags) StoreFlag(flag);
}

void MainMenuManager::CheckAndShowRatingsDialog(int first, int second) {
  if (_premiumMarketingDialog || !user.loaded) return;
  std::vector<const char*> flags;
  if (!ThresholdDue(user, newUserAdjustor,
                    {{first, User::USERFLAG_NO_SHOW_RATINGS_DIALOG_1}, {second, User::USERFLAG_NO_SHOW_RATINGS_DIALOG_2}},
                    flags))
    return;
  // With steps at 7 and 20, a player who first gets here after 20 games is asked once, and both
  // flags are stored.
  ShowRatingsDialog();
  for (const char* flag : flags) StoreFlag(flag);
}

// Asks in two steps: the first answer leads to a feedback form or to the rating page. Both steps
// sit in the shared promotion reference, which keeps other promotions away until the second one is
// done.
void MainMenuManager::ShowRatingsDialog() {
  if (_premiumMarketingDialog || !DialogManager::instance) return;
  Ref<MainMenuManager> self(this);
  auto forget = [self](Dialog*) {
    if (self) self->_premiumMarketingDialog = nullptr;
  };
  _premiumMarketingDialog = Dialogs().Show(
      "Feedback", "Are you enjoying Korvath?", "Not really", "Yes!", std::nullopt, false, [self, forget](Dialog* closed) {
        if (!self) return;
        // Emptied first, so that closing without an answer frees the reference; the two branches
        // fill it again with their follow-up dialog.
        self->_premiumMarketingDialog = nullptr;
        if (closed->button1Pressed) {
          UserMetric("RatingsDialogEnjoyNo");
          Dialog* feedback = Dialogs().Show("Feedback", "Please tell us how we can improve the game.", "No, thanks",
                                            "Submit", "Feedback", std::nullopt, nullptr, true, [forget](Dialog* done) {
                                              // Only Submit sends the text, which travels as the
                                              // subcategory of the metric.
                                              if (done->button2Pressed && done->input1)
                                                UserMetric("RatingsDialogFeedback", done->input1->text());
                                              forget(done);
                                            });
          if (feedback->input1) feedback->input1->contentType = ContentType::Standard;
          self->_premiumMarketingDialog = feedback;
        } else if (closed->button2Pressed) {
          UserMetric("RatingsDialogEnjoyYes");
          Dialog* rate = Dialogs().Show("Rate Us", "Please take a moment to rate the game.", "No, thanks", "Okay",
                                        std::nullopt, true, forget);
          // The reference has to hold this dialog, because the link's press handler closes
          // whatever it finds there before opening the page.
          self->_premiumMarketingDialog = rate;
          self->AddMarketingLinkToButton(rate->button2.Get(), self->webAddresses.ratingPage, "RatingsDialogRating",
                                         std::nullopt, nullptr);
        }
      });
}

void MainMenuManager::ShowMarketingDialog(bool mobile) {
  if (_premiumMarketingDialog || !DialogManager::instance) return;
  const std::string prefix = mobile ? "Mobile" : "Steam";
  const std::string& pictureTemplate = mobile ? mobileMarketingImage : steamMarketingImage;
  // Without a template the dialog is shown with no picture, and the picture's buttons are passed
  // over below.
  SceneObject* picture = pictureTemplate.empty() ? nullptr : runtime().Instantiate(pictureTemplate, Dialogs().LiveLayer());
  Ref<MainMenuManager> self(this);
  Dialog* dialog = Dialogs().Show(mobile ? "Korvath on Phone/Tablet" : "Korvath on Steam",
                                  "PC/Mac edition with account syncing and cross-platform multiplayer.", "No, thank you",
                                  mobile ? "Learn More" : "Go to Steam", std::nullopt, std::nullopt, picture, true,
                                  [self, prefix](Dialog* closed) {
                                    // Only the refusal is counted here; the other button's link
                                    // counts its own press, so neither is logged twice.
                                    if (closed->button1Pressed) UserMetric("PremiumMarketingDialog", prefix + "No");
                                    if (self) self->_premiumMarketingDialog = nullptr;
                                  });
  _premiumMarketingDialog = dialog;
  if (dialog->backgroundImage) dialog->backgroundImage->gameObject().SetSize({750, 550});
  AddMarketingLinkToButton(dialog->button2.Get(), mobile ? webAddresses.gameWebPage : webAddresses.desktopStore,
                           "PremiumMarketingDialog", prefix + "Yes", nullptr);
  // The picture's buttons are wired only if it has the component, each with a subcategory of its
  // own to tell it from the main button.
  if (auto* image = picture ? picture->GetComponent<MarketingDialogImage>() : nullptr) {
    AddMarketingLinkToButton(image->button1.Get(), mobile ? webAddresses.androidStore : webAddresses.desktopStore,
                             "PremiumMarketingDialog", prefix + "Image1Click", nullptr);
    AddMarketingLinkToButton(image->button2.Get(), mobile ? webAddresses.appleStore : "", "PremiumMarketingDialog",
                             prefix + "Image2Click", nullptr);
  }
}

// ---- links ---------------------------------------------------------------------------------------

void MainMenuManager::AddMarketingLinkToButton(Button* buttonToModify, const std::string& url,
                                               const std::optional<std::string>& eventCategory,
                                               const std::optional<std::string>& eventSubcategory,
                                               std::function<void()> onClick) {
  if (!buttonToModify) return;
  // The button's click actions are dropped for good: from here on it acts when the pointer goes
  // down, not on the click.
  buttonToModify->onClick.RemoveAllListeners();
  // An existing handler is reused and its listeners cleared, so linking the same button twice
  // doesn't open two pages with one press.
  auto* press = buttonToModify->GetComponent<PointerDownHandler>();
  if (!press) press = buttonToModify->gameObject().AddComponent<PointerDownHandler>();
  press->OnPress.RemoveAllListeners();
  Ref<MainMenuManager> self(this);
  // The address and the metric names are copied into the listener, as the press comes long after
  // this call has returned.
  press->OnPress.AddListener([self, url, eventCategory, eventSubcategory, onClick] {
    if (!self) return;
    if (eventCategory) UserMetric(*eventCategory, eventSubcategory.value_or(""));
    // Looks up the promotion open at the moment of the press, not at the time of linking. The
    // reference is emptied before the dialog closes, so a new promotion can take its place.
    if (Dialog* open = self->_premiumMarketingDialog.Get()) {
      self->_premiumMarketingDialog = nullptr;
      open->ManualClose();
    }
    self->OpenPage(url);
    if (onClick) onClick();
  });
}

void MainMenuManager::OpenPage(const std::string& url) {
  Log::Debug("open page " + url);
  // Opening is left to the road the platform has set; without one, or without an address, the
  // request is only logged.
  if (roads.openPage && !url.empty()) roads.openPage(url);
}

// Writes the address to the log and opens nothing.
void MainMenuManager::OpenLinkJSPlugin(const std::string& url) { Log::Debug("OpenLinkJSPlugin called with URL: " + url); }

}  // namespace korvath
