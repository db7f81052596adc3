#pragma once
#include "VersionInfo.h"

#include <atomic>
#include <string>

// What the check needs of the windows; the forms implement it, tests record it.
class TUpdateUi {
public:
    virtual ~TUpdateUi() = default;
    // Shows the update notice for VersionInfo modally; true when the user
    // chose to update.
    virtual bool ShowUpdateNotice() = 0;
    // Closes the main window, which ends the program.
    virtual void CloseMainWindow() = 0;
    // Tells the user in a message box why the chosen update cannot go ahead.
    virtual void ShowUpdateProblem(const std::string& message) = 0;
};

// What a check asks the server, gathered on the GUI thread so that the
// asking itself reads no settings.
struct TUpdateQuery {
    std::string Folder;          // "UPDATE"/"PATH"
    TVersionInfo Running;        // the running program's version
};

// The query for the running program; VersionInfo takes its version.
TUpdateQuery RunningProgramQuery();

struct TUpdateAnswer {
    bool Newer = false;     // the server describes a later version than the running one
    TVersionInfo Server;    // that version with its date
};

// The network half of the check, safe on a worker thread: it touches nothing
// but the update's files in TextPath. A missing updater is fetched first (so
// that an update chosen later can start), then the description; when it
// describes a later version, the change notes are fetched too. Every fetch is
// bounded in time and size (FetchUpdateFile); setting cancel ends the current
// one within about a second.
TUpdateAnswer AskUpdateServer(const TUpdateQuery& query, const std::atomic<bool>* cancel = nullptr);

// The GUI half. When the answer is newer, VersionInfo takes the server's
// version and the notice is shown; choosing the update starts the verified
// updater and closes the main window, or tells the user why it cannot. True
// when an update was offered.
bool OfferUpdate(TUpdateUi& ui, const TUpdateAnswer& answer);

// TextPath + "Text/Update.txt".
std::string UpdateNotesFileName();

// The change notes as UTF-8 text (the server may still send code page 949);
// empty when there is no file.
std::string ReadUpdateNotes();
