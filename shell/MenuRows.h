#pragma once
#include "PlayerWindow.h"

#include <span>

// How the key chord a menu row shows acts in the main window's key map. The
// menu itself never acts on a key.
enum class TKeyUse {
    Press,        // on press
    Release,      // on release; the key's press does nothing
    ReleaseStep,  // on release, with the main window as sender: the handler steps to the next row's value
    Shown,        // shown only; the key does nothing
};

// One row of the context menu. `Parent` is the submenu's name ("" for the
// menu itself); a row without handlers is a submenu or, with the caption "-",
// a separator. Shortcuts are Qt's portable key names; a numeric-pad
// chord ("Num+/") stands for the main key, the pad's own key does nothing.
struct TMenuRow {
    const char* Parent;
    const char* Name;
    const char* Caption;
    const char* Shortcut;
    void (TfrmPlayerWindow::*OnClick)();
    void (TfrmPlayerWindow::*OnSenderClick)(QObject*);   // handed the row's item
    int Tag;
    TKeyUse Key = TKeyUse::Press;
    bool (*Checked)() = nullptr;   // the check mark's state, read as the menu opens
};

// Every row in menu order.
std::span<const TMenuRow> MenuRows();
