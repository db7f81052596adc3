#pragma once
// The update check as the main window calls it.
class QObject;
class QWidget;

enum class TUpdateCheckOrigin {
    Start,   // the first showing: silent unless an update is offered
    Menu,    // the menu command: the "no update" dialog when nothing is offered
};

// Starts the check on a thread of its own and returns at once; the window
// keeps answering. When the server answers, the update notice appears over
// mainWindow (from the menu, the "no update" dialog when nothing is offered);
// choosing the update starts the verified updater and closes mainWindow, or
// says in a message box why it cannot. A check still running takes a menu
// request over instead of starting another. The check belongs to mainWindow:
// closing it cancels the request in flight. Returns the check, which deletes
// itself once it has answered.
QObject* CheckForUpdate(QWidget* mainWindow, TUpdateCheckOrigin origin);

// The "no update" dialog, modal over mainWindow.
void ShowNoUpdateDialog(QWidget* mainWindow = nullptr);

// The menu command: a check from the menu.
void CheckForUpdateFromMenu(QWidget* mainWindow = nullptr);
