#include "PlayListLink.h"

#include "PlayList.h"

#include <memory>

// Until the playlist window docks here, the model keeps its entries in a
// list held by the shell.
namespace {
class ShellListView : public PlayListView {
public:
    int ItemCount() const override { return static_cast<int>(items_.size()); }
    std::string ItemText(int index) const override { return items_.at(index).Text; }
    void AppendItem(const std::string& text) override { items_.push_back({text, false}); }
    void RemoveItems(const std::vector<int>& ascending) override
    {
        for (auto it = ascending.rbegin(); it != ascending.rend(); ++it)
            items_.erase(items_.begin() + *it);
    }
    void ClearItems() override { items_.clear(); }
    void SwapItems(int a, int b) override { std::swap(items_.at(a).Text, items_.at(b).Text); }
    bool IsSelected(int index) const override { return items_.at(index).Selected; }
    void SetSelected(int index, bool selected) override
    {
        if (index < 0) {
            for (auto& i : items_)
                i.Selected = selected;
        } else if (index < ItemCount()) {
            items_[index].Selected = selected;
        }
    }
    void SelectAllItems() override { SetSelected(-1, true); }
    std::vector<int> SelectedIndexes() const override
    {
        std::vector<int> out;
        for (int i = 0; i < ItemCount(); ++i)
            if (items_[i].Selected)
                out.push_back(i);
        return out;
    }
    int FocusedItem() const override { return -1; }
    void BeginUpdate() override {}
    void EndUpdate() override {}

private:
    struct Item {
        std::string Text;
        bool Selected;
    };
    std::vector<Item> items_;
};

TPlayList& Model()
{
    static ShellListView view;
    static TPlayList list(view);
    return list;
}
} // namespace

QWidget* ShellPlayListForm()
{
    return nullptr;
}

void ShellClearList()
{
    Model().ClearList();
}

void ShellSetAddress(const std::string& address)
{
    Model().SetAddress(address);
}

void ShellAddFile(const std::string& path)
{
    Model().AddFile(path);
}

void ShellAddPaths(const std::vector<std::string>& paths)
{
    Model().AddPaths(paths);
}

void ShellSetPlaylistSelected(int index, bool selected)
{
    Model().View().SetSelected(index, selected);
}
