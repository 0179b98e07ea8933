/*
 * Fills the stage bar from the chapter rows that MainStageManager gives for the current level.
 * Refresh sizes the bar, shows as many items as there are stages and list entries, and then
 * compares each row's numeric key with the current level to pick the item's mark. The mark
 * switches the bar children and decides whether the icons turn grey, while the row's reward picks
 * the icon left visible. SetStageChild, ShownItems and MarkOf also serve Mapboard, so a change to
 * them alters both displays.
 */
#include "game/base/MainStageProgress.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/tables/StageTemplate.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/stages/MainStageManager.h"

#include <charconv>
#include <string>

namespace game {

static const bool kMainStageProgressReg = engine::RegisterComponent<MainStageProgress>("MainStageProgress");

void SetStageChild(engine::SceneObject& item, std::string_view name, bool on) {
  if (engine::SceneObject* c = QuindleUtils::FindGameObjectByName(&item.transform(), name)) c->SetActive(on);
}

namespace {

// These are names of child objects in an item, and IconOf must return one of them or nothing.
constexpr std::string_view kIcons[] = {"build", "chest1", "chest2", "boss"};

// The icons have no glow or grey shader: the current stage keeps its colours, the stages
// ahead are drawn in the grey of their colours.
void GreyOut(engine::Image& image) {
  engine::Color& c = image.color;
  // The weights add up to 1, so white stays white and a grey stays as it is. A colour of (1, 0.5,
  // 0) gives 0.3 + 0.295 + 0 = 0.595 in all three channels.
  const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  c = engine::Color(grey, grey, grey, c.a);
}

// Only "builder" has a child of another name. For the other known rewards the result is a view
// into the argument, so it lasts no longer than the row's text.
std::string_view IconOf(std::string_view reward) {
  if (reward == "builder") return "build";
  if (reward == "chest1" || reward == "chest2" || reward == "boss") return reward;
  return {};
}

}  // namespace

// The result never exceeds either count, which lets callers index both lists below it: 12 stages
// with 10 items give 10 and one logged error, 6 stages give 6.
size_t MainStageProgress::ShownItems(size_t n, size_t items, std::string_view who) {
  if (n > items) {
    engine::Log::ErrorOnce(std::string(who) + ":items",
                           std::string(who) + ": the chapter has " + std::to_string(n) + " stages but only " +
                               std::to_string(items) + " items; showing the first " + std::to_string(items));
    return items;
  }
  return n;
}

void MainStageProgress::Refresh() {
  MainStageManager* manager = MainStageManager::Instance();
  if (!manager) return;
  const int cur = manager->GetCurrentStageLevel();
  const std::vector<const StageTemplate*> rows = manager->GetChapterInfo(cur);
  // The width follows the number of stages and not the items shown: 8 stages at the default 100
  // make a bar 800 wide.
  const size_t n = rows.size();
  for (const auto& r : {bgRectTrans, mainRectTrans})
    if (engine::RectTransform* rect = r.Get()) rect->SetSizeWithCurrentAnchors(0, oneLevelWidth * static_cast<float>(n));
  const size_t shown = ShownItems(n, progressList.size(), object().name());
  for (size_t i = 0; i < progressList.size(); ++i) {
    engine::SceneObject* item = progressList[i].Get();
    if (!item) continue;
    item->SetActive(i < shown);
    // From here on i is below the row count too, so rows[i] is in range.
    if (i >= shown) continue;
    const StageTemplate& row = *rows[i];
    int k = 0;
    // Parsing stops at the first character that is not a digit, so "12a" counts as 12; a key with
    // no leading number is an error. Such an item stays visible with the marks it already had.
    if (std::from_chars(row.key.data(), row.key.data() + row.key.size(), k).ec != std::errc()) {
      engine::Log::Error("{}: stage key \"{}\" is not a number", object().name(), row.key);
      continue;
    }
    const StageMark mark = MarkOf(k, cur);
    SetStageChild(*item, "bar_not", mark == StageMark::Ahead);
    SetStageChild(*item, "bar_in", mark == StageMark::Current);
    SetStageChild(*item, "bar_finish", mark == StageMark::Finished);
    SetStageChild(*item, "right_finish", mark == StageMark::Finished);
    const std::string_view icon = IconOf(row.reward);
    for (std::string_view name : kIcons) {
      engine::SceneObject* go = QuindleUtils::FindGameObjectByName(&item->transform(), name);
      if (!go) continue;
      if (mark == StageMark::Ahead)
        if (auto* image = go->GetComponent<engine::Image>()) GreyOut(*image);
      // With an unknown reward the icons keep the visibility they have in the scene.
      if (!icon.empty()) go->SetActive(name == icon);
    }
  }
  if (engine::Text* t = stageText.Get()) t->SetText(manager->GetChapterName());
}

}  // namespace game
