/*
 * Words the titles of the three kinds of shop goods and carries out their purchase. Each purchase
 * opens a saving dialog, sends a request to BackendClient and leaves the rest to the reply, which
 * closes that dialog before it shows a result. Replies may come after the menu has changed, so
 * callbacks hold a Ref to the dialog and read the singletons again. The chat message takes two
 * requests: one pays for the slot, and a second one stores the text once the player has typed and
 * confirmed it.
 */
#include "shell/ShopItem.h"

#include "platform/runtime/SceneObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "presentation/Dialog.h"
#include "presentation/DialogManager.h"
#include "presentation/IconInText.h"
#include "scripted/Campaign.h"
#include "scripted/CampaignManager.h"
#include "services/BackendClient.h"
#include "services/WordFilter.h"
#include "shell/MainMenuManager.h"
#include "shell/ShopView.h"

namespace korvath {
namespace {

// Without a DialogManager the Ref is empty. CloseDialog accepts that, so the purchase methods can
// pass it on unchecked.
Ref<Dialog> OpenSavingDialog() {
  return DialogManager::instance ? Ref<Dialog>(DialogManager::instance->ShowSavingDialog(false, false)) : Ref<Dialog>();
}

void CloseDialog(const Ref<Dialog>& dialog) {
  if (Dialog* open = dialog.Get()) open->Close();
}

// Loading asks for the offers anew, so one that is no longer on sale leaves its tile. Outside a
// scene with a shop view this does nothing.
void ReloadShop() {
  if (ShopView* shop = ShopView::Current()) shop->Load();
}

// The caller's text brings its own leading space: 1 with " Card Pack" gives "1 Card Pack", and 3
// gives "3 Card Packs".
std::string Counted(int count, const std::string& what) { return std::to_string(count) + what + (count >= 2 ? "s" : ""); }

}  // namespace

// ---- card packs ------------------------------------------------------------------------------------

std::optional<std::string> ShopCardPackPayload::GetCardTitle() const { return Counted(numPacks, " Card Pack"); }

void ShopCardPackPayload::GrantItemToUser(int coinsToSpend) { DoBuyCardPack(OpenSavingDialog(), coinsToSpend); }

// Takes over the open dialog and must close it on every path: here when there is no backend,
// otherwise in the reply.
void ShopCardPackPayload::DoBuyCardPack(Ref<Dialog> savingDialog, int coinsToSpend) {
  BackendClient* backend = BackendClient::instance;
  if (!backend) return CloseDialog(savingDialog);
  // The callback gets a copy instead of this payload, because reloading the shop replaces the
  // tiles' items and may release the last reference to it.
  const int packs = numPacks;
  backend->BuyCardPack(coinsToSpend, packs, [savingDialog, packs](bool success) {
    CloseDialog(savingDialog);
    if (!success || !DialogManager::instance) return;
    ReloadShop();
    DialogManager::instance->Show("Success", "You bought " + std::to_string(packs) + " card pack" + (packs == 1 ? "." : "s."),
                                  "Open", std::nullopt, std::nullopt, true, [](Dialog* closed) {
                                    // Only the Open button leads to the packs; closing the dialog
                                    // in another way leaves the player in the shop.
                                    if (closed->button1Pressed && MainMenuManager::instance)
                                      MainMenuManager::instance->OpenCardPackView();
                                  });
  });
}

// ---- campaigns -------------------------------------------------------------------------------------

std::optional<std::string> ShopCampaignPayload::GetCardTitle() const {
  // The title is absent when there is no manager or the ID is unknown, and ShopCard then shows an
  // empty label.
  const Campaign* campaign = CampaignManager::instance ? CampaignManager::instance->GetCampaignByID(campaignID) : nullptr;
  if (!campaign) return std::nullopt;
  return campaign->campaignName;
}

void ShopCampaignPayload::GrantItemToUser(int coinsToSpend) {
  Ref<Dialog> saving = OpenSavingDialog();
  BackendClient* backend = BackendClient::instance;
  if (!backend) return CloseDialog(saving);
  backend->BuyCampaign(coinsToSpend, campaignID, numParts, [saving](bool success) {
    CloseDialog(saving);
    MainMenuManager* menu = MainMenuManager::instance;
    if (!success || !menu || !DialogManager::instance) return;
    SceneObject* campaigns = menu->views[MainMenuManager::CAMPAIGNS_VIEW].Get();
    // With the campaigns view already on screen, the player stays there and needs only an Okay.
    // From elsewhere the shop is reloaded instead, and the dialog offers Play as the way to the
    // campaigns.
    if (campaigns && campaigns->activeInHierarchy()) {
      menu->CampaignsView();  // shows the view again with the new parts
      DialogManager::instance->Show("Success", "You unlocked campaign levels!", "Okay", std::nullopt, std::nullopt, false,
                                    nullptr);
      return;
    }
    ReloadShop();
    DialogManager::instance->Show("Success", "You unlocked campaign levels!", "Play", std::nullopt, std::nullopt, true,
                                  [](Dialog* closed) {
                                    if (closed->button1Pressed && MainMenuManager::instance)
                                      MainMenuManager::instance->CampaignsView();
                                  });
  });
}

// ---- the custom chat message -------------------------------------------------------------------------

std::optional<std::string> ShopCustomEmotePayload::GetCardTitle() const {
  return Counted(numEmotes, " Custom Chat Message");
}

void ShopCustomEmotePayload::GrantItemToUser(int coinsToSpend) { DoBuyCustomEmote(OpenSavingDialog(), coinsToSpend); }

// The flag that keeps the offer away is stored only once the message slot is bought.
void ShopCustomEmotePayload::DoBuyCustomEmote(Ref<Dialog> savingDialog, int coins) {
  BackendClient* backend = BackendClient::instance;
  if (!backend) return CloseDialog(savingDialog);
  // This request spends the coins. The player's text follows in ConfirmCustomEmote at a price of
  // 0, so the slot is paid for once.
  backend->AddCustomEmote("", coins, [savingDialog](bool success) {
    CloseDialog(savingDialog);
    // ShopView's CustomOffers reads this flag, so it is added before the shop reloads.
    if (success && BackendClient::instance)
      BackendClient::instance->AddFlag(User::USERFLAG_BOUGHT_EMOTE_WITH_COINS, nullptr, true);
    ReloadShop();
    // The call needs no check of the outcome here, since CreateCustomEmote asks for text only when
    // the profile holds an empty message.
    CreateCustomEmote();
  });
}

// Can be called at any time: it returns without a dialog when the menu, the dialogs or the message
// list is absent, or when every message already has text.
void ShopCustomEmotePayload::CreateCustomEmote() {
  MainMenuManager* menu = MainMenuManager::instance;
  DialogManager* dialogs = DialogManager::instance;
  if (!menu || !dialogs || !menu->user.customEmotes) return;
  bool hasEmpty = false;
  for (const std::string& emote : *menu->user.customEmotes) hasEmpty = hasEmpty || emote.empty();
  if (!hasEmpty) return;
  Dialog* dialog = dialogs->Show("Customize Chat Message",
                                 "Create your permanent custom chat message. Warning: abusive or vulgar content may be "
                                 "removed.",
                                 std::nullopt, "OK", "Custom message", std::nullopt, nullptr, false, [](Dialog* closed) {
                                   // Leaving without OK stores nothing, so the message stays empty
                                   // and a later call asks again.
                                   if (!closed->button2Pressed || !closed->input1) return;
                                   const std::string typed = closed->input1->text();
                                   // Filtering comes before the confirmation, so the player
                                   // approves the same text that is then sent.
                                   ConfirmCustomEmote(WordFilter::instance ? WordFilter::instance->FilterText(typed, false)
                                                                           : typed);
                                 });
  // The input field belongs to the dialog that Show returns, so its limit of 120 characters can be
  // set only now.
  if (dialog->input1) {
    dialog->input1->characterLimit = MAX_MESSAGE_LENGTH;
    dialog->input1->contentType = ContentType::Standard;
  }
}

// Shows the filtered text for approval and stores it on Create. The close callback keeps its own
// copy, because the reference ends with this call while the dialog stays open.
void ShopCustomEmotePayload::ConfirmCustomEmote(const std::string& filtered) {
  DialogManager* dialogs = DialogManager::instance;
  if (!dialogs) return;
  Dialog* dialog = dialogs->Show("Confirm Message", std::nullopt, "Back", "Create", std::nullopt, false,
                                 [filtered](Dialog* closed) {
                                   // Every closing other than Create goes back to the input
                                   // dialog, which opens without the earlier text.
                                   if (!closed->button2Pressed) return CreateCustomEmote();
                                   Ref<Dialog> saving = OpenSavingDialog();
                                   BackendClient* backend = BackendClient::instance;
                                   if (!backend) return CloseDialog(saving);
                                   backend->AddCustomEmote(filtered, 0, [saving](bool success) {
                                     CloseDialog(saving);
                                     if (!DialogManager::instance) return;
                                     if (success)
                                       DialogManager::instance->Show("Success",
                                                                     "Play a multiplayer game to try out your new message!",
                                                                     "Okay", std::nullopt, std::nullopt, false, nullptr);
                                     else
                                       DialogManager::instance->Show("Error", "Please reload the page to try again", "Okay",
                                                                     std::nullopt, std::nullopt, false, nullptr);
                                   });
                                 });
  // The player's text shows as typed: no markup, no icon codes.
  if (Text* content = dialog->contentText.Get()) {
    // Show was given no body text, so the text object is switched on and filled here.
    content->gameObject().SetActive(true);
    content->richText = false;
    content->text = "Your custom message will be:\n\n" + filtered + "\n\nDoes this look okay?";
  }
}

}  // namespace korvath
