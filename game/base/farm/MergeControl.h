#pragma once
// The slime farm ("MergeScene"), on the scene object "MergeControl": it loads the farm's
// record, places its slimes, lets the pocket's slimes walk in, carries out every merge,
// sells slimes for diamonds, makes the droppings of the time the farm was closed, shows the
// level labels and the pair hint, pairs slimes by itself when asked, keeps the display slime
// and, on leaving, stamps the time and reports the visit.
//
// Every change is saved the moment it happens; a change that spans several keys is written
// as one transaction, so a crash keeps all of it or none.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/data/save/MergeGameData.h"
#include "game/ui/screens/skin/FarmSeams.h"

#include <vector>

namespace engine {
class Animator;
class Button;
class Image;
class NavMeshSurface;
class ParticleSystem;
class Text;
class Transform;
}  // namespace engine

namespace game {

class EggChangePanel;
class MergeGuide;
class MergeSlime;
class MergeSweep;
class NewSkinPanel;
class PatrolPath;
class SkinPanel;
class SlimeNest;
class SlimeRecyclePanel;
class SlimeShit;

class MergeControl : public engine::Component, public IMergeResCreate, public ILootThrow {
 public:
  static constexpr std::string_view kSlimePrefix = "Prefabs/AllItem/MergeGame/MergeSlime";
  static constexpr std::string_view kMergeEffect = "Effect/Prefabs/mergeboom";
  static constexpr std::string_view kShopIconPrefix = "UI/Texture/UITexture/hecheng/icon/icon_pifu";
  static constexpr std::string_view kLastMakeShitTime = "LastMakeShitTime";
  static constexpr float kOfflineDelay = 0.1f;  // seconds of game time after the first frame
  static constexpr int kFirstEggLevel = 4;      // the egg of the egg lesson

  engine::Ref<engine::Button> buySlimeBtn;
  engine::Ref<engine::Button> buyLevelUpBtn;
  engine::Ref<engine::Button> buyLevelDownBtn;
  engine::Ref<engine::Image> buySlimeIcon;
  engine::Ref<engine::Animator> buySlimeBtnAnimator;
  engine::Ref<engine::Text> buySlimeDiamondText;
  engine::Ref<engine::Text> buyLevelText;
  engine::Ref<engine::Button> skinBtn;
  engine::Ref<engine::SceneObject> skinNewGo;
  engine::Ref<engine::Transform> slimeRoot;
  engine::Ref<engine::SceneObject> eggRootGo;
  std::vector<engine::Ref<PatrolPath>> bornPath;
  engine::Ref<engine::NavMeshSurface> surface;
  engine::Ref<engine::Transform> showSlimeStandPoint;
  engine::Ref<engine::SceneObject> skillPoint;
  engine::Ref<engine::Text> slimeNameTMP;
  engine::Ref<NewSkinPanel> newSkinPanel;
  engine::Ref<SkinPanel> skinPanel;
  engine::Ref<EggChangePanel> eggChangePanel;
  engine::Ref<SlimeRecyclePanel> recyclePanel;
  engine::Ref<engine::SceneObject> HomeBtnRedDot;
  engine::Ref<MergeGuide> mergeGuide;
  engine::Ref<engine::ParticleSystem> BuyNewSlimeEffect;
  engine::Ref<engine::Animator> BuyNewSlimeAnimator;

  float freeAddTimeInterval = 1;  // seconds between two pocket arrivals
  bool isBatchAddSlimes = false;
  float hideLevelTime = 3;  // seconds after the last touch until the labels hide
  int maxShitCount = 20;    // cap on the droppings lying on the farm for offline production

  MergeGameData _mergeGameData;
  std::vector<engine::Ref<game::MergeSlime>> mergeSlimeLists;
  std::vector<engine::Ref<SlimeNest>> SlimeNests;  // unlocked, shown nests (they add themselves)
  std::vector<engine::Ref<SlimeShit>> slimeShitList;
  bool CanMerge = true;
  bool needUpdate = true;
  float time = 0;
  int pathIndex = 0;
  float playTime = 0;
  int mergeCount = 0;
  int collectCount = 0;
  int topBuySlimeLevel = 1;
  int currentBuySlimeLevel = 1;
  engine::Vec2 leftRightRange{0};
  engine::Vec2 topDownRange{0};
  bool isTouch = false;
  bool isShowLevel = true;
  bool isShowEmoji = false;
  float tipTimeCount = 0;
  engine::Ref<game::MergeSlime> showEmojiSlime;
  engine::Ref<engine::SceneObject> showSlime;
  bool IsAutoMergeEnable = false;
  engine::Ref<game::MergeSlime> fromSlime;
  engine::Ref<game::MergeSlime> toSlime;
  std::vector<engine::Ref<game::MergeSlime>> fromSlimeList;
  std::vector<engine::Ref<game::MergeSlime>> toSlimeList;
  // Whether the offline droppings of this visit ran (leaving before keeps the old stamp).
  bool offlineDone = false;

  // The farm of the scene, found by its object name "MergeControl".
  static MergeControl* Find();

  // The drag plane: where the pointer's camera ray meets the ground plane (y = 0).
  static bool DragPlaneHit(engine::Vec2 screen, engine::Vec3& hit);

  // Merges two distinct listed slimes of one level below the top level into one of the next
  // level at `first`'s place; anything else does nothing. The two go at the frame's end.
  void MergeSlime(game::MergeSlime* first, game::MergeSlime* second);
  void AddNewSlime(int level);
  void AddHatchedSlime(int eggLevel, PatrolPath* path);
  void Touched(game::MergeSlime* slime);
  void Released();
  void ShowMergeTip(game::MergeSlime* slime);
  void HideMergeTip();
  void ShowNestTip();
  void HideNestTip();
  void SaveData();
  void AddShitData(SlimeShit* shit);
  // Only for a listed dropping: off the list, its level off the record, saved.
  bool RemoveShitData(SlimeShit* shit);
  // A slime dropped into the dustbin: offers it for sale.
  void OfferSale(game::MergeSlime* slime);
  // The sale answered yes: the slime leaves the farm (only a listed one).
  bool SellSlime(game::MergeSlime* slime);
  engine::Vec3 GetRandomPoint();
  PatrolPath* GetNextPath();
  void CheckHomeBtnRedDot();
  bool CheckCanDoSomething();
  bool IsListed(const game::MergeSlime* slime) const;

  void BuyNewSlime();
  void BuyLevelUp();
  void BuyLevelDown();
  void OpenSkin();
  void RefreshBuy();
  void RefreshShowSlime();
  void AutoMergeSlimes();

  // IMergeResCreate, ILootThrow
  int GetSlimePrice(int slimeLevel) const override;
  void ThrowResMerge(ResType type, const engine::Vec3& position, int n, bool isSmall) override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Fields(engine::FieldList<MergeControl>& f);

 private:
  game::MergeSlime* CreateSlime(int level, const engine::Vec3& position, const engine::Quat& rotation);
  engine::Vec3 RandomPointAroundCentre(float radius);
  void LoadSlimes();
  void ReleaseOne();
  void ReleaseAll();
  void MakeOfflineShit();
  // The eggs of this visit: one level-4 egg and its lesson the first time, else up to two
  // drawn eggs for the free nests.
  void LayEggs();
  void UpdateTips();
  void ShowEmojiHint();
  void HideEmojiHint();
  void UpdateAutoMerge();
  // The lowest level with two free slimes, its first two: false when there is none.
  bool PickAutoPair(game::MergeSlime*& first, game::MergeSlime*& second);
  void StartPair(game::MergeSlime* first, game::MergeSlime* second);
  void DelayedRelease();
  void TryStartPair();
  void OnTopLevelChange();
  engine::Vec3 SurfaceCentre() const;
  // Drops entries no configuration row or nest can hold (record and pocket), logged once.
  void CleanLoadedData();
};

}  // namespace game
