// The small self-wiring buttons of the settings screen.
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "game/data/tables/StringTemplate.h"
#include "game/framework/sound/Sound2D.h"
#include "game/framework/bridge/ZPApplication.h"
#include "game/framework/core/ZPUtils.h"
#include "game/ui/buttons/BtnMusic.h"
#include "game/ui/buttons/BtnNotifi.h"
#include "game/ui/buttons/BtnSound.h"
#include "game/ui/buttons/SettingPageButtons.h"

namespace game {

static const bool kBtnMusicReg = engine::RegisterComponent<BtnMusic>("BtnMusic");
static const bool kBtnSoundReg = engine::RegisterComponent<BtnSound>("BtnSound");
static const bool kBtnNotifiReg = engine::RegisterComponent<BtnNotifi>("BtnNotifi");
static const bool kBtnPrivacyReg = engine::RegisterComponent<BtnPrivacy>("BtnPrivacy");
static const bool kBtnServiceReg = engine::RegisterComponent<BtnService>("BtnService");
static const bool kBtnFeedbackReg = engine::RegisterComponent<BtnFeedback>("BtnFeedback");
static const bool kBtnLogoutReg = engine::RegisterComponent<BtnLogout>("BtnLogout");
static const bool kBtnAntiAddctionReg = engine::RegisterComponent<BtnAntiAddction>("BtnAntiAddction");
static const bool kBtnSettingReg = engine::RegisterComponent<BtnSetting>("BtnSetting");

namespace {
// Wires the Button on the component's own object; if there is none, nothing is wired.
template <class F>
void WireClick(engine::Component& c, F f) {
  if (auto* b = c.object().GetComponent<engine::Button>()) b->onClick.AddListener(std::move(f));
}
// An empty reference is skipped, so a button may leave either of its two objects unset.
void Show(const engine::Ref<engine::SceneObject>& go, bool on) {
  if (engine::SceneObject* o = go.Get()) o->SetActive(on);
}
}  // namespace

// --- BtnMusic --------------------------------------------------------------------------------

void BtnMusic::Fields(engine::FieldList<BtnMusic>& f) {
  f.Field("img_Image", &BtnMusic::img_Image)
      .Field("tx_Text", &BtnMusic::tx_Text)
      .Field("s_Open", &BtnMusic::s_Open)
      .Field("s_Close", &BtnMusic::s_Close)
      .Field("sp_Open", &BtnMusic::sp_Open)
      .Field("sp_Close", &BtnMusic::sp_Close);
}

void BtnMusic::Awake() {
  WireClick(*this, [this] { OnClick(); });
  // Draws the saved setting at once, so the button is right before the first click.
  UpdateBtn();
}

void BtnMusic::OnClick() {
  // Flips the stored flag; UpdateBtn then reads it back, so the display follows what is stored and
  // not a copy kept here.
  ZPUtils::SetIsOpenMusicEffect(!ZPUtils::IsOpenMusicEffect());
  UpdateBtn();
}

void BtnMusic::UpdateBtn() {
  const bool muted = ZPUtils::IsOpenMusicEffect();
  if (engine::Text* t = tx_Text.Get()) {
    // One flag picks both text and picture: true takes s_Open and sp_Open, false takes s_Close and
    // sp_Close.
    const StringTemplate* row = StringTemplate::Tem(muted ? s_Open : s_Close);
    // If the string table has no such row, the key itself is shown.
    t->SetText(row ? row->text : (muted ? s_Open : s_Close));
  }
  if (engine::Image* img = img_Image.Get()) img->SetSprite(muted ? sp_Open : sp_Close);
}

// --- BtnSound --------------------------------------------------------------------------------

void BtnSound::Fields(engine::FieldList<BtnSound>& f) { f.Field("go_Open", &BtnSound::go_Open).Field("go_Close", &BtnSound::go_Close); }

void BtnSound::Awake() {
  WireClick(*this, [this] { OnClick(); });
  UpdateBtn();
}

void BtnSound::OnClick() {
  Sound2D::SetIsSoundEffectMute(!Sound2D::IsSoundEffectMute());
  // The flag is flipped first and read back here, so the master volume becomes 0 when the new
  // state is muted and 1 when it is not.
  world().Service<engine::AudioSystem>().SetMasterVolume(Sound2D::IsSoundEffectMute() ? 0.0f : 1.0f);
  UpdateBtn();
}

void BtnSound::UpdateBtn() {
  const bool muted = Sound2D::IsSoundEffectMute();
  // The two objects get opposite states, so one is shown while the other is hidden.
  Show(go_Close, muted);
  Show(go_Open, !muted);
}

// --- BtnNotifi -------------------------------------------------------------------------------

void BtnNotifi::Fields(engine::FieldList<BtnNotifi>& f) { f.Field("go_Open", &BtnNotifi::go_Open).Field("go_Close", &BtnNotifi::go_Close); }

// Notifications count as on until a choice is stored, because the default is 1. Any stored value
// other than 1 reads as off.
bool BtnNotifi::IsOpenNotifiEffect() { return engine::Prefs::GetInt(kKey, 1) == 1; }

void BtnNotifi::SetIsOpenNotifiEffect(bool on) {
  engine::Prefs::SetInt(kKey, on ? 1 : 0);
  // Saves with each change instead of leaving it to a later save.
  engine::Prefs::Save();
}

void BtnNotifi::Awake() {
  WireClick(*this, [this] { OnClick(); });
  UpdateBtn();
}

void BtnNotifi::OnClick() {
  // Reads the stored value, writes its opposite and saves it; the redraw comes after, since
  // UpdateBtn reads the preference again.
  SetIsOpenNotifiEffect(!IsOpenNotifiEffect());
  UpdateBtn();
}

void BtnNotifi::UpdateBtn() {
  const bool on = IsOpenNotifiEffect();
  Show(go_Open, on);
  Show(go_Close, !on);
}

// --- page buttons ----------------------------------------------------------------------------

void SettingPageButton::Awake() {
  // Listens to the button referenced in selfbtn, which need not be on this object, unlike
  // WireClick. An empty reference leaves the page button without a click.
  if (engine::Button* b = selfbtn.Get()) b->onClick.AddListener([this] { OnCLickButton(); });
  ZPApplication* app = ZPApplication::Find();
  // A missing application object also hides the button, and it is tested first because NeedShow
  // takes a reference. Nothing in this class shows the button again later.
  if (!app || !NeedShow(*app)) object().SetActive(false);
}

void SettingPageButton::OnCLickButton() {
  // The "click" key is the same for every page button, so two different ones pressed within half a
  // second open only the first page.
  if (!ZPUtils::CanClick("click", 0.5f)) return;
  // The application is looked up again at each click, not kept from Awake; if it is gone, the
  // click does nothing.
  if (ZPApplication* app = ZPApplication::Find()) Open(*app);
}

// The subclasses supply just these two hooks, while wiring, hiding and debouncing stay in the base
// class. Privacy and service rules depend on the same condition and differ only in the page type
// they pass.
bool BtnPrivacy::NeedShow(ZPApplication& app) { return app.IsNeedShowPrivacy(); }
void BtnPrivacy::Open(ZPApplication& app) { app.ShowPrivacy(ZPApplication::PrivacyType::Privacy); }
bool BtnService::NeedShow(ZPApplication& app) { return app.IsNeedShowPrivacy(); }
void BtnService::Open(ZPApplication& app) { app.ShowPrivacy(ZPApplication::PrivacyType::Rules); }
bool BtnFeedback::NeedShow(ZPApplication& app) { return app.IsNeedShowFeedBack(); }
// Feedback has its own condition but opens through ShowPrivacy, with the page chosen by the type
// argument.
void BtnFeedback::Open(ZPApplication& app) { app.ShowPrivacy(ZPApplication::PrivacyType::Feedback); }
bool BtnLogout::NeedShow(ZPApplication& app) { return app.IsNeedShowLogout(); }
// Logout and anti-addiction call methods of their own and pass no page type.
void BtnLogout::Open(ZPApplication& app) { app.ShowLogout(); }
bool BtnAntiAddction::NeedShow(ZPApplication& app) { return app.IsNeedShowAntiAddiction(); }
void BtnAntiAddction::Open(ZPApplication& app) { app.ShowAntiAddction(); }

void BtnSetting::Awake() {
  WireClick(*this, [] {});
}

}  // namespace game
