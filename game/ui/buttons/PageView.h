#pragma once
// Horizontal pages over a scroll view: the content slides smoothly to the selected page
// (counted from 1; 0 while there are none), optionally advancing by itself. The scroll view
// is switched off, so only the paged view moves the content.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class PageView : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler, public engine::IEndDragHandler {
 public:
  bool _interactable = true;
  float smooting = 5;
  float limit = 0.3f;  // of the viewport width, to change page at the end of a drag
  bool autoPlay = false;
  float autoPlaySeconds = 5;
  engine::Ref<engine::ScrollRect> m_ScrollRect;
  int totalPage = 0;
  int selectPage = 0;
  bool isDrag = false;
  float targetHorizontalPosition = 0;
  engine::Vec2 rectSize{0};
  float count = 0;

  bool interactable() const { return _interactable; }
  void SetInteractable(bool on);
  // Next page (after the last, the first when looping); previous page likewise.
  void MoveLeft(bool loop);
  void MoveRight(bool loop);

  void Awake() override;
  void Update() override;
  void OnBeginDrag(engine::PointerEventData&) override { isDrag = true; }
  void OnDrag(engine::PointerEventData&) override {}
  void OnEndDrag(engine::PointerEventData& e) override;

  static void Fields(engine::FieldList<PageView>& f);

 private:
  engine::RectTransform* Content() const;
  engine::Vec2 ViewportSize() const;
  void LayoutPages();
  void ComputePage();
};

}  // namespace game
