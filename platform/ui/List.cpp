/*
 * Arranges child items in rows or columns, recycles them through a pool, scrolls over them and
 * tracks a selection; a tree reuses all this to show its nodes. Changes to children, size or
 * layout settings lead to Layout, which places the items, measures the content and then clamps the
 * scroll position to it. Bulk changes set batching_ so that this happens once at the end. Tree
 * flattens its expanded nodes into a sequence, asks the list for that many items and binds them by
 * index.
 */
#include "ui/List.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ui/Package.h"
#include "ui/Stage.h"
#include "ui/Widgets.h"

namespace ui {

// [SECTION] List

List::List() { SetClipChildren(true); }

std::string List::ResolveURL(std::string_view url) const {
  std::string u(url.empty() ? std::string_view(defaultItem_) : url);
  if (u.empty()) {
    throw std::logic_error("ui::List '" + name() + "': no item address given and no default item set");
  }
  return u;
}

// Takes the item returned last and drops references that no longer resolve on the way; a new
// object is made only when none is left. Only visibility is reset, so a reused item still carries
// its earlier text, state and size until the caller sets them.
Object* List::GetFromPool(std::string_view url) {
  const std::string u = ResolveURL(url);
  auto it = pool_.find(u);
  if (it != pool_.end()) {
    while (!it->second.empty()) {
      Ref<Object> r = it->second.back();
      it->second.pop_back();
      if (Object* o = r.get()) {
        o->SetVisible(true);
        return o;
      }
    }
  }
  return Package::CreateObjectFromURL(u);
}

void List::ReturnToPool(Object* obj) {
  if (obj == nullptr || obj->isDisposed()) return;
  if (obj->parent() != nullptr) obj->parent()->RemoveChild(obj);
  // An object without an address is filed under the default item, where a request without an
  // address looks.
  std::string key = obj->resourceURL().empty() ? defaultItem_ : obj->resourceURL();
  auto& v = pool_[key];
  Ref<Object> r(obj);
  // Returning the same object twice must not list it twice, or two later requests would get one
  // object.
  if (std::find(v.begin(), v.end(), r) == v.end()) v.push_back(r);
}

Object* List::AddItemFromPool(std::string_view url) {
  Object* o = GetFromPool(url);
  return AddChild(o);
}

void List::RemoveChildToPool(Object* child) {
  if (child == nullptr || child->parent() != this) return;
  ReturnToPool(child);
}

void List::RemoveChildToPoolAt(int index) { RemoveChildToPool(GetChildAt(index)); }

void List::RemoveChildrenToPool(int begin, int end) {
  if (end < 0 || end > numChildren()) end = numChildren();
  batching_ = true;
  // Each removal shifts the rest down, so the index stays at begin while i only counts. With
  // children A, B, C, D and the range 1 to 3, B and then C go, leaving A and D.
  for (int i = begin; i < end && begin < numChildren(); ++i) ReturnToPool(GetChildAt(begin));
  batching_ = false;
  OnChildrenChanged();
}

size_t List::poolSize() const {
  size_t n = 0;
  for (const auto& [url, v] : pool_) {
    // Dead references stay in the pool until GetFromPool meets them, so they are left out of the
    // count.
    for (const auto& r : v) n += r.alive() ? 1 : 0;
  }
  return n;
}

// Shrinks from the end, so the remaining items keep their indices. Growing takes default items and
// therefore throws when no default item is set.
void List::SetNumItems(int n) {
  if (n < 0) n = 0;
  batching_ = true;
  while (numChildren() > n) ReturnToPool(GetChildAt(numChildren() - 1));
  while (numChildren() < n) AddChild(GetFromPool());
  batching_ = false;
  if (selected_ >= n) selected_ = -1;
  if (itemRenderer_) {
    // The child count is read again each time because a renderer may remove items.
    for (int i = 0; i < n && i < numChildren(); ++i) itemRenderer_(i, GetChildAt(i));
  }
  // Runs after the renderers, so the layout uses the sizes they set.
  OnChildrenChanged();
}

void List::SetLayout(ListLayoutType l) {
  layout_ = l;
  Layout();
}
void List::SetLineGap(float g) {
  lineGap_ = g;
  Layout();
}
void List::SetColumnGap(float g) {
  columnGap_ = g;
  Layout();
}
void List::SetColumnCount(int n) {
  columnCount_ = std::max(0, n);
  Layout();
}
void List::SetLineCount(int n) {
  lineCount_ = std::max(0, n);
  Layout();
}

void List::OnChildrenChanged() {
  if (!batching_) Layout();
}

void List::OnSizeChanged() { Layout(); }

void List::Layout() {
  // Placing children can lead back here; the nested call returns and the running pass finishes.
  if (inLayout_ || isDisposed()) return;
  inLayout_ = true;
  float cx = 0.f, cy = 0.f;      // cursor
  float lineSize = 0.f;          // extent of the current row (column)
  float maxX = 0.f, maxY = 0.f;
  int inLine = 0;
  for (Object* c : children()) {
    // Hidden items take no space and keep their old position.
    if (!c->internalVisible()) continue;
    const float w = c->width() * c->scaleX(), h = c->height() * c->scaleY();
    switch (layout_) {
      case ListLayoutType::SingleColumn:
        c->SetPosition(c->x(), cy);
        cy += h + lineGap_;
        maxX = std::max(maxX, c->x() + w);
        // Leaves out the gap after the last item: heights 20 and 30 with a gap of 5 move the
        // cursor to 60 but give a content height of 55.
        maxY = cy - lineGap_;
        break;
      case ListLayoutType::SingleRow:
        c->SetPosition(cx, c->y());
        cx += w + columnGap_;
        maxX = cx - columnGap_;
        maxY = std::max(maxY, c->y() + h);
        break;
      case ListLayoutType::FlowHorizontal: {
        // Without a fixed column count a row ends when the next item would cross the width. At
        // width 100 with items of 40 and a gap of 10, the second ends at 90 and fits, the third
        // would end at 140 and wraps. The inLine test keeps an item wider than the list from
        // wrapping off an empty row.
        const bool full = columnCount_ > 0 ? inLine >= columnCount_ : (inLine > 0 && cx + w > width());
        if (full) {
          // The next row starts below the tallest item of the finished one.
          cx = 0.f, cy += lineSize + lineGap_, lineSize = 0.f, inLine = 0;
        }
        c->SetPosition(cx, cy);
        cx += w + columnGap_;
        lineSize = std::max(lineSize, h);
        ++inLine;
        maxX = std::max(maxX, cx - columnGap_);
        maxY = std::max(maxY, cy + lineSize);
        break;
      }
      case ListLayoutType::FlowVertical: {
        // The same rule with the axes swapped: columns fill downwards and the widest item sets the
        // step to the next.
        const bool full = lineCount_ > 0 ? inLine >= lineCount_ : (inLine > 0 && cy + h > height());
        if (full) {
          cy = 0.f, cx += lineSize + columnGap_, lineSize = 0.f, inLine = 0;
        }
        c->SetPosition(cx, cy);
        cy += h + lineGap_;
        lineSize = std::max(lineSize, w);
        ++inLine;
        maxX = std::max(maxX, cx + lineSize);
        maxY = std::max(maxY, cy - lineGap_);
        break;
      }
    }
  }
  contentSize_ = {std::max(0.f, maxX), std::max(0.f, maxY)};
  inLayout_ = false;
  // The content may have shrunk below the scroll position. The flag is cleared first because this
  // can fire a scroll event, whose handlers may need a new layout.
  ClampScroll();
}

// Reads the positions left by the last Layout and sizes only the axis along which the layout
// grows: width for SingleRow and FlowVertical, height for the others. minSize is the lower bound,
// and the whole result when there are no items.
void List::ResizeToFit(int itemCount, float minSize) {
  const int n = std::min(itemCount, numChildren());
  if (n <= 0) {
    if (layout_ == ListLayoutType::SingleRow || layout_ == ListLayoutType::FlowVertical) {
      SetWidth(minSize);
    } else {
      SetHeight(minSize);
    }
    return;
  }
  const Object* last = GetChildAt(n - 1);
  if (layout_ == ListLayoutType::SingleRow || layout_ == ListLayoutType::FlowVertical) {
    SetWidth(std::max(minSize, last->x() + last->width() * last->scaleX()));
  } else {
    SetHeight(std::max(minSize, last->y() + last->height() * last->scaleY()));
  }
}

void List::SetSelectedIndex(int index) {
  if (index < -1 || index >= numChildren()) {
    throw std::logic_error("ui::List::SetSelectedIndex on '" + name() + "': index " + std::to_string(index) +
                           " outside -1.." + std::to_string(numChildren() - 1));
  }
  selected_ = index;
  // Visits each button, so the one selected before is switched off too; -1 matches none and clears
  // them all. Buttons in Common mode are left alone.
  for (int i = 0; i < numChildren(); ++i) {
    if (auto* b = GetChildAt(i)->As<Button>()) {
      if (b->mode() != ButtonMode::Common) b->SetSelected(i == index);
    }
  }
}

void List::OnClickDefault(const InputEvent& ev) {
  const Vec2 local = GlobalToLocal({ev.x, ev.y});
  if (!HitTestLocal(local)) return;
  const auto& kids = children();
  // Goes from the last child to the first, so of two overlapping items the later one gets the
  // click. The index is unsigned, hence the comparison before the decrement.
  for (auto i = kids.size(); i-- > 0;) {
    Object* c = kids[i];
    if (!c->internalVisible() || !c->touchable()) continue;
    if (!c->HitTestLocal(c->ParentToLocal(local))) continue;
    // Selected before the event, so a click handler already reads the new index. The loop ends
    // after the event because handlers may change the children.
    if (selectionMode_ == ListSelectionMode::Single) SetSelectedIndex(static_cast<int>(i));
    DispatchEvent(Events::ClickItem, c);
    return;
  }
}

// Pulls the position back into range whatever the scroll type. With a view of 100 and a scroll of
// 200, content shrinking from 300 to 250 moves the scroll to 150 and fires the event.
void List::ClampScroll() {
  const float maxX = std::max(0.f, contentSize_.x - width());
  const float maxY = std::max(0.f, contentSize_.y - height());
  const Vec2 clamped{std::clamp(scroll_.x, 0.f, maxX), std::clamp(scroll_.y, 0.f, maxY)};
  if (clamped == scroll_) return;
  scroll_ = clamped;
  if (!isDisposed()) DispatchEvent(Events::Scroll);
}

void List::SetScrollPos(float x, float y) {
  const float maxX = std::max(0.f, contentSize_.x - width());
  const float maxY = std::max(0.f, contentSize_.y - height());
  // An axis the scroll type does not allow keeps its current value, so with None a call cannot
  // choose a new position on either axis.
  if (scrollType_ == ScrollType::Vertical || scrollType_ == ScrollType::None) x = scroll_.x;
  if (scrollType_ == ScrollType::Horizontal || scrollType_ == ScrollType::None) y = scroll_.y;
  const Vec2 next{std::clamp(x, 0.f, maxX), std::clamp(y, 0.f, maxY)};
  if (next == scroll_) return;
  scroll_ = next;
  DispatchEvent(Events::Scroll);
}

float List::percX() const {
  const float maxX = contentSize_.x - width();
  // Content that fits the view has no range to divide by and reports 0.
  return maxX > 0.f ? scroll_.x / maxX : 0.f;
}

float List::percY() const {
  const float maxY = contentSize_.y - height();
  return maxY > 0.f ? scroll_.y / maxY : 0.f;
}

void List::SetPercX(float p) { SetScrollPos(std::clamp(p, 0.f, 1.f) * std::max(0.f, contentSize_.x - width()), scroll_.y); }
void List::SetPercY(float p) { SetScrollPos(scroll_.x, std::clamp(p, 0.f, 1.f) * std::max(0.f, contentSize_.y - height())); }

void List::ScrollToView(int index, bool setFirst) {
  const Object* c = GetChildAt(index);
  const float w = c->width() * c->scaleX(), h = c->height() * c->scaleY();
  float x = scroll_.x, y = scroll_.y;
  if (setFirst) {
    x = c->x(), y = c->y();
  } else {
    // Moves only as far as the nearer edge needs: in a view of 100 at scroll 0, an item from 120
    // to 150 gives 50. SetScrollPos still applies the clamp and the scroll type, so even with
    // setFirst an item near the end may not reach the start.
    if (c->y() < y) y = c->y();
    else if (c->y() + h > y + height()) y = c->y() + h - height();
    if (c->x() < x) x = c->x();
    else if (c->x() + w > x + width()) x = c->x() + w - width();
  }
  SetScrollPos(x, y);
}

bool List::IsChildInView(const Object* child) const {
  if (child == nullptr || child->parent() != this) return false;
  const Rect view{scroll_.x, scroll_.y, width(), height()};
  const float w = child->width() * child->scaleX(), h = child->height() * child->scaleY();
  // The comparisons are strict, so an item that merely touches the edge of the view is outside it.
  return child->x() < view.x + view.width && child->x() + w > view.x && child->y() < view.y + view.height &&
         child->y() + h > view.y;
}

void List::DisposeContent() {
  // Pooled items were detached from the list, so they are disposed here and not as its children.
  for (auto& [url, v] : pool_) {
    for (auto& r : v) {
      if (Object* o = r.get()) o->Dispose();
    }
  }
  pool_.clear();
  Component::DisposeContent();
}

// [SECTION] Tree

void TreeNode::SetExpanded(bool e) {
  if (expanded_ == e) return;
  expanded_ = e;
  // A node outside a tree just keeps the flag, which counts once its branch is attached.
  if (tree_ != nullptr) tree_->Refresh();
}

// Counts the ancestors below the root: a child of the root has level 0, its child level 1.
int TreeNode::level() const {
  int n = 0;
  for (const TreeNode* p = parent_; p != nullptr && p->parent_ != nullptr; p = p->parent_) ++n;
  return n;
}

// Takes ownership and passes the tree pointer down the whole branch, so that later changes deep
// inside it refresh the tree. A branch built before it is attached costs a single Refresh.
TreeNode* TreeNode::AddChild(std::unique_ptr<TreeNode> node) {
  if (!node) throw std::logic_error("ui::TreeNode::AddChild: the node is null");
  node->parent_ = this;
  TreeNode* raw = node.get();
  children_.push_back(std::move(node));
  struct Walk {
    static void Set(TreeNode* n, Tree* t) {
      n->tree_ = t;
      for (auto& c : n->children_) Set(c.get(), t);
    }
  };
  Walk::Set(raw, tree_);
  if (tree_ != nullptr) tree_->Refresh();
  return raw;
}

void TreeNode::RemoveChild(TreeNode* node) {
  auto it = std::find_if(children_.begin(), children_.end(), [node](const auto& c) { return c.get() == node; });
  if (it == children_.end()) return;
  // Destroys the node with all its descendants; pointers to them must not be used afterwards.
  children_.erase(it);
  if (tree_ != nullptr) tree_->Refresh();
}

Tree::Tree() {
  root_.tree_ = this;
  // Set directly because SetExpanded would run Refresh during construction.
  root_.expanded_ = true;
}

// Lists a node before its children. A collapsed folder appears itself but hides what is below it,
// and the starting node is left out.
void Tree::Collect(TreeNode* node, std::vector<TreeNode*>& out) {
  for (auto& c : node->children_) {
    out.push_back(c.get());
    if (c->isFolder() && c->expanded()) Collect(c.get(), out);
  }
}

void Tree::Refresh() {
  std::vector<TreeNode*> visible;
  Collect(&root_, visible);
  std::vector<TreeNode*> all;
  struct Walk {
    static void All(TreeNode* n, std::vector<TreeNode*>& out) {
      for (int i = 0; i < n->numChildren(); ++i) {
        out.push_back(n->GetChildAt(i));
        All(n->GetChildAt(i), out);
      }
    }
  };
  Walk::All(&root_, all);
  // Clears hidden nodes too, since a node that was visible before would otherwise still report an
  // item now showing another node.
  for (TreeNode* n : all) n->cell_.Reset();
  SetNumItems(static_cast<int>(visible.size()));
  for (size_t i = 0; i < visible.size(); ++i) {
    Object* item = GetChildAt(static_cast<int>(i));
    // Items are matched to nodes by position, so after a folder opens or closes an item may show a
    // different node. The node renderer has to set everything that depends on the node; it runs
    // last, with cell and indent in place.
    item->SetTreeNode(visible[i]);
    visible[i]->cell_ = Ref<Object>(item);
    if (Object* indentObj = item->As<Component>() != nullptr ? item->As<Component>()->GetChild("indent") : nullptr) {
      // With the default indent of 30, a node at level 2 gets a width of 60.
      indentObj->SetWidth(indent_ * static_cast<float>(visible[i]->level()));
    }
    if (nodeRenderer_) nodeRenderer_(visible[i], item);
  }
}

}  // namespace ui
