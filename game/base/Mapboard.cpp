/*
 * Fills the map board from MainStageManager: the chapter's name and picture first, then one item
 * per stage. It works like MainStageProgress::Refresh and borrows its ShownItems, MarkOf and
 * SetStageChild, but its items have other child names and no icons. Without a manager the board
 * stays as the scene has it.
 */
#include "game/base/Mapboard.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/MainStageProgress.h"
#include "game/data/tables/StageTemplate.h"
#include "game/stages/MainStageManager.h"

#include <charconv>

namespace game {

static const bool kMapboardReg = engine::RegisterComponent<Mapboard>("Mapboard");

void Mapboard::Refresh() {
  MainStageManager* manager = MainStageManager::Instance();
  if (!manager) return;
  const int cur = manager->GetCurrentStageLevel();
  if (engine::Text* t = chapterName.Get()) t->SetText(manager->GetChapterName());
  if (engine::Image* image = chapterImage.Get()) image->SetSprite(manager->GetChapterImagePath());
  const std::vector<const StageTemplate*> rows = manager->GetChapterInfo(cur);
  // The object's name goes into the error and its key, so the board and the bar each report a
  // chapter that is too long.
  const size_t shown = MainStageProgress::ShownItems(rows.size(), progressList.size(), object().name());
  for (size_t i = 0; i < progressList.size(); ++i) {
    engine::SceneObject* item = progressList[i].Get();
    if (!item) continue;
    item->SetActive(i < shown);
    // Spare items are switched off above and need no mark; past this line i is a valid index into
    // rows.
    if (i >= shown) continue;
    const std::string& key = rows[i]->key;
    int k = 0;
    if (std::from_chars(key.data(), key.data() + key.size(), k).ec != std::errc()) {
      engine::Log::Error("{}: stage key \"{}\" is not a number", object().name(), key);
      continue;
    }
    // Exactly one of the three marks ends up on: with current level 5, key 4 is finished, 5
    // current and 6 ahead.
    const StageMark mark = MainStageProgress::MarkOf(k, cur);
    SetStageChild(*item, "not", mark == StageMark::Ahead);
    SetStageChild(*item, "in", mark == StageMark::Current);
    SetStageChild(*item, "finish", mark == StageMark::Finished);
  }
}

}  // namespace game
