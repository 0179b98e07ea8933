#include "game/framework/sound/FeedbackPlayer.h"

#include "engine/core/PrefabPool.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/camera/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/types/EnumNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/core/WorldStatics.h"
#include "game/framework/sound/Sound2D.h"

#include <algorithm>

namespace engine {
template <>
struct EnumText<game::HapticTypes> {
  static bool Parse(std::string_view t, game::HapticTypes& v) {
    static constexpr std::pair<std::string_view, game::HapticTypes> kNames[] = {
        {"Selection", game::HapticTypes::Selection},       {"Success", game::HapticTypes::Success},
        {"Warning", game::HapticTypes::Warning},           {"Failure", game::HapticTypes::Failure},
        {"LightImpact", game::HapticTypes::LightImpact},   {"MediumImpact", game::HapticTypes::MediumImpact},
        {"HeavyImpact", game::HapticTypes::HeavyImpact},   {"RigidImpact", game::HapticTypes::RigidImpact},
    };
    for (auto& [name, value] : kNames)
      if (name == t) {
        v = value;
        return true;
      }
    return false;
  }
  static std::string Name(game::HapticTypes v) { return std::to_string(static_cast<int>(v)); }
};
}  // namespace engine

namespace game {

static const bool kFeedbackPlayerReg = engine::RegisterComponent<FeedbackPlayer>("FeedbackPlayer");

namespace {
struct PlayedSlot {
  std::vector<FeedbackPlayer::Play> plays;
  std::vector<FeedbackPlayer::Play> spare;  // dropped records, kept for their strings' storage
};

// Floating texts whose rise is over, parked (inactive) for the next one: a fight shows one
// or more every frame, and each new label would cost an object with three components.
struct ParkedTexts {
  std::vector<engine::Ref<engine::SceneObject>> labels;
};

void ParkText(engine::SceneObject* go) {
  go->SetActive(false);
  WorldStatics::For<ParkedTexts>(go->world()).labels.emplace_back(go);
}

// A parked label of the active scene, or a new one. Either way it comes back active and
// holds its components; the caller sets every field a label shows.
engine::SceneObject* TakeText(engine::World& world) {
  auto& parked = WorldStatics::For<ParkedTexts>(world).labels;
  const engine::Scene* active = world.scenes().activeScene();
  while (!parked.empty()) {
    engine::SceneObject* go = parked.back().Get();
    parked.pop_back();
    if (!go || go->destroyed() || go->scene() != active) continue;
    go->SetActive(true);
    return go;
  }
  engine::SceneObject* go = world.CreateObject("FloatingText");
  go->AddComponent<engine::RectTransform>();
  go->AddComponent<engine::Canvas>();
  go->AddComponent<engine::Text>();
  return go;
}
const std::vector<FeedbackPlayer::Play> kNone;
}  // namespace

void FeedbackPlayer::Fields(engine::FieldList<FeedbackPlayer>& f) {
  f.Field("playHaptic", &FeedbackPlayer::playHaptic)
      .Field("haptic", &FeedbackPlayer::haptic)
      .Field("sound", &FeedbackPlayer::sound)
      .Field("soundMinVolume", &FeedbackPlayer::soundMinVolume)
      .Field("soundMaxVolume", &FeedbackPlayer::soundMaxVolume)
      .Field("effect", &FeedbackPlayer::effect)
      .Field("effectLifetime", &FeedbackPlayer::effectLifetime)
      .Field("textRise", &FeedbackPlayer::textRise)
      .Field("textDuration", &FeedbackPlayer::textDuration)
      .Field("textSize", &FeedbackPlayer::textSize)
      .Field("channelColors", &FeedbackPlayer::channelColors);
}

const std::vector<FeedbackPlayer::Play>& FeedbackPlayer::Played() {
  const PlayedSlot* s = WorldStatics::Current<PlayedSlot>();
  return s ? s->plays : kNone;
}

void FeedbackPlayer::ClearPlayed() {
  if (PlayedSlot* s = WorldStatics::Current<PlayedSlot>()) s->plays.clear();
}

void FeedbackPlayer::Record(Play p) {
  PlayedSlot* s = WorldStatics::Current<PlayedSlot>();
  if (!s) return;
  // The record is for tests and the developer overlay: keep only the latest ones.
  if (s->plays.size() >= 256) {
    std::rotate(s->plays.begin(), s->plays.begin() + 128, s->plays.end());
    while (s->plays.size() > 128) {
      s->spare.push_back(std::move(s->plays.back()));
      s->plays.pop_back();
    }
  }
  if (!s->spare.empty()) {
    // Written into a dropped record's strings: a hit every frame allocates nothing.
    FeedbackPlayer::Play& old = s->spare.back();
    old.value.assign(p.value);
    p.value.swap(old.value);
    p.player.swap(old.player);
    s->spare.pop_back();
  }
  p.player.assign(object().name());
  s->plays.push_back(std::move(p));
}

void FeedbackPlayer::PlayFeedbacks() { PlayFeedbacks(transform().position()); }

void FeedbackPlayer::PlayFeedbacks(const engine::Vec3& position, float intensity) {
  DoPlay(position, playHaptic, haptic, intensity);
}

void FeedbackPlayer::PlayFeedbacks(const engine::Vec3& position, HapticTypes hapticType, float intensity) {
  DoPlay(position, true, hapticType, intensity);
}

void FeedbackPlayer::DoPlay(const engine::Vec3& position, bool withHaptic, HapticTypes hapticType, float intensity) {
  Play p;
  p.kind = Play::Kind::Feedbacks;
  p.position = position;
  p.intensity = intensity;
  p.haptic = withHaptic;
  p.hapticType = hapticType;
  p.volume = soundMinVolume >= soundMaxVolume ? soundMinVolume : world().random().Range(soundMinVolume, soundMaxVolume);
  const float volume = p.volume;
  Record(std::move(p));
  if (withHaptic) Haptics::Haptic(hapticType);
  if (!sound.empty()) Sound2D::PlayEffect(sound, false, 0, volume);
  if (!effect.empty()) {
    // Hits come many times a second: their effects come from the pool and go back to it.
    if (!world().resources().Exists(effect)) {
      QuindleUtils::InstantiatePrefab(effect, position, engine::math::Identity(), nullptr);  // says so in the log
    } else {
      auto& pool = world().Service<engine::PrefabPool>();
      if (engine::SceneObject* fx = pool.Spawn(effect, position, engine::math::Identity())) pool.Release(fx, effectLifetime);
    }
  }
}

void FeedbackPlayer::StopFeedbacks() {
  Play p;
  p.kind = Play::Kind::Stop;
  p.position = transform().position();
  Record(std::move(p));
}

void FeedbackPlayer::PlayFloatingText(std::string_view value, const engine::Vec3& position, const engine::Vec3& direction,
                                      float intensity, int channel) {
  Play p;
  p.kind = Play::Kind::FloatingText;
  p.position = position;
  p.direction = direction;
  p.intensity = intensity;
  p.channel = channel;
  p.value = std::string(value);
  Record(std::move(p));  // takes p's strings

  // A small world-space label that rises and vanishes; it lives at the scene's root so it
  // stays where it was shown when the body moves on.
  engine::SceneObject* go = TakeText(world());
  go->transform().SetPosition(position);
  if (engine::Camera* cam = engine::Camera::Main(world())) go->transform().SetRotation(cam->transform().rotation());
  constexpr float kFontSize = 48;
  const float s = textSize / kFontSize;
  go->transform().SetLocalScale(engine::Vec3(s));
  auto* rt = go->GetComponent<engine::RectTransform>();
  rt->SetSizeDelta({kFontSize * 6, kFontSize * 1.5f});
  auto* canvas = go->GetComponent<engine::Canvas>();
  canvas->renderMode = engine::CanvasRenderMode::WorldSpace;
  canvas->sortingOrder = 20;
  auto* text = go->GetComponent<engine::Text>();
  text->text.assign(value);
  text->fontSize = static_cast<int>(kFontSize);
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  text->raycastTarget = false;
  text->color = channelColors.empty() ? engine::Color::White() : channelColors[static_cast<size_t>(channel) < channelColors.size() ? channel : 0];
  engine::Vec3 dir = engine::math::Normalized(direction);
  if (engine::math::SqrMagnitude(dir) == 0) dir = engine::math::Up();
  engine::Tween::Move(&go->transform(), position + dir * (textRise * (intensity > 0 ? intensity : 1)), textDuration)
      .SetTarget(go)
      .OnComplete([go] { ParkText(go); });  // the tween stops without calling if the label is gone
}

}  // namespace game
