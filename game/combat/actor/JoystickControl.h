#pragma once
// The on-screen floating stick through which the player steers the hero and every body. It
// lives on a touch area of the screen canvas, one per scene: a touch in the area puts the
// pad under the finger, dragging moves the knob within MovementRange canvas units, and the
// knob's offset gives a direction and a strength 0..1 (mDirection, mValue) that bodies read
// each frame. The stick follows the pointer that went down on it; other pointers are
// ignored while that touch runs.
//
//   if (JoystickControl* js = JoystickControl::Instance(); js && js->IsDrag()) dir = js->mDirection;
//   js->OnTouchDown += {this, &PlayerBase::StartMoving};
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "game/framework/ads/IJoystickTouch.h"
#include "game/framework/core/MulticastCallback.h"

namespace engine {
class Camera;
class Canvas;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class JoystickControl : public engine::Component,
                        public IJoystickTouch,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IDragHandler {
 public:
  static constexpr engine::Vec2 kInitPos{0, -200};

  // The scene's stick (none is ever created).
  static JoystickControl* Instance();

  engine::Ref<engine::Image> joystickBgImage;  // the pad
  engine::Ref<engine::Image> joystickImage;    // the knob
  int MovementRange = 100;
  bool IsStickBgMove = false;  // the pad is dragged along beyond the range
  bool enableDrag = true;      // new touches are accepted
  engine::Ref<engine::Canvas> theCanvas;
  engine::Ref<engine::Camera> worldCamera;
  engine::Ref<engine::RectTransform> rectTrans;
  engine::Ref<engine::RectTransform> joystickBgRectTrans;
  engine::Ref<engine::RectTransform> joystickRectTrans;  // the knob's
  engine::Vec2 initPos{0};
  engine::Vec2 startPos{0};
  bool CanTouch = true;
  bool IsTouching = false;
  bool IsCancel = false;
  engine::Vec2 mDirection{0};
  float mValue = 0;
  ED_Void OnTouchDown;
  ED_Void OnTouchUp;  // raised whenever the stick returns to rest

  bool IsDrag() const { return IsTouching && !IsCancel; }
  void EnableDrag() { enableDrag = true; }
  void DisableDrag() { enableDrag = false; }
  void CancelTouch() override;
  void ResetToInit();
  // Screen pixels to the touch area's local coordinates.
  engine::Vec2 ScreenToUI(engine::Vec2 screenPoint) const;
  // Size of the canvas the stick sits on, in canvas units.
  engine::Vec2 CanvasSize() const;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;

  void Awake() override;
  void OnDestroy() override;

  static void Fields(engine::FieldList<JoystickControl>& f);

 private:
  int pointerId_ = -1;  // the pointer the running touch follows
  void SetLook(float alpha);
};

}  // namespace game
