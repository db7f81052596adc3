#pragma once
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

// Qt's own texts (file dialogs, message-box buttons, standard context menus)
// in Korean, whatever the system's language: the program speaks Korean.
// Returns whether Qt's Korean catalogue was found.
bool InstallQtKoreanTranslations();

// The open dialogs of the control panel and the playlist start where the user
// last opened files ("OPEN" "PATH" of the settings), at first in the user's
// video folder.
QString OpenDialogFolder();
// Remembers the folder of the files just chosen, for the next dialog.
void RememberOpenFolder(const QStringList& chosen);
// The dialog, set up but not shown: several existing files, the filter, the
// folder above. The caller owns it.
QFileDialog* MakeOpenDialog(QWidget* parent, const QString& filter);
// Shows it modally; the chosen files, empty when cancelled.
QStringList ChooseMediaFiles(QWidget* parent, const QString& filter);
