#pragma once
// Background-music switch. Its "open" text and sprite show while the music is muted.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class BtnMusic : public engine::Component {
 public:
  engine::Ref<engine::Image> img_Image;
  engine::Ref<engine::Text> tx_Text;
  std::string s_Open, s_Close;    // text keys
  std::string sp_Open, sp_Close;  // sprites

  void OnClick();
  void UpdateBtn();
  void Awake() override;
  static void Fields(engine::FieldList<BtnMusic>& f);
};

}  // namespace game
