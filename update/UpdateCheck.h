#pragma once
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
};

// Compares the running program's version with the update description on the
// server. When they differ (in either direction) the change notes are fetched
// and the notice shown; if the user chooses to update, the verified updater is
// started and the main window closed. True when an update was offered.
bool CheckForUpdate(TUpdateUi& ui);

// TextPath + "Text/Update.txt".
std::string UpdateNotesFileName();

// The change notes as UTF-8 text (the server may still send code page 949);
// empty when there is no file.
std::string ReadUpdateNotes();
