#include "PlayListLink.h"

#include "PlayListForms.h"

// Every call goes to the one playlist form of the run, created on first use;
// its list control is the view the model keeps in step with PlayListPaths.
namespace {
TPlayList& Model()
{
    return EnsurePlayListForm()->Window->List();
}
} // namespace

QWidget* ShellPlayListForm()
{
    return EnsurePlayListForm();
}

TPlayList& ShellPlayListModel()
{
    return Model();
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

void ShellAddLocations(const std::vector<std::string>& locations)
{
    Model().AddLocations(locations);
}

void ShellLoadLastList(const std::string& file)
{
    Model().LoadLastList(file);
}

void ShellSetPlaylistSelected(int index, bool selected)
{
    // Before the form exists there is nothing to select.
    if (TfrmPlayList* form = PlayListForm())
        form->Window->JvListBoxFileList->SetSelected(index, selected);
}

void ShellStorePlayListBounds()
{
    StorePlayListBounds();
}
