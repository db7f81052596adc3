#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One media file type the player can take over, with the text the settings
// page shows beside it.
struct TFileExtension {
    std::string Extension;    // with its dot: ".avi"
    std::string Description;
};

// The twenty extensions, in the order the page lists them and Pindle walks them.
const std::vector<TFileExtension>& FileExtensions();

// The identifier an extension points to when the program owns it: the program
// name followed by the extension, "TovanPlayer.avi".
std::string ProgramIdentifier(const std::string& programName, const std::string& extension);

// osMajor is the platform's major version: 6 selects the per-user choice
// ("UserChoice"/"Progid"), anything else the class key's default value.
bool IsAssociated(const std::string& extension, const std::string& programName, uint32_t osMajor);

// on: the program becomes the owner and the previous owner is kept under
// "Software/<program>/FileExts". off: that saved owner gets the extension
// back, but only while the program still owns it and something was saved, so
// another program's registration is never overwritten. A registry error ends
// the call for this extension silently.
void SetAssociation(const std::string& extension, bool on, const std::string& programName, uint32_t osMajor);

// Tells the desktop once after a batch of SetAssociation calls.
void NotifyAssociationsChanged();
