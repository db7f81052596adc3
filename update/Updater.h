#pragma once
#include <atomic>
#include <string>
#include <vector>

// The separate updater program kept in TextPath, fetched from the update
// folder with its detached Ed25519 signature and started only when the
// signature matches the update public key.

// The Ed25519 public key (64 hex digits) the shipped program trusts.
extern const char* const DefaultUpdatePublicKey;

std::string UpdaterFileName();            // TextPath + "AutoUpdate"
std::string UpdaterSignatureFileName();   // TextPath + "AutoUpdate.sig"

// The folder address of the update files: the setting "UPDATE"/"PATH".
std::string UpdateFolderAddress();

// The public key: the setting "UPDATE"/"PUBLICKEY" when present, otherwise the
// built-in one.
std::string UpdatePublicKey();

// Fetches the file name of the update folder into path. Each file has its
// own bounds: the version description, the change notes and the signature
// are small and quick, the updater is a program of at most 64 MiB; a file
// that runs past its time or size is not stored. Setting cancel ends the
// fetch within about a second.
bool FetchUpdateFile(const std::string& folder, const std::string& name, const std::string& path,
                     const std::atomic<bool>* cancel = nullptr);

// Fetches the updater and its signature from folder when the updater is
// missing. A failed fetch writes "Error = GetAutoUpdate" to stderr and leaves
// neither file.
void EnsureUpdater(const std::string& folder, const std::atomic<bool>* cancel = nullptr);

// True when the signature file holds a valid signature of the updater's exact
// bytes under the public key.
bool UpdaterSignatureValid();

// The updater's arguments: "FULL", the update folder address and the running
// executable's file name.
std::vector<std::string> UpdaterArguments();

enum class TUpdaterStart { Started, Missing, NotVerified, NotStarted };

// Verifies the updater, makes it executable and starts it detached with
// UpdaterArguments(). A missing or wrong signature removes the updater and its
// signature, writes one line to stderr and starts nothing; so does every other
// failure, leaving the files.
TUpdaterStart StartUpdater();

// What the user is told when the updater cannot take over; empty once started.
std::string UpdaterProblemText(TUpdaterStart outcome);
