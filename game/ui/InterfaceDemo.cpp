/*
 * Maps four messages to a sample dialog, tip, resource tip and icon burst, and shows the first
 * three from Start unless showOnStart is off.
 */
#include "game/ui/InterfaceDemo.h"

#include "game/data/types/GameConstant.h"
#include "game/ui/DialogPanel.h"
#include "game/ui/FlyTipPanel.h"
#include "game/ui/ResFlyTip.h"
#include "game/ui/ResFlyTipBig.h"

namespace game {

static const bool kInterfaceDemoReg = engine::RegisterComponent<InterfaceDemo>("InterfaceDemo");

namespace {
void Dialog() {
  DialogPanel::ShowDialog("Return Home", "You'll lose rewards\nAre you sure?", [] { FlyTipPanel::ShowFlyTip("OK pressed"); }, true);
}
}  // namespace

void InterfaceDemo::Awake() {
  RegisterMessage("ShowDialog", [](const engine::MessageArg&) { Dialog(); });
  RegisterMessage("ShowTip", [](const engine::MessageArg&) { FlyTipPanel::ShowFlyTip("Watch more ads to get it"); });
  // Sent while the coin tip from Start is still counting, this adds to that tip, so +30 becomes
  // +40.
  RegisterMessage("ShowResTip", [](const engine::MessageArg&) { ResFlyTip::AddResTip(GameConstant::ResType::Coin, 10); });
  // 60 lies in the 50 to 1000 band of IconCount, so ten icons fly.
  RegisterMessage("ShowBurst", [](const engine::MessageArg&) { ResFlyTipBig::AddResTip(GameConstant::ResType::Diamond, 60); });
}

void InterfaceDemo::Start() {
  if (!showOnStart) return;
  Dialog();
  FlyTipPanel::ShowFlyTip("Watch more ads to get it");
  ResFlyTip::AddResTip(GameConstant::ResType::Coin, 30);
}

}  // namespace game
