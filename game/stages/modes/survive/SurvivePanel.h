#pragma once
// The Survive clock of the heads-up display: the time survived ("m:ss"), a bar towards the
// day's target time, and four chests on it at 25, 50, 75 and 100 % of that time. Chests at or
// below today's record show opened from the start; each chest the run reaches turns white,
// shakes and rings, once. Follows the game state itself (no panel manager needed).
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/framework/app/GameState.h"
#include "game/framework/core/Callback.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class SurvivePanel : public engine::Component {
 public:
  static constexpr int kChests = 4;
  static constexpr float kInitDelay = 0.1f;  // scaled seconds: the arena's row is read by then
  static constexpr std::string_view kOpenFolder = "UI/Texture/UITexture/";
  static constexpr std::string_view kChestSound = "Audio/barget";

  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Image> timeFillImage;
  std::vector<engine::Ref<engine::Image>> chestIconList;
  float totalTime = 999;
  float currentTime = 0;
  int timeSpan = -1;  // whole seconds shown; the text is rewritten only when they change
  std::string formattedTime;
  std::vector<int> openedChestList;

  // "m:ss" of whole seconds (65 -> "1:05", 600 -> "10:00").
  static std::string FormatTime(int seconds);
  // The opened picture of a chest whose picture is `sprite` (a resource path).
  static std::string OpenedSprite(std::string_view sprite);

  // Reads the manager's clock into the text, the bar and the chests.
  void Refresh();
  void OnGameStateChange(GameState state);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Fields(engine::FieldList<SurvivePanel>& f);

 private:
  void Init();
  float Threshold(int k) const { return 0.25f * static_cast<float>(k + 1) * totalTime; }

  Callback<GameState> listener_;
};

}  // namespace game
