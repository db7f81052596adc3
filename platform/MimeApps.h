#pragma once
#include <string>
#include <vector>

// The desktop's choice of application per MIME type: the XDG "mimeapps.list"
// files. The groups the program edits.
inline constexpr const char* DefaultApplicationsGroup = "Default Applications";
inline constexpr const char* AddedAssociationsGroup = "Added Associations";

// One mimeapps.list, kept line by line so that every group, entry and comment
// the program does not change comes back out as it was read.
class MimeAppsList {
public:
    // Reads the file; a missing one reads as empty.
    explicit MimeAppsList(std::string path);

    const std::string& path() const { return path_; }
    // The desktop file ids listed for the type in the group, in order.
    std::vector<std::string> entries(const std::string& group, const std::string& mimeType) const;
    // Replaces the type's line in the group (created at need); an empty list
    // removes the line.
    void setEntries(const std::string& group, const std::string& mimeType, const std::vector<std::string>& ids);
    // Writes the file as a whole (temporary file and rename), creating its
    // folder; a symbolic link is followed so the link survives.
    bool save() const;

private:
    std::string path_;
    std::vector<std::string> lines_;
};

// Where the associations of one user or of the whole system are written.
enum class MimeAppsScope { User, System };

// $XDG_CONFIG_HOME/mimeapps.list for the user; for the system
// /etc/xdg/mimeapps.list, whose folder TOVAN_SYSTEM_CONFIG_DIR replaces so
// tests and staged installs never touch the real one.
std::string mimeAppsPath(MimeAppsScope scope);

// Every mimeapps.list that decides a default in the scope, most important
// first: the scope's own file, then the configuration and data folders below
// it (desktop-specific files before the plain ones), as the XDG rules order
// them. The user's scope starts with the user's files.
std::vector<std::string> mimeAppsCascade(MimeAppsScope scope);

// The desktop file id that is the default for the type: the first id listed
// under "Default Applications" in the first file of the cascade that lists the
// type, skipping the id given as `except`. Empty when none is.
std::string defaultApplication(const std::vector<MimeAppsList>& cascade, const std::string& mimeType,
                               const std::string& except = {});
