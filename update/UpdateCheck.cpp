#include "UpdateCheck.h"

#include "AtomicFile.h"
#include "AutoUpdateIni.h"
#include "Cp949.h"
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

TUpdateQuery RunningProgramQuery()
{
    ReadExeVersion();
    return {UpdateFolderAddress(), VersionInfo};
}

TUpdateAnswer AskUpdateServer(const TUpdateQuery& query, const std::atomic<bool>* cancel)
{
    EnsureUpdater(query.Folder, cancel);
    TUpdateAnswer answer;
    // A description left by an earlier check is no answer: without a fresh
    // one there is nothing to compare.
    if (!FetchUpdateFile(query.Folder, "AutoUpdate.ini", TAutoUpdateIni::FileName(), cancel))
        return answer;
    const TAutoUpdateIni server;
    answer.Server = {server.Major, server.Minor, server.Release, server.Build, server.Date};
    // Only a later version is an update: an older one on the server (a
    // server restored from a backup) or a page that is no description at all
    // offers nothing.
    answer.Newer = server.DescribesVersion && IsNewerVersion(answer.Server, query.Running);
    if (!answer.Newer)
        return answer;
    // The download writes beside its target, so the folder must exist first.
    makeFolders(TextPath + "Text");
    FetchUpdateFile(query.Folder, "Update.txt", UpdateNotesFileName(), cancel);
    return answer;
}

bool OfferUpdate(TUpdateUi& ui, const TUpdateAnswer& answer)
{
    if (!answer.Newer)
        return false;
    VersionInfo = answer.Server;
    if (!ui.ShowUpdateNotice())
        return true;
    // When the updater cannot be started the program stays open: closing it
    // would leave the user with neither the old program nor an update.
    const TUpdaterStart started = StartUpdater();
    if (started == TUpdaterStart::Started)
        ui.CloseMainWindow();
    else
        ui.ShowUpdateProblem(UpdaterProblemText(started));
    return true;
}
