/*
 * Puts Qt's own texts into Korean and runs the open-file dialog. The folder it starts in comes
 * from ConfigIni's OPEN_PATH when that still names a directory; ChooseMediaFiles builds the dialog
 * with MakeOpenDialog, runs it modally and saves the folder of the first chosen file back to
 * OPEN_PATH.
 */
#include "OpenDialog.h"

#include "ConfigIni.h"
#include "SystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

bool InstallQtKoreanTranslations()
{
    // Owned by the application, so it lives as long as the texts are used.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // QTranslator tries qtbase_ko_KR, then qtbase_ko, in Qt's translations folder.
    if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // On failure it is deleted at once instead of waiting for the application to free it.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QString OpenDialogFolder()
{
    // A stored folder that no longer exists is skipped, so the dialog falls back to the videos
    // folder and then to home.
    if (ConfigIni && !ConfigIni->OPEN_PATH.empty()) {
        const QString last = QString::fromStdString(ConfigIni->OPEN_PATH);
        if (QFileInfo(last).isDir())
            return last;
    }
    const QString videos = QString::fromStdString(videosFolder());
    return QFileInfo(videos).isDir() ? videos : QDir::homePath();
}

void RememberOpenFolder(const QStringList& chosen)
{
    if (ConfigIni && !chosen.isEmpty())
        ConfigIni->OPEN_PATH = QFileInfo(chosen.front()).absolutePath().toStdString();
}

QFileDialog* MakeOpenDialog(QWidget* parent, const QString& filter)
{
    auto* dialog = new QFileDialog(parent, QString(), OpenDialogFolder(), filter);
    // Qt's own dialog, whose texts come from the translator installed above.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    return dialog;
}

QStringList ChooseMediaFiles(QWidget* parent, const QString& filter)
{
    // The unique_ptr deletes the dialog on every return, cancel included.
    const std::unique_ptr<QFileDialog> dialog(MakeOpenDialog(parent, filter));
    if (dialog->exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog->selectedFiles();
    RememberOpenFolder(chosen);
    return chosen;
}
