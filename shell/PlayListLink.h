#pragma once
#include <string>
#include <vector>

class QWidget;

// The shell's calls into the playlist window and model.
QWidget* ShellPlayListForm();           // EnsurePlayListForm, then the form
void ShellClearList();
// Replaces the list by one address (blank: the list stays).
void ShellSetAddress(const std::string& address);
void ShellAddFile(const std::string& path);
void ShellAddPaths(const std::vector<std::string>& paths);
void ShellAddLocations(const std::vector<std::string>& locations);
// Selects or deselects an entry; -1 means every entry.
void ShellSetPlaylistSelected(int index, bool selected);
// Replaces the list by the one kept between runs, starting nothing.
void ShellLoadLastList(const std::string& file);
// The form's bounds and visibility into the settings object.
void ShellStorePlayListBounds();
