/*
 * Binds the four cells of a sound row to fields, by position.
 */
#include "game/data/tables/SoundTemplate.h"

namespace game {

const std::vector<TemplateColumn<SoundTemplate>>& SoundTemplate::Columns() {
  using C = TemplateColumn<SoundTemplate>;
  // IsLoop accepts true or false in any letter case; other text gives false.
  static const std::vector<C> columns = {
      C::Text("ClipPath", &SoundTemplate::ClipPath),
      C::Float("Delay", &SoundTemplate::Delay),
      C::Float("volume", &SoundTemplate::volume),
      C::Bool("IsLoop", &SoundTemplate::IsLoop),
  };
  return columns;
}

}  // namespace game
