#include "PlayListLink.h"

#include "PlayList.h"
#include "PlayListForms.h"
#include "Skins.h"

// The list itself belongs to the playlist core and works without the form;
// only the form's calls create the form.

QWidget* ShellPlayListForm()
{
    // Made when first shown, so a start with the list hidden decodes none of
    // its pictures.
    const bool made = PlayListForm() != nullptr;
    QWidget* form = EnsurePlayListForm();
    if (!made)
        LoadSkinOf(form);
    return form;
}

void ShellClearList()
{
    PlayListModel().ClearList();
}

void ShellSetAddress(const std::string& address)
{
    PlayListModel().SetAddress(address);
}

void ShellAddFile(const std::string& path)
{
    PlayListModel().AddFile(path);
}

void ShellAddPaths(const std::vector<std::string>& paths)
{
    PlayListModel().AddPaths(paths);
}

void ShellAddLocations(const std::vector<std::string>& locations)
{
    PlayListModel().AddLocations(locations);
}

void ShellLoadLastList(const std::string& file)
{
    PlayListModel().LoadLastList(file);
}

void ShellSetPlaylistSelected(int index, bool selected)
{
    PlayListModel().View().SetSelected(index, selected);
}

void ShellStorePlayListBounds()
{
    StorePlayListBounds();
}
