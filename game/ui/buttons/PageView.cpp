/*
 * Keeps a page number and eases the content towards the position that belongs to it. Awake
 * prepares the scroll view's content as a horizontal row, and Update lays the pages out again
 * whenever the number of children changes. MoveLeft, MoveRight and the end of a drag change
 * selectPage, ComputePage turns it into a target position, and Update moves the content there
 * while no drag is on.
 */
#include "game/ui/buttons/PageView.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

namespace game {

static const bool kPageViewReg = engine::RegisterComponent<PageView>("PageView");

void PageView::Fields(engine::FieldList<PageView>& f) {
  f.Field("interactable", &PageView::_interactable)
      .Field("smooting", &PageView::smooting)
      .Field("limit", &PageView::limit)
      .Field("autoPlay", &PageView::autoPlay)
      .Field("autoPlaySeconds", &PageView::autoPlaySeconds);
}

void PageView::Awake() {
  engine::ScrollRect* scroll = object().GetComponent<engine::ScrollRect>();
  if (!scroll || !scroll->enabled()) {
    engine::Log::Warn("PageView Component Need Activity ScrollRect !");
    // Without an enabled scroll view there is nothing to page, so the component switches itself
    // off.
    SetEnabled(false);
    return;
  }
  m_ScrollRect = scroll;
  scroll->horizontal = _interactable;
  scroll->vertical = false;
  scroll->movementType = engine::ScrollMovementType::Clamped;
  if (engine::RectTransform* content = scroll->content.Get()) {
    engine::SceneObject& c = content->object();
    if (auto* old = c.GetComponent<engine::ContentSizeFitter>()) world().Destroy(old);
    if (auto* old = c.GetComponent<engine::HorizontalLayoutGroup>()) world().Destroy(old);
    auto* layout = c.AddComponent<engine::HorizontalLayoutGroup>();
    layout->childControlHeight = true;
    layout->childForceExpandHeight = true;
    // Widths stay out of the layout group's hands because LayoutPages sets each page to the
    // viewport's width; the fitter below then widens the content to hold them all.
    layout->childControlWidth = false;
    layout->childForceExpandWidth = false;
    layout->childAlignment = engine::TextAnchor::MiddleLeft;
    auto* fitter = c.AddComponent<engine::ContentSizeFitter>();
    fitter->horizontalFit = engine::FitMode::PreferredSize;
  }
  scroll->SetEnabled(false);
}

void PageView::SetInteractable(bool on) {
  _interactable = on;
  if (engine::ScrollRect* scroll = m_ScrollRect.Get()) scroll->horizontal = on;
}

engine::RectTransform* PageView::Content() const {
  engine::ScrollRect* scroll = m_ScrollRect.Get();
  return scroll ? scroll->content.Get() : nullptr;
}

engine::Vec2 PageView::ViewportSize() const {
  engine::ScrollRect* scroll = m_ScrollRect.Get();
  if (!scroll) return engine::Vec2(0);
  engine::RectTransform* view = scroll->viewport.Get();
  if (!view) view = object().GetComponent<engine::RectTransform>();
  return view ? view->size() : engine::Vec2(0);
}

void PageView::LayoutPages() {
  engine::RectTransform* content = Content();
  rectSize = ViewportSize();
  // Returning before totalPage is updated leaves the counts different, so Update tries again each
  // frame until the viewport has a size.
  if (!content || rectSize.x == 0 || rectSize.y == 0) return;
  for (engine::Transform* child : content->transform().children()) {
    // Inactive children are switched on because childCount includes them as pages.
    child->object().SetActive(true);
    if (auto* rt = child->object().GetComponent<engine::RectTransform>()) rt->SetSizeDelta(rectSize);
  }
  totalPage = content->transform().childCount();
  ComputePage();
}

void PageView::ComputePage() {
  rectSize = ViewportSize();
  if (rectSize.x == 0 || rectSize.y == 0) return;
  // The first pages to arrive lift the selection from 0 to 1, and removing pages pulls it back to
  // the last one left.
  selectPage = totalPage == 0 ? 0 : std::clamp(selectPage, 1, totalPage);
  // Page 1 rests at 0 and each further page one width to the left: at width 1000, page 3 rests at
  // -2000.
  targetHorizontalPosition = rectSize.x * static_cast<float>(1 - selectPage);
}

void PageView::Update() {
  engine::RectTransform* content = Content();
  if (!content) return;
  if (content->transform().childCount() != totalPage) LayoutPages();
  const float dt = world().time().deltaTime();
  if (!isDrag && totalPage > 0) {
    engine::Vec3 p = content->transform().localPosition();
    // Covers a share of the remaining distance: at smooting 5 and a 0.02 s frame, a tenth. The
    // clamp makes a long frame land on the target instead of passing it.
    p.x += (targetHorizontalPosition - p.x) * std::clamp(dt * smooting, 0.0f, 1.0f);
    content->transform().SetLocalPosition({p.x, 0, 0});
  }
  if (autoPlay && totalPage > 0) {
    if (isDrag) {
      // A drag restarts the automatic advance from zero.
      count = 0;
    } else {
      count += dt;
      if (count >= autoPlaySeconds) {
        count = 0;
        MoveLeft(true);
      }
    }
  }
}

// Named after the way the content travels: moving left brings up the next higher page.
void PageView::MoveLeft(bool loop) {
  if (selectPage < totalPage) ++selectPage;
  else if (loop) selectPage = 1;
  ComputePage();
}

void PageView::MoveRight(bool loop) {
  if (selectPage > 1) --selectPage;
  else if (loop) selectPage = totalPage;
  ComputePage();
}

void PageView::OnEndDrag(engine::PointerEventData&) {
  isDrag = false;
  engine::RectTransform* content = Content();
  if (!content || totalPage == 0) return;
  const float x = content->transform().localPosition().x;
  // Resting place of the current page. At width 1000 and limit 0.3, page 2 rests at -1000: below
  // -1300 goes to page 3, above -700 to page 1, and anything between keeps page 2.
  const float pageX = rectSize.x * static_cast<float>(1 - selectPage);
  if (x < pageX - limit * rectSize.x) MoveLeft(false);
  else if (x > pageX + limit * rectSize.x) MoveRight(false);
  ComputePage();
}

}  // namespace game
