#pragma once
#include "IniFile.h"
#include "Records.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Screen sizes the computed defaults depend on; the GUI passes the primary
// screen's, tests pass their own.
struct ScreenMetrics {
    int ScreenWidth = 1024;
    int ScreenHeight = 768;
    int WorkAreaWidth = 1024;
    int WorkAreaHeight = 728;
};

enum class SettingType { Int, Bool, Str, Colour };

class TConfigIni;

struct SettingKey {
    const char* Section;
    const char* Key;
    SettingType Type;
    void* (*Field)(TConfigIni&);
};

// The settings file TextPath + ProgramName + ".ini" and one field per key.
class TConfigIni : public TPlayerSettings {
public:
    explicit TConfigIni(const ScreenMetrics& screen = {});
    ~TConfigIni();
    TConfigIni(const TConfigIni&) = delete;
    TConfigIni& operator=(const TConfigIni&) = delete;

    void Load();
    void Save();   // throws IniWriteError

    const std::string& FileName() const { return ini_.fileName(); }
    // False when a save cannot replace the file (it or its folder is read-only).
    bool Writable() const;

    int POSITION_LEFT = 0;
    int POSITION_TOP = 0;
    int POSITION_HEIGHT = 450;
    int POSITION_WIDTH = 600;
    int PLAYLIST_LEFT = 0;
    int PLAYLIST_TOP = 0;
    int PLAYLIST_HEIGHT = 200;
    int PLAYLIST_WIDTH = 400;
    bool PLAYLIST_VISIBLE = false;
    std::string UPDATE_PATH;
    std::string SKIN_NAME = "Default";
    std::string OPEN_PATH;   // folder of the last files opened; empty until then

private:
    IniFile ini_;
    ScreenMetrics screen_;
};

// Every key, in the order it is read, written and held.
std::span<const SettingKey> SettingKeys();

// Colour text: one of the twenty names or "$" + eight hex digits; reading also
// takes "$hex" and decimal, and anything else gives the fallback.
std::string ColourToText(TColor colour);
TColor TextToColour(std::string_view text, TColor fallback);
// The twenty named colours, in the order the colour lists offer them.
struct NamedColour {
    const char* Name;
    TColor Value;
};
const std::vector<NamedColour>& NamedColours();

// Integer text as the settings file stores it ("0x1F" is hexadecimal).
int TextToInt(std::string_view text, int fallback);

// The host of the default update address.
extern const char* const UpdateHost;

extern std::unique_ptr<TConfigIni> ConfigIni;

void ConfigToPlayerInfo();
void SaveConfig();
