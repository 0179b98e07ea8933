#pragma once
// Buttons that open pages of the phone side (privacy, service rules, feedback, logout,
// anti-addiction). Each asks once whether its page is needed and hides itself if not; the
// clicks share one debounce key. BtnSetting wires a click that does nothing.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Button.h"

namespace game {

class ZPApplication;

class SettingPageButton : public engine::Component {
 public:
  engine::Ref<engine::Button> selfbtn;
  void Awake() override;
  void OnCLickButton();

 protected:
  virtual bool NeedShow(ZPApplication& app) = 0;
  virtual void Open(ZPApplication& app) = 0;
  template <class T>
  static void PageFields(engine::FieldList<T>& f) {
    f.Field("selfbtn", &SettingPageButton::selfbtn);
  }
};

class BtnPrivacy : public SettingPageButton {
 public:
  static void Fields(engine::FieldList<BtnPrivacy>& f) { PageFields(f); }
 protected:
  bool NeedShow(ZPApplication& app) override;
  void Open(ZPApplication& app) override;
};

class BtnService : public SettingPageButton {
 public:
  static void Fields(engine::FieldList<BtnService>& f) { PageFields(f); }
 protected:
  bool NeedShow(ZPApplication& app) override;
  void Open(ZPApplication& app) override;
};

class BtnFeedback : public SettingPageButton {
 public:
  static void Fields(engine::FieldList<BtnFeedback>& f) { PageFields(f); }
 protected:
  bool NeedShow(ZPApplication& app) override;
  void Open(ZPApplication& app) override;
};

class BtnLogout : public SettingPageButton {
 public:
  static void Fields(engine::FieldList<BtnLogout>& f) { PageFields(f); }
 protected:
  bool NeedShow(ZPApplication& app) override;
  void Open(ZPApplication& app) override;
};

class BtnAntiAddction : public SettingPageButton {
 public:
  static void Fields(engine::FieldList<BtnAntiAddction>& f) { PageFields(f); }
 protected:
  bool NeedShow(ZPApplication& app) override;
  void Open(ZPApplication& app) override;
};

class BtnSetting : public engine::Component {
 public:
  void Awake() override;
  static void Fields(engine::FieldList<BtnSetting>&) {}
};

}  // namespace game
