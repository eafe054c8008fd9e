#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class RectTransform;

/// A scroll view: dragging moves `content` inside `viewport` (the object's own rectangle when
/// none is set), with inertia and an elastic edge. With `pageSnap` it scrolls horizontally by
/// pages one viewport wide and settles on a page after each drag (a flick turns one page).
/// Motion runs on real time, so it works while the game is paused.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds an elastic overshoot takes to settle.
    float elasticity = 0.1f;
    bool inertia = true;
    /// Velocity kept after one second of coasting.
    float decelerationRate = 0.135f;

    /// Horizontal paging with snapping.
    bool pageSnap = false;
    /// Seconds a snap to a page takes.
    float snapTime = 0.25f;
    /// Pointer speed (units per second) above which a release turns the page.
    float flickSpeed = 600.0f;

    /// Raised with the normalized position when the content moves.
    Event<glm::vec2> onValueChanged;
    /// Raised with the page index when paging settles on a new page.
    Event<int> onPageChanged;

    /// 0..1 per axis: (0, 0) is the content's lower-left end in view.
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);
    glm::vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }

    /// Number of pages (content width over the page width), at least 1.
    int pageCount() const;
    /// The page in view (or being snapped to).
    int currentPage() const { return page_; }
    /// Goes to a page (clamped), sliding when `animate`, at once otherwise.
    void GoToPage(int page, bool animate = true);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;

private:
    RectTransform* View() const;
    /// Offset the content needs to get back inside its bounds.
    glm::vec2 BoundsOffset(glm::vec2 delta) const;
    glm::vec2 LocalPointer(const PointerEventData& e) const;
    void SetContentPosition(glm::vec2 p);
    float PageWidth() const;
    /// Content anchored x that shows page `i`.
    float PageX(int i) const;

    glm::vec2 pointerStart_{0.0f}, contentStart_{0.0f};
    glm::vec2 velocity_{0.0f};
    glm::vec2 prevPosition_{0.0f};
    bool dragging_ = false;
    int page_ = 0;
    bool snapping_ = false;
    float snapFrom_ = 0, snapTo_ = 0, snapElapsed_ = 0;
};

}  // namespace engine
