/*
 * Keeps a list control's item texts and selection in two parallel vectors, so playlist code can be
 * driven and inspected without a window. Every mutator reports to changed(), which counts a
 * repaint only outside an update bracket. EndUpdate counts one repaint when the outermost bracket
 * closes.
 */
#pragma once
#include "PlayListView.h"

#include <algorithm>
#include <string>
#include <vector>

// A list control in memory. It counts the repaints a real control would make:
// one per change outside a BeginUpdate/EndUpdate bracket, one per bracket.
class FakeListView : public PlayListView {
public:
    std::vector<std::string> texts;
    std::vector<bool> selected;
    int focused = -1;
    int depth = 0;
    int repaints = 0;

    int ItemCount() const override { return static_cast<int>(texts.size()); }
    std::string ItemText(int i) const override { return texts.at(static_cast<size_t>(i)); }
    void AppendItem(const std::string& text) override
    {
        texts.push_back(text);
        selected.push_back(false);
        changed();
    }
    void RemoveItems(const std::vector<int>& ascending) override
    {
        // Erasing from the back keeps the lower indices valid. Removing {1, 3} from five items
        // erases 3, then 1, and one repaint is counted for the whole call.
        for (auto it = ascending.rbegin(); it != ascending.rend(); ++it) {
            texts.erase(texts.begin() + *it);
            selected.erase(selected.begin() + *it);
        }
        changed();
    }
    void ClearItems() override
    {
        texts.clear();
        selected.clear();
        focused = -1;
        changed();
    }
    void SwapItems(int a, int b) override
    {
        std::swap(texts.at(static_cast<size_t>(a)), texts.at(static_cast<size_t>(b)));
        changed();
    }
    bool IsSelected(int i) const override { return selected.at(static_cast<size_t>(i)); }
    void SetSelected(int i, bool on) override
    {
        selected.at(static_cast<size_t>(i)) = on;
        changed();
    }
    void SelectAllItems() override
    {
        std::fill(selected.begin(), selected.end(), true);
        changed();
    }
    std::vector<int> SelectedIndexes() const override
    {
        std::vector<int> r;
        for (size_t i = 0; i < selected.size(); ++i)
            if (selected[i])
                r.push_back(static_cast<int>(i));
        return r;
    }
    int FocusedItem() const override { return focused; }
    void BeginUpdate() override { ++depth; }
    // Nested brackets count once: Begin, Begin, ten changes, End, End gives a single repaint.
    void EndUpdate() override
    {
        if (--depth == 0)
            ++repaints;
    }

    // Test helper that replaces the selection directly and counts no repaint.
    void select(std::initializer_list<int> indices)
    {
        std::fill(selected.begin(), selected.end(), false);
        for (int i : indices)
            selected.at(static_cast<size_t>(i)) = true;
    }

private:
    void changed()
    {
        if (depth == 0)
            ++repaints;
    }
};
