#pragma once
// The Crazy mode's generated content, from a few rules in CrazyContent.cpp:
//
//   Tables/Source/CrazyStageTemplate.tsv,        rows 1..500 of each battle mode: rising enemy
//   CrazyStageOutTemplate.tsv,                   offsets and rewards, each naming one of the
//   CrazyStageSimulateTemplate.tsv               shared arenas
//   Prefabs/Crazy/CrazyArena_<a>.json            the arenas: a 300 s clock, one battle part with
//                                                its stand point, walkable floor, a quota above
//                                                what it spawns, timed waves with ordinary
//                                                bosses and the last spawner's Crazy boss
//   Config/CrazyStageSO.json                     the card pool: allies of eight roles and every
//                                                small-weapon kind
#include "tools/contentgen/ContentGen.h"

namespace contentgen {

void GenerateCrazyContent();

}  // namespace contentgen
