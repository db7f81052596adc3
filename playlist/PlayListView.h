#pragma once
#include <string>
#include <vector>

// The list control as the playlist model sees it: one item per entry of
// PlayListPaths, holding the entry's display text, plus the selection and the
// focused item. The window's list box implements it; tests give a stand-in.
class PlayListView {
public:
    virtual ~PlayListView() = default;

    virtual int ItemCount() const = 0;
    virtual std::string ItemText(int index) const = 0;
    virtual void AppendItem(const std::string& text) = 0;
    // Removes the items at the given indices (ascending, no repeats).
    virtual void RemoveItems(const std::vector<int>& ascending) = 0;
    virtual void ClearItems() = 0;
    // Exchanges the texts of two items; the selection stays where it is.
    virtual void SwapItems(int a, int b) = 0;

    virtual bool IsSelected(int index) const = 0;
    virtual void SetSelected(int index, bool selected) = 0;
    virtual void SelectAllItems() = 0;
    // The selected indices, ascending.
    virtual std::vector<int> SelectedIndexes() const = 0;
    // The item the user last clicked or moved to; -1 when none.
    virtual int FocusedItem() const = 0;

    // Brackets a batch of changes so the control repaints once at the end.
    // Calls nest.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
};

// Holds a view's updates for the life of the object.
class PlayListUpdateScope {
public:
    explicit PlayListUpdateScope(PlayListView& view) : view_(view) { view_.BeginUpdate(); }
    ~PlayListUpdateScope() { view_.EndUpdate(); }
    PlayListUpdateScope(const PlayListUpdateScope&) = delete;
    PlayListUpdateScope& operator=(const PlayListUpdateScope&) = delete;

private:
    PlayListView& view_;
};
