#include "UpdateCheck.h"

#include "AtomicFile.h"
#include "AutoUpdateIni.h"
#include "Cp949.h"
#include "Http.h"
#include "ProgramPaths.h"
#include "SystemInfo.h"
#include "Updater.h"
#include "VersionInfo.h"

#include <QByteArray>
#include <QStringDecoder>

std::string UpdateNotesFileName()
{
    return TextPath + "Text/Update.txt";
}

std::string ReadUpdateNotes()
{
    std::string text;
    if (!readWholeFile(UpdateNotesFileName(), text))
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(QByteArray::fromStdString(text));
    if (!utf8.hasError())
        return decoded.toStdString();
    return cp949ToUtf8(text);
}

bool CheckForUpdate(TUpdateUi& ui)
{
    ReadExeVersion();
    const std::string folder = UpdateFolderAddress();
    if (!DownloadFile(folder + "AutoUpdate.ini", TAutoUpdateIni::FileName()))
        return false;

    const TAutoUpdateIni server;
    if (server.Major == VersionInfo.Major && server.Minor == VersionInfo.Minor
        && server.Release == VersionInfo.Release && server.Build == VersionInfo.Build)
        return false;

    VersionInfo = {server.Major, server.Minor, server.Release, server.Build, server.Date};
    // The download writes beside its target, so the folder must exist first.
    makeFolders(TextPath + "Text");
    DownloadFile(folder + "Update.txt", UpdateNotesFileName());

    // When the updater cannot be started the program stays open: closing it
    // would leave the user with neither the old program nor an update.
    if (ui.ShowUpdateNotice() && StartUpdater())
        ui.CloseMainWindow();
    return true;
}
