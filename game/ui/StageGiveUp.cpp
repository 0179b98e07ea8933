/*
 * Holds one handle per kind of stage manager, shared through WorldStatics, so callers can reach a
 * manager by its interface alone.
 */
#include "game/ui/StageGiveUp.h"

#include "game/framework/core/WorldStatics.h"

namespace game {

namespace {
struct Stages {
  engine::Ref<IMainStageGiveUp> main;
  engine::Ref<ISurviveStageGiveUp> survive;
  engine::Ref<ICrazyStageGiveUp> crazy;
};
}  // namespace

// A later registration replaces the earlier one of the same kind; without a current Stages the
// call does nothing.
void StageGiveUp::Register(IMainStageGiveUp* stage) { if (auto* s = WorldStatics::Current<Stages>()) s->main = stage; }
void StageGiveUp::Register(ISurviveStageGiveUp* stage) { if (auto* s = WorldStatics::Current<Stages>()) s->survive = stage; }
void StageGiveUp::Register(ICrazyStageGiveUp* stage) { if (auto* s = WorldStatics::Current<Stages>()) s->crazy = stage; }
// Null covers both a missing Stages and an empty handle, so callers must check the result.
IMainStageGiveUp* StageGiveUp::MainStage() { auto* s = WorldStatics::Current<Stages>(); return s ? s->main.Get() : nullptr; }
ISurviveStageGiveUp* StageGiveUp::SurviveStage() { auto* s = WorldStatics::Current<Stages>(); return s ? s->survive.Get() : nullptr; }
ICrazyStageGiveUp* StageGiveUp::CrazyStage() { auto* s = WorldStatics::Current<Stages>(); return s ? s->crazy.Get() : nullptr; }

}  // namespace game
