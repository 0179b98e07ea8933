/*
 * The tests play sounds and feedback in a simulated world and compare what the players report with
 * what a recording audio backend received. Plays answer an id, and that id is how an effect is
 * later queried, stopped or found to be over; time moves only when a test steps the world. Mute
 * flags live in the prefs store, so they outlast the world that set them. The later tests follow
 * the feedback player, whose labels and particle effects are parked when done and shown again,
 * which is why they compare objects and pool counts and not just what is visible.
 */
#include "tests/support/BridgeFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/PrefabPool.h"
#include "engine/core/Resources.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/framework/sound/FeedbackPlayer.h"
#include "game/framework/sound/Haptics.h"
#include "game/framework/sound/SampleSound2D.h"
#include "game/framework/sound/Sound2D.h"
#include "game/framework/sound/Sound2DKey2AudioProxy.h"
#include "game/framework/sound/Sound3D.h"
#include "game/framework/core/ZPUtils.h"

#include <vector>

using namespace game;
using bridge_test::BridgeFixture;

namespace {

// Every test starts with an application object and two silent clips of known length, 0.5 s and 3
// s; the step times in the tests are chosen around these two lengths.
class Sound : public BridgeFixture {
 protected:
  void SetUp() override {
    BridgeFixture::SetUp();
    Boot();
  }
  // Kept apart from SetUp because a restart needs it again: the clips are held by the world's
  // audio service, so a new world starts without them.
  void Boot() {
    CreateApp();
    auto& audio = world().Service<engine::AudioSystem>();
    audio.AddClip("Audio/short", engine::AudioClip::Silent("Audio/short", 0.5));
    audio.AddClip("Audio/long", engine::AudioClip::Silent("Audio/long", 3));
  }
  engine::RecordingAudioBackend& rec() { return *world().Service<engine::AudioSystem>().recording(); }
};

// Steps of a play/stop/frame script over the 2D pool, with what the registry and pool hold after each.
struct PoolStep {
  enum Kind { Play, PlayDelayed, Stop, Seconds } kind;
  const char* clip = "";
  double value = 0;  // delay or seconds
  int expectId = 0;  // the id a play answers
  // The complete list: any id from 1 to 6 that is missing here must be unknown to the player after
  // the step.
  std::vector<int> registered;
  // Counts idle sources too, so it grows when no source is free and does not shrink when effects
  // end.
  int pool;
};

TEST_F(Sound, PoolReusesStoppedSourcesAndNeverReusesIds) {
  using K = PoolStep::Kind;
  // In script time, id 2 runs from 0 to 3 s. Id 4 starts at 0.6 and ends at 1.1. Id 5 is asked for
  // at 0.6, starts at 1.6 and ends at 2.1. Id 6 runs from 1.3 to 1.8. So at 1.9 ids 2 and 5 are
  // left, and at 3.1 none.
  const std::vector<PoolStep> script = {
      {K::Play, "Audio/short", 0, 1, {1}, 1},
      {K::Play, "Audio/long", 0, 2, {1, 2}, 2},          // same frame: a second source
      {K::Seconds, "", 0.6, 0, {2}, 2},                  // the short one ended and was forgotten
      {K::Play, "Audio/short", 0, 3, {2, 3}, 2},         // reuses the idle source
      {K::Stop, "", 3, 0, {2}, 2},
      {K::Play, "Audio/short", 0, 4, {2, 4}, 2},
      {K::PlayDelayed, "Audio/short", 1.0, 5, {2, 4, 5}, 3},
      {K::Seconds, "", 0.7, 0, {2, 5}, 3},               // waiting out its delay: kept
      {K::Play, "Audio/short", 0, 6, {2, 5, 6}, 3},      // takes the free source, not the waiting one
      {K::Seconds, "", 0.6, 0, {2, 5}, 3},
      {K::Seconds, "", 1.2, 0, {}, 3},
  };
  int i = 0;
  for (const PoolStep& s : script) {
    switch (s.kind) {
      case K::Play:
        EXPECT_EQ(Sound2D::PlayEffect(s.clip), s.expectId) << i;
        // Id 5 is still silent at this point, so a search that only looked for sources not
        // sounding could hand its source to id 6.
        if (s.expectId == 6) {
          EXPECT_NE(Sound2D::QueryEffect(6), Sound2D::QueryEffect(5));
        }
        break;
      case K::PlayDelayed: EXPECT_EQ(Sound2D::PlayEffect(s.clip, static_cast<float>(s.value)), s.expectId) << i; break;
      case K::Stop: Sound2D::StopEffect(static_cast<int>(s.value)); break;
      case K::Seconds: tw->StepSeconds(s.value); break;
    }
    // Ids not given out yet are checked as well, and must be unknown.
    for (int id = 1; id <= 6; ++id) {
      bool want = std::find(s.registered.begin(), s.registered.end(), id) != s.registered.end();
      EXPECT_EQ(Sound2D::QueryEffect(id) != nullptr, want) << "step " << i << " id " << id;
      // The same expectation serves both queries, so an effect waiting out its delay counts as
      // playing.
      EXPECT_EQ(Sound2D::IsEffectPlaying(id), want) << "step " << i << " id " << id;
    }
    EXPECT_EQ(Sound2D::PoolSize(), s.pool) << i;
    ++i;
  }
  // Ids 1, 3, 4, 5 and 6 each started once. Id 3 counts although it was stopped before any frame
  // ran.
  EXPECT_EQ(rec().StartCount("Audio/short"), 5);
}

// The audio runs after the players forget ended effects, so an effect that ended last frame
// is still registered when the next one takes its source: the old id must not follow it.
TEST_F(Sound, ReusedSourceForgetsTheIdOfTheEffectThatEnded) {
  const int first = Sound2D::PlayEffect("Audio/short");
  // Stops in the very frame in which the sound ends; one more step and the player would have
  // forgotten the id, and the case would not arise.
  ASSERT_TRUE(tw->StepUntil([&] { return !Sound2D::IsEffectPlaying(first); }, 200));
  ASSERT_NE(Sound2D::QueryEffect(first), nullptr);  // ended, not yet forgotten
  const int second = Sound2D::PlayEffect("Audio/long");
  EXPECT_EQ(Sound2D::PoolSize(), 1);
  EXPECT_EQ(Sound2D::QueryEffect(first), nullptr);
  EXPECT_FALSE(Sound2D::IsEffectPlaying(first));
  // Stopping by the stale id must not reach the new effect, although both used the same source.
  Sound2D::StopEffect(first);
  EXPECT_TRUE(Sound2D::IsEffectPlaying(second));
  // This step runs the pass that forgets ended effects, which must not take the new effect along
  // with the old one.
  tw->Step();
  EXPECT_TRUE(Sound2D::IsEffectPlaying(second));
}

TEST_F(Sound, MuteAppliesAtOnceAndSurvivesARestart) {
  int id = Sound2D::PlayEffect("Audio/long", true, 0, 0.8f);
  tw->Step();
  ASSERT_FALSE(rec().voices().empty());
  EXPECT_GT(rec().voices().begin()->second.params.gain, 0.5f);
  Sound2D::SetIsSoundEffectMute(true);
  // The flag on the source changes inside the call, while the gain at the backend follows with the
  // next step.
  EXPECT_TRUE(Sound2D::QueryEffect(id)->mute);
  tw->Step();
  EXPECT_FLOAT_EQ(rec().voices().begin()->second.params.gain, 0);
  // Effects started after the switch have to come up muted too, not just those that were playing
  // when it was set.
  int later = Sound2D::PlayEffect("Audio/short");
  EXPECT_TRUE(Sound2D::QueryEffect(later)->mute);
  Sound2D::SetIsBackgroundMute(true);
  EXPECT_EQ(store->GetInt("IsSoundEffectMute"), 1);

  // The prefs store carries over into the new world, and that is where both mute flags come from
  // after the restart.
  NewWorld();
  Boot();
  EXPECT_TRUE(Sound2D::IsSoundEffectMute());
  EXPECT_TRUE(SampleSound2D::IsBackgroundMute());
  int fresh = Sound2D::PlayEffect("Audio/short");
  EXPECT_EQ(fresh, 1) << "a new run counts from 1";
  EXPECT_TRUE(Sound2D::QueryEffect(fresh)->mute);
  // Set through one class and read through the other: Sound2D and SampleSound2D share the flags,
  // and the change reaches an effect already started.
  SampleSound2D::SetIsSoundEffectMute(false);
  EXPECT_FALSE(Sound2D::QueryEffect(fresh)->mute);
}

TEST_F(Sound, MissingClipGivesASilentIdAndOneLogLine) {
  int a = Sound2D::PlayEffect("Audio/none");
  int b = Sound2D::PlayEffect("Audio/none");
  // A missing clip still uses up an id, so callers get a number they can query or stop as usual.
  EXPECT_EQ(b, a + 1);
  EXPECT_FALSE(Sound2D::IsEffectPlaying(a));
  tw->Step();
  EXPECT_EQ(Sound2D::QueryEffect(a), nullptr);
  // Two plays of the same missing clip must leave one line between them, so that a sound asked for
  // many times does not fill the log.
  int lines = 0;
  for (auto& l : tw->log().lines())
    if (l.text.find("Audio/none") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

// The music switch of the settings buttons flips the player's own flag: the music playing
// now goes quiet, and the settings panel (which reads the player) agrees.
TEST_F(Sound, MusicSwitchMutesThePlayersBackground) {
  Sound2D::PlayBackground("Audio/long", 1, 0);
  engine::AudioSource* bg = Sound2D::GetBackground();
  ASSERT_NE(bg, nullptr);
  ASSERT_FALSE(Sound2D::IsBackgroundMute());
  ZPUtils::SetIsOpenMusicEffect(true);
  EXPECT_TRUE(ZPUtils::IsOpenMusicEffect());
  EXPECT_TRUE(Sound2D::IsBackgroundMute());
  EXPECT_TRUE(bg->mute);
  // The same value again unmutes, because each write flips the flag whatever it is given.
  ZPUtils::SetIsOpenMusicEffect(true);
  EXPECT_FALSE(Sound2D::IsBackgroundMute());
  EXPECT_FALSE(bg->mute);
}

TEST_F(Sound, BackgroundFadesInAndTheSameClipDoesNotRestart) {
  Sound2D::PlayBackground("Audio/long", 0.6f, 1.0f);
  engine::AudioSource* bg = Sound2D::GetBackground();
  ASSERT_NE(bg, nullptr);
  EXPECT_TRUE(bg->loop);
  // With a fade of one second the source begins at zero; halfway through, the volume must lie
  // strictly between there and the target.
  EXPECT_FLOAT_EQ(bg->volume, 0);
  tw->StepSeconds(0.5);
  EXPECT_GT(bg->volume, 0.1f);
  EXPECT_LT(bg->volume, 0.6f);
  // Asking for the same clip must leave the fade alone. 1.2 s have passed in all by the next
  // check, enough for a 1 s fade; had it begun anew here, only 0.7 s would count and 0.6 would not
  // be reached.
  Sound2D::PlayBackground("Audio/long", 0.6f, 1.0f);
  tw->StepSeconds(0.7);
  EXPECT_FLOAT_EQ(bg->volume, 0.6f);
  EXPECT_EQ(rec().StartCount("Audio/long"), 1);
  Sound2D::StopBackground();
  EXPECT_EQ(Sound2D::GetBackground(), nullptr);
}

TEST_F(Sound, PositionalEffectLivesOnItsOwnObjectUntilItEnds) {
  int id = Sound3D::PlayEffect(engine::Vec3(3, 0, 4), "Audio/short");
  EXPECT_EQ(id, 1);
  engine::AudioSource* src = Sound3D::QueryEffect(id);
  ASSERT_NE(src, nullptr);
  EXPECT_EQ(src->object().name(), "Audio");
  EXPECT_FLOAT_EQ(src->spatialBlend, 1);
  EXPECT_FLOAT_EQ(src->minDistance, 5);
  EXPECT_TRUE(Sound3D::IsEffectPlaying(id));
  // A Ref can tell that its object has been destroyed, which the plain src pointer cannot.
  engine::Ref<engine::SceneObject> go(&src->object());
  // The last argument names the object made for the sound; without one it is called Audio.
  int keyed = Sound3D::PlayEffect(engine::Vec3(0), "Audio/long", 5, false, 0, 1, "Boom");
  EXPECT_EQ(Sound3D::QueryEffect(keyed)->object().name(), "Boom");
  tw->StepSeconds(0.6);
  EXPECT_EQ(Sound3D::QueryEffect(id), nullptr);
  // The id is forgotten first, and the object is gone at the latest one step after that.
  tw->Step();
  EXPECT_TRUE(go.IsNone());
  EXPECT_TRUE(Sound3D::IsEffectPlaying(keyed));
}

TEST_F(Sound, SoundKeysComeFromTheSoundTable) {
  Sound2DKey2AudioProxy::Install();
  std::string clip;
  // Starts as true, the opposite of the expected value, so the lookup has to write it; delay and
  // volume start at zero for the same reason.
  bool loop = true;
  float delay = 0, volume = 0;
  ASSERT_TRUE(SampleSound2D::OnKey2Audio("Click", clip, loop, delay, volume));
  EXPECT_EQ(clip, "Audio/Button2");
  EXPECT_FALSE(loop);
  EXPECT_FLOAT_EQ(delay, 0.5f);
  EXPECT_FLOAT_EQ(volume, 0.8f);
  EXPECT_FALSE(SampleSound2D::OnKey2AudioNoParam("Nope", clip));
}

}  // namespace

namespace {

TEST_F(Sound, PlaceholderClipsShipWithTheGame) {
  // None of these are among the silent clips added by the fixture, so they must come from the
  // game's own resources. A missing one would give a silent id, one clip fewer in the backend and
  // a line in the log.
  for (const char* clip : {"Audio/Button2", "Audio/getmoney", "Audio/eat", "Audio/hit"}) {
    int id = Sound2D::PlayEffect(clip);
    EXPECT_TRUE(Sound2D::IsEffectPlaying(id)) << clip;
  }
  tw->Step();
  EXPECT_EQ(rec().PlayingClips().size(), 4u);
  EXPECT_EQ(tw->log().Errors(), 0);
}

}  // namespace

// The feedback player: a play gives its haptic (only while vibration is on), its sound and
// its record; a floating text is recorded with value, intensity and channel, rises, and goes.
TEST_F(Sound, FeedbackPlayerPlaysRecordsAndFloatsTexts) {
  engine::SceneObject* go = world().CreateObject("Hit");
  auto* fb = go->AddComponent<game::FeedbackPlayer>();
  fb->playHaptic = true;
  fb->haptic = HapticTypes::MediumImpact;
  fb->sound = "Audio/short";
  // With vibration off this play gives no haptic but still sounds and is recorded. Hence one
  // haptic, two clips and, with the text below, three records.
  Haptics::SetEnabled(false);
  fb->PlayFeedbacks({1, 0, 2});
  Haptics::SetEnabled(true);
  // The haptic given in the call replaces the component's own MediumImpact.
  fb->PlayFeedbacks({1, 0, 2}, HapticTypes::RigidImpact, 0.5f);
  EXPECT_EQ(Haptics::Played(), (std::vector<HapticTypes>{HapticTypes::RigidImpact}));
  tw->Step();
  EXPECT_EQ(rec().PlayingClips(), (std::vector<std::string>{"Audio/short", "Audio/short"}));

  // The direction passed is zero and the label must rise all the same, from a height of 1 to above
  // 1.2 by half its duration.
  fb->PlayFloatingText("12", {0, 1, 0}, {0, 0, 0}, 1, 1);
  const auto& played = game::FeedbackPlayer::Played();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[1].hapticType, HapticTypes::RigidImpact);
  EXPECT_FLOAT_EQ(played[1].intensity, 0.5f);
  EXPECT_EQ(played[2].kind, game::FeedbackPlayer::Play::Kind::FloatingText);
  EXPECT_EQ(played[2].value, "12");
  EXPECT_EQ(played[2].channel, 1);
  EXPECT_EQ(played[2].player, "Hit");
  engine::SceneObject* text = world().Find("FloatingText");
  ASSERT_NE(text, nullptr);
  tw->StepSeconds(fb->textDuration / 2);
  EXPECT_GT(text->transform().position().y, 1.2f) << "it rises";
  tw->StepSeconds(fb->textDuration);
  EXPECT_EQ(world().Find("FloatingText"), nullptr) << "and goes";
}

// Damage numbers come many times a second: each rises from where it is shown (not from the
// world's origin), and a label whose rise is over is shown again for the next number, with
// that number's own text, place and colour.
TEST_F(Sound, FloatingTextsRiseFromTheirPointAndTheirLabelsAreShownAgain) {
  engine::SceneObject* go = world().CreateObject("Hit");
  auto* fb = go->AddComponent<game::FeedbackPlayer>();
  fb->textDuration = 0.5f;
  struct Shown {
    const char* value;
    engine::Vec3 at;
    int channel;
  };
  // The points differ on every axis and the channels alternate, so a reused label that kept its
  // former place, text or colour would fail.
  const Shown shown[] = {{"12", {3, 1, -2}, 0}, {"7", {-4, 0.5f, 6}, 1}, {"100", {10, 2, 1}, 0}};
  engine::SceneObject* first = nullptr;
  for (const Shown& s : shown) {
    fb->PlayFloatingText(s.value, s.at, {0, 1, 0}, 1, s.channel);
    engine::SceneObject* label = world().Find("FloatingText");
    ASSERT_NE(label, nullptr) << s.value;
    if (!first) first = label;
    EXPECT_EQ(label, first) << "the parked label is shown again";
    // After a single frame the label may be at most half a unit above its point, which tells a
    // start at the point from a jump.
    tw->Step();
    const engine::Vec3 p = label->transform().position();
    EXPECT_NEAR(p.x, s.at.x, 1e-4f) << s.value;
    EXPECT_NEAR(p.z, s.at.z, 1e-4f) << s.value;
    EXPECT_GE(p.y, s.at.y - 1e-4f) << s.value;
    EXPECT_LT(p.y, s.at.y + 0.5f) << s.value << ": it starts at its point";
    const auto* text = label->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, s.value);
    EXPECT_EQ(text->color, fb->channelColors[static_cast<size_t>(s.channel)]);
    tw->StepSeconds(fb->textDuration / 2);
    EXPECT_GT(label->transform().position().y, s.at.y + 0.3f) << s.value << ": it rises";
    // Together with the half above this is one and a half durations, so the rise is over. Find
    // does not return a parked label, yet the next round gets the same object back.
    tw->StepSeconds(fb->textDuration);
    EXPECT_EQ(world().Find("FloatingText"), nullptr) << s.value << ": and goes";
  }
  // Two at once are two labels.
  fb->PlayFloatingText("1", {0, 0, 0}, {0, 1, 0});
  // No step lies between the two calls, so the first label is still in use and a second has to be
  // made.
  fb->PlayFloatingText("2", {1, 0, 0}, {0, 1, 0});
  int labels = 0;
  // Find gives a single object, so the labels are counted among the scene's roots, leaving out
  // parked and destroyed ones.
  for (engine::SceneObject* r : world().scenes().activeScene()->roots())
    labels += r->name() == "FloatingText" && r->activeSelf() && !r->destroyed();
  EXPECT_EQ(labels, 2);
}

// Hits come many times a second: their effects are handed back to the world's pool when
// their particles are gone (or when the effect's lifetime ends, whichever comes first) and
// shown again from there.
TEST_F(Sound, FeedbackEffectsComeFromThePoolAndGoBackWhenDone) {
  // Spark emits for 0.1 s and its particles live 0.2 s, so it is empty after 0.3 s. Its stop
  // action is Destroy, but the effect must be parked in the pool all the same. Glow loops and
  // never empties, so only the lifetime can end it.
  world().resources().AddText("Test/Spark", R"({"name": "Spark", "components": [{"type": "ParticleSystem",
    "duration": 0.1, "looping": false, "startLifetime": 0.2, "rateOverTime": 100, "stopAction": "Destroy"}]})");
  world().resources().AddText("Test/Glow", R"({"name": "Glow", "components": [{"type": "ParticleSystem",
    "looping": true, "startLifetime": 0.2, "rateOverTime": 100}]})");
  auto& pool = world().Service<engine::PrefabPool>();
  auto* fb = world().CreateObject("Hit")->AddComponent<game::FeedbackPlayer>();
  fb->effect = "Test/Spark";
  auto shown = [&](const char* name) {
    std::vector<engine::SceneObject*> out;
    for (engine::ParticleSystem* p : world().FindObjectsOfType<engine::ParticleSystem>())
      if (p->object().name() == name) out.push_back(&p->object());
    return out;
  };

  fb->PlayFeedbacks({1, 0, 0});
  fb->PlayFeedbacks({2, 0, 0});
  tw->StepSeconds(0.05);
  ASSERT_EQ(shown("Spark").size(), 2u) << "two hits at once, two effects";
  tw->StepSeconds(0.5);
  EXPECT_TRUE(shown("Spark").empty()) << "its particles gone, the effect goes";
  EXPECT_EQ(pool.ParkedCount("Test/Spark"), 2);
  fb->PlayFeedbacks({5, 0, 0});
  tw->StepSeconds(0.05);
  ASSERT_EQ(shown("Spark").size(), 1u);
  EXPECT_EQ(shown("Spark")[0]->transform().position(), engine::Vec3(5, 0, 0));
  EXPECT_GT(shown("Spark")[0]->GetComponent<engine::ParticleSystem>()->particleCount(), 0) << "playing anew";
  // The third hit made no new object, so it was served by one of the two parked effects.
  EXPECT_EQ(pool.createdCount(), 2u) << "one of the two made before";
  tw->StepSeconds(3);  // the earlier hits' lifetimes run out: nothing more happens to it
  // Two and not three: a lifetime left over from an earlier hit must not hand the reused effect
  // back a second time.
  EXPECT_EQ(pool.ParkedCount("Test/Spark"), 2);

  fb->effect = "Test/Glow";
  fb->effectLifetime = 1;
  fb->PlayFeedbacks({0, 0, 0});
  // 0.9 s is just inside the lifetime of 1 s, and the next step goes to 1.1 s, just past it.
  tw->StepSeconds(0.9);
  EXPECT_EQ(shown("Glow").size(), 1u);
  tw->StepSeconds(0.2);
  EXPECT_TRUE(shown("Glow").empty()) << "a looping effect goes when its lifetime ends";
  EXPECT_EQ(pool.ParkedCount("Test/Glow"), 1);
  // The count covers all prefabs in the pool: two sparks and one glow.
  EXPECT_EQ(pool.createdCount(), 3u);
}
