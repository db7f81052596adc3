#pragma once
// The update check as the main window calls it.
#include "Updater.h"   // EnsureUpdater

class QWidget;

// At the first showing (after EnsureUpdater) and from the menu: checks the
// server and shows the update notice over mainWindow when the versions differ.
// Choosing the update starts the verified updater and closes mainWindow.
// True when an update was offered.
bool CheckForUpdate(QWidget* mainWindow = nullptr);

// The "no update" dialog, modal over mainWindow.
void ShowNoUpdateDialog(QWidget* mainWindow = nullptr);

// The menu command: the check, and the "no update" dialog when nothing was offered.
void CheckForUpdateFromMenu(QWidget* mainWindow = nullptr);
