#pragma once

// Lists of items made from package addresses, with an item pool and scrolling; trees.
//
// Index
// [SECTION] List
// [SECTION] Tree

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Component.h"

namespace ui {

// [SECTION] List

enum class ListLayoutType { SingleColumn, SingleRow, FlowHorizontal, FlowVertical };
enum class ListSelectionMode { Single, None };
enum class ScrollType { Vertical, Horizontal, Both, None };

class List : public Component {
 public:
  using ItemRenderer = std::function<void(int index, Object* item)>;

  List();
  ObjectKind kind() const override { return ObjectKind::List; }

  // The address items are made from when none is given.
  const std::string& defaultItem() const { return defaultItem_; }
  void SetDefaultItem(std::string url) { defaultItem_ = std::move(url); }

  // Item pool, keyed by address. Pooled items are detached but alive; disposing the list
  // disposes them too.
  Object* GetFromPool(std::string_view url = {});
  void ReturnToPool(Object* obj);
  Object* AddItemFromPool(std::string_view url = {});
  void RemoveChildToPool(Object* child);
  void RemoveChildToPoolAt(int index);
  void RemoveChildrenToPool(int begin = 0, int end = -1);
  size_t poolSize() const;

  // numItems with a renderer: the list keeps that many default items (taken from and
  // returned to the pool) and calls the renderer for each.
  void SetItemRenderer(ItemRenderer r) { itemRenderer_ = std::move(r); }
  int numItems() const { return numChildren(); }
  void SetNumItems(int n);
  void RefreshVirtualList() { SetNumItems(numItems()); }

  // Layout.
  ListLayoutType layout() const { return layout_; }
  void SetLayout(ListLayoutType l);
  float lineGap() const { return lineGap_; }
  void SetLineGap(float g);
  float columnGap() const { return columnGap_; }
  void SetColumnGap(float g);
  // Items per row of FlowHorizontal / per column of FlowVertical; 0 fits as many as the
  // width (height) takes.
  int columnCount() const { return columnCount_; }
  void SetColumnCount(int n);
  int lineCount() const { return lineCount_; }
  void SetLineCount(int n);
  // Sizes the list to show the first `itemCount` items (all when more than there are).
  void ResizeToFit(int itemCount = 1 << 30, float minSize = 0.f);
  Vec2 contentSize() const { return contentSize_; }

  // Selection.
  ListSelectionMode selectionMode() const { return selectionMode_; }
  void SetSelectionMode(ListSelectionMode m) { selectionMode_ = m; }
  int selectedIndex() const { return selected_; }
  // -1 clears. Button items follow it with their selected state.
  void SetSelectedIndex(int index);
  void ClearSelection() { SetSelectedIndex(-1); }
  // Data: the clicked item (Object*).
  EventListener& onClickItem() { return On(Events::ClickItem); }

  // Scrolling. Positions are clamped to [0, content - view].
  ScrollType scrollType() const { return scrollType_; }
  void SetScrollType(ScrollType t) { scrollType_ = t; }
  Vec2 viewSize() const { return size(); }
  float scrollX() const { return scroll_.x; }
  float scrollY() const { return scroll_.y; }
  void SetScrollPos(float x, float y);
  float percX() const;
  float percY() const;
  void SetPercY(float p);
  void SetPercX(float p);
  void ScrollToTop() { SetScrollPos(scroll_.x, 0.f); }
  void ScrollToBottom() { SetPercY(1.f); }
  // Scrolls the least that shows the item; with `setFirst` the item goes to the start.
  void ScrollToView(int index, bool setFirst = false);
  // Whether any part of the item lies in the view.
  bool IsChildInView(const Object* child) const;
  // Data: none. Fired when the position changes.
  EventListener& onScroll() { return On(Events::Scroll); }

  Vec2 childOffset() const override { return {-scroll_.x, -scroll_.y}; }

 protected:
  void OnChildrenChanged() override;
  void OnSizeChanged() override;
  void OnClickDefault(const InputEvent& ev) override;
  void DisposeContent() override;

 private:
  std::string ResolveURL(std::string_view url) const;
  void Layout();
  void ClampScroll();
  std::string defaultItem_;
  std::map<std::string, std::vector<Ref<Object>>, std::less<>> pool_;
  ItemRenderer itemRenderer_;
  ListLayoutType layout_ = ListLayoutType::SingleColumn;
  float lineGap_ = 0.f, columnGap_ = 0.f;
  int columnCount_ = 0, lineCount_ = 0;
  ListSelectionMode selectionMode_ = ListSelectionMode::Single;
  int selected_ = -1;
  ScrollType scrollType_ = ScrollType::Vertical;
  Vec2 scroll_;
  Vec2 contentSize_;
  bool inLayout_ = false;
  bool batching_ = false;
};

// [SECTION] Tree

class TreeNode {
 public:
  explicit TreeNode(bool isFolder = false) : isFolder_(isFolder) {}
  TreeNode(const TreeNode&) = delete;
  TreeNode& operator=(const TreeNode&) = delete;

  bool isFolder() const { return isFolder_; }
  bool expanded() const { return expanded_; }
  void SetExpanded(bool e);
  TreeNode* parent() const { return parent_; }
  int level() const;
  TreeNode* AddChild(std::unique_ptr<TreeNode> node);
  void RemoveChild(TreeNode* node);
  int numChildren() const { return static_cast<int>(children_.size()); }
  TreeNode* GetChildAt(int i) const { return children_.at(static_cast<size_t>(i)).get(); }
  std::any data;
  std::string text;
  // The list item showing this node, or nullptr when it is hidden.
  Object* cell() const { return cell_.get(); }

 private:
  friend class Tree;
  bool isFolder_ = false;
  bool expanded_ = false;
  TreeNode* parent_ = nullptr;
  class Tree* tree_ = nullptr;
  std::vector<std::unique_ptr<TreeNode>> children_;
  Ref<Object> cell_;
};

// A list showing the expanded part of a node tree, one item per visible node.
class Tree : public List {
 public:
  using NodeRenderer = std::function<void(TreeNode* node, Object* item)>;
  Tree();
  ObjectKind kind() const override { return ObjectKind::Tree; }
  TreeNode* rootNode() { return &root_; }
  void SetTreeNodeRender(NodeRenderer r) { nodeRenderer_ = std::move(r); }
  float indent() const { return indent_; }
  void SetIndent(float v) { indent_ = v; }
  // Rebuilds the items from the nodes.
  void Refresh();

 private:
  void Collect(TreeNode* node, std::vector<TreeNode*>& out);
  TreeNode root_{true};
  NodeRenderer nodeRenderer_;
  float indent_ = 30.f;
};

}  // namespace ui
