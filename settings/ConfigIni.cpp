/*
 * Keeps the player settings in an ini file through one table of keys, each naming a section, a
 * key, a value type and a function that finds the matching field in a TConfigIni. Load resets
 * every field to its default, computes the position defaults from the screen, then reads all keys
 * from one snapshot of the file and turns each text into a value by its type. Save turns every
 * field back into text in the same table order and writes them as one update that is committed or
 * abandoned. ConfigToPlayerInfo and SaveConfig copy the shared TPlayerSettings part between the
 * global ConfigIni and PlayerInfo.
 */
#include "ConfigIni.h"

#include "AtomicFile.h"
#include "ProgramPaths.h"
#include "SystemInfo.h"
#include "TextUtil.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

// Null until the program creates it; ConfigToPlayerInfo and SaveConfig do nothing while it is
// null.
std::unique_ptr<TConfigIni> ConfigIni;

// Load builds the default UPDATE_PATH from this host and the program name in lower case.
const char* const UpdateHost = "update.tovanplayer.co.kr";

namespace {

// Str values read from the file are cut to this many bytes; Int, Bool and Colour values are not
// limited by it.
constexpr size_t MaxStringLength = 2047;

// Gives every key the same function type whatever its field's type: it returns the member's
// address as void*. Load and Save cast it back by the key's SettingType, so the type named in a
// table row must match the member's real type.
template <auto Member>
void* fieldOf(TConfigIni& c)
{
    return &(c.*Member);
}

// Builds one table row; type is a bare SettingType enumerator and member may be a TConfigIni field
// or one it inherits from TPlayerSettings.
#define TOVAN_KEY(section, key, type, member) \
    SettingKey { section, key, SettingType::type, &fieldOf<&TConfigIni::member> }

// Constant-initialised, so never destroyed: the settings are also saved from
// a static destructor when the program ends through exit().
constexpr SettingKey keyTable[] = {
    TOVAN_KEY("POSITION", "LEFT", Int, POSITION_LEFT),
    TOVAN_KEY("POSITION", "TOP", Int, POSITION_TOP),
    TOVAN_KEY("POSITION", "HEIGHT", Int, POSITION_HEIGHT),
    TOVAN_KEY("POSITION", "WIDTH", Int, POSITION_WIDTH),
    TOVAN_KEY("PLAYLIST", "LEFT", Int, PLAYLIST_LEFT),
    TOVAN_KEY("PLAYLIST", "TOP", Int, PLAYLIST_TOP),
    TOVAN_KEY("PLAYLIST", "HEIGHT", Int, PLAYLIST_HEIGHT),
    TOVAN_KEY("PLAYLIST", "WIDTH", Int, PLAYLIST_WIDTH),
    TOVAN_KEY("PLAYLIST", "VISIBLE", Bool, PLAYLIST_VISIBLE),
    TOVAN_KEY("UPDATE", "PATH", Str, UPDATE_PATH),
    TOVAN_KEY("SKIN", "NAME", Str, SKIN_NAME),
    TOVAN_KEY("OPEN", "PATH", Str, OPEN_PATH),
    TOVAN_KEY("VOLUME", "VOLUME", Int, VOLUME),
    TOVAN_KEY("VOLUME", "VOLUMEMUTE", Bool, VOLUMEMUTE),
    TOVAN_KEY("CAPTURE", "PATH", Str, CAPTURE_PATH),
    TOVAN_KEY("CAPTURE", "FORMAT", Int, CAPTURE_FORMAT),
    TOVAN_KEY("CONFIGGENERAL", "GENERALALWAYSTOP", Bool, GENERALALWAYSTOP),
    TOVAN_KEY("CONFIGGENERAL", "GENERALPLAYINGTOP", Bool, GENERALPLAYINGTOP),
    TOVAN_KEY("CONFIGGENERAL", "GENERALSUBSHOW", Bool, GENERALSUBSHOW),
    TOVAN_KEY("CONFIGGENERAL", "GENERALMSGSHOW", Bool, GENERALMSGSHOW),
    TOVAN_KEY("CONFIGGENERAL", "GENERALAUTOSORT", Bool, GENERALAUTOSORT),
    TOVAN_KEY("CONFIGGENERAL", "GENERALNEARFILEADD", Bool, GENERALNEARFILEADD),
    TOVAN_KEY("CONFIGGENERAL", "GENERALSTARTPOSITION", Bool, GENERALSTARTPOSITION),
    TOVAN_KEY("CONFIGGENERAL", "GENERALLOADPLAYLIST", Bool, GENERALLOADPLAYLIST),
    TOVAN_KEY("CONFIGGENERAL", "GENERALMULTIEXECUTE", Bool, GENERALMULTIEXECUTE),
    TOVAN_KEY("CONFIGGENERAL", "GENERALMINIMIZEPAUSE", Bool, GENERALMINIMIZEPAUSE),
    TOVAN_KEY("CONFIGGENERAL", "GENERALSEEKPREVIEW", Bool, GENERALSEEKPREVIEW),
    TOVAN_KEY("CONFIGPLAY", "PLAYPRIORITY", Int, PLAYPRIORITY),
    TOVAN_KEY("CONFIGPLAY", "PLAYSCREENSAVER", Bool, PLAYSCREENSAVER),
    TOVAN_KEY("CONFIGPLAY", "PLAYLOOP", Bool, PLAYLOOP),
    TOVAN_KEY("CONFIGPLAY", "PLAYRANDOM", Bool, PLAYRANDOM),
    TOVAN_KEY("CONFIGPLAY", "PLAYFULLSCREEN", Bool, PLAYFULLSCREEN),
    TOVAN_KEY("CONFIGPLAY", "PLAYWINDOWSIZE", Bool, PLAYWINDOWSIZE),
    TOVAN_KEY("CONFIGPLAY", "PLAYWINDOWSIZEINDEX", Int, PLAYWINDOWSIZEINDEX),
    TOVAN_KEY("CONFIGSUB", "SUBFONTNAME", Str, SUBFONTNAME),
    TOVAN_KEY("CONFIGSUB", "SUBFONTSIZE", Int, SUBFONTSIZE),
    TOVAN_KEY("CONFIGSUB", "SUBFONTBOLD", Bool, SUBFONTBOLD),
    TOVAN_KEY("CONFIGSUB", "SUBFONTITALIC", Bool, SUBFONTITALIC),
    TOVAN_KEY("CONFIGSUB", "SUBFONTCOLOR", Colour, SUBFONTCOLOR),
    TOVAN_KEY("CONFIGSUB", "SUBFONTBORDERCOLOR", Colour, SUBFONTBORDERCOLOR),
    TOVAN_KEY("CONFIGSUB", "SUBFONTSHADOWCOLOR", Colour, SUBFONTSHADOWCOLOR),
    TOVAN_KEY("CONFIGSUB", "SUBFONTALPHA", Int, SUBFONTALPHA),
    TOVAN_KEY("CONFIGSUB", "SUBFONTBORDERALPHA", Int, SUBFONTBORDERALPHA),
    TOVAN_KEY("CONFIGSUB", "SUBFONTSHADOWALPHA", Int, SUBFONTSHADOWALPHA),
    TOVAN_KEY("CONFIGSUB", "SUBFONTBORDERSTYLE", Int, SUBFONTBORDERSTYLE),
    TOVAN_KEY("CONFIGSUB", "SUBFONTOUTLINE", Int, SUBFONTOUTLINE),
    TOVAN_KEY("CONFIGSUB", "SUBFONTSHADOW", Int, SUBFONTSHADOW),
    TOVAN_KEY("CONFIGSUB", "SUBFONTALIGNHORIZONTAL", Int, SUBFONTALIGNHORIZONTAL),
    TOVAN_KEY("CONFIGSUB", "SUBFONTALIGNVERTICAL", Int, SUBFONTALIGNVERTICAL),
    TOVAN_KEY("CONFIGSUB", "SUBFONTLINESPACING", Int, SUBFONTLINESPACING),
    TOVAN_KEY("CONFIGSUB", "SUBFONTMARGINSLEFT", Int, SUBFONTMARGINSLEFT),
    TOVAN_KEY("CONFIGSUB", "SUBFONTMARGINSRIGHT", Int, SUBFONTMARGINSRIGHT),
    TOVAN_KEY("CONFIGSUB", "SUBFONTMARGINSVERTICAL", Int, SUBFONTMARGINSVERTICAL),
    TOVAN_KEY("CONFIGSUB", "SUBMSGFONTNAME", Str, SUBMSGFONTNAME),
    TOVAN_KEY("CONFIGSUB", "SUBMSGFONTSIZE", Int, SUBMSGFONTSIZE),
    TOVAN_KEY("CONFIGSUB", "SUBMSGBOLD", Bool, SUBMSGBOLD),
    TOVAN_KEY("CONFIGSUB", "SUBMSGITALIC", Bool, SUBMSGITALIC),
    TOVAN_KEY("CONFIGSUB", "SUBMSGCOLOR", Colour, SUBMSGCOLOR),
    TOVAN_KEY("CONFIGSUB", "SUBMSGALIGNHORIZONTAL", Int, SUBMSGALIGNHORIZONTAL),
    TOVAN_KEY("CONFIGSUB", "SUBMSGALIGNVERTICAL", Int, SUBMSGALIGNVERTICAL),
    TOVAN_KEY("CONFIGSUB", "SUBMSGLINESPACING", Int, SUBMSGLINESPACING),
    TOVAN_KEY("CONFIGSUB", "SUBMSGMARGINSLEFT", Int, SUBMSGMARGINSLEFT),
    TOVAN_KEY("CONFIGSUB", "SUBMSGMARGINSRIGHT", Int, SUBMSGMARGINSRIGHT),
    TOVAN_KEY("CONFIGSUB", "SUBMSGMARGINSVERTICAL", Int, SUBMSGMARGINSVERTICAL),
    TOVAN_KEY("CONFIGVIDEO", "CHECKBRIGHTNESS", Bool, CHECKBRIGHTNESS),
    TOVAN_KEY("CONFIGVIDEO", "CHECKCONTRAST", Bool, CHECKCONTRAST),
    TOVAN_KEY("CONFIGVIDEO", "CHECKSATURATION", Bool, CHECKSATURATION),
    TOVAN_KEY("CONFIGVIDEO", "CHECKHUE", Bool, CHECKHUE),
    TOVAN_KEY("CONFIGVIDEO", "DEFAULTBRIGHTNESS", Int, DEFAULTBRIGHTNESS),
    TOVAN_KEY("CONFIGVIDEO", "DEFAULTCONTRAST", Int, DEFAULTCONTRAST),
    TOVAN_KEY("CONFIGVIDEO", "DEFAULTSATURATION", Int, DEFAULTSATURATION),
    TOVAN_KEY("CONFIGVIDEO", "DEFAULTHUE", Int, DEFAULTHUE),
    TOVAN_KEY("CONFIGVIDEO", "BRIGHTNESS", Int, BRIGHTNESS),
    TOVAN_KEY("CONFIGVIDEO", "CONTRAST", Int, CONTRAST),
    TOVAN_KEY("CONFIGVIDEO", "SATURATION", Int, SATURATION),
    TOVAN_KEY("CONFIGVIDEO", "HUE", Int, HUE),
    TOVAN_KEY("CONFIGVIDEO", "ASPECT", Int, ASPECT),
    TOVAN_KEY("CONFIGVIDEO", "ASPECTINDEX", Int, ASPECTINDEX),
    TOVAN_KEY("CONFIGAUDIO", "AUDIOEQUSE", Bool, AUDIOEQUSE),
    TOVAN_KEY("CONFIGAUDIO", "AUDIOEQ31", Int, AUDIOEQ31),
    TOVAN_KEY("CONFIGAUDIO", "AUDIOEQ62", Int, AUDIOEQ62),
    TOVAN_KEY("CONFIGAUDIO", "AUDIOEQ125", Int, AUDIOEQ125),
    TOVAN_KEY("CONFIGAUDIO", "AUDIOEQ250", Int, AUDIOEQ250),
    TOVAN_KEY("CONFIGAUDIO", "AUDIOEQ500", Int, AUDIOEQ500),
    TOVAN_KEY("CONFIGAUDIO", "AUDIOEQ1K", Int, AUDIOEQ1K),
    TOVAN_KEY("CONFIGAUDIO", "AUDIOEQ2K", Int, AUDIOEQ2K),
    TOVAN_KEY("CONFIGAUDIO", "AUDIOEQ4K", Int, AUDIOEQ4K),
    TOVAN_KEY("CONFIGAUDIO", "AUDIOEQ8K", Int, AUDIOEQ8K),
    TOVAN_KEY("CONFIGAUDIO", "AUDIOEQ16K", Int, AUDIOEQ16K),
};

#undef TOVAN_KEY

// Searched in this order: ColourToText returns the first entry with an equal value, and
// TextToColour the first whose name matches without regard to case.
const std::vector<NamedColour> colourNames = {
    {"clBlack", 0x000000},   {"clMaroon", 0x000080},    {"clGreen", 0x008000},  {"clOlive", 0x008080},
    {"clNavy", 0x800000},    {"clPurple", 0x800080},    {"clTeal", 0x808000},   {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},  {"clRed", 0x0000FF},       {"clLime", 0x00FF00},   {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},    {"clFuchsia", 0xFF00FF},   {"clAqua", 0xFFFF00},   {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
};

// Parses a whole text as a 32-bit integer: optional blanks and sign, then
// decimal digits, or "$" and hexadecimal digits.
bool parseInt32(std::string_view t, int& out)
{
    // Trimming first lets " 42 " parse as 42, while text that is empty or only blanks fails.
    t = trimBlanks(t);
    if (t.empty())
        return false;
    // The sign is taken before any base prefix, so "-$10" parses but "$-10" fails on the minus
    // sign.
    bool negative = false;
    if (t.front() == '+' || t.front() == '-') {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // "0x" needs at least one digit after it to count as a prefix; "0x" alone stays decimal and
    // then fails on the 'x'.
    int base = 10;
    if (!t.empty() && t.front() == '$') {
        base = 16;
        t.remove_prefix(1);
    } else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    }
    // A sign or a prefix with no digits after it, such as "-" or "$", fails here.
    if (t.empty())
        return false;
    // Accumulated in 64 bits so the limit check below runs before any 32-bit overflow could
    // happen.
    long long value = 0;
    for (char c : t) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        // Stopping past 0xFFFFFFFF keeps the accumulator small for any length of input;
        // "4294967296" fails on its last digit.
        value = value * base + d;
        if (value > 0xFFFFFFFFLL)
            return false;
    }
    // Decimal keeps the signed range: "2147483648" fails, while "-2147483648" gives INT_MIN.
    if (base == 10) {
        if (negative)
            value = -value;
        if (value < INT_MIN || value > INT_MAX)
            return false;
        out = static_cast<int>(value);
    } else {
        // Hexadecimal covers the full 32 bits, as the colour form needs.
        out = static_cast<int>(static_cast<uint32_t>(value));
        // A minus before a hex number negates the reinterpreted value: "-$10" gives -16.
        if (negative)
            out = -out;
    }
    return true;
}

} // namespace

// The span covers the whole table, in the order Load and Save process it.
std::span<const SettingKey> SettingKeys()
{
    return keyTable;
}

const std::vector<NamedColour>& NamedColours()
{
    return colourNames;
}

// Any text parseInt32 rejects, such as "" or "12a", gives the fallback instead.
int TextToInt(std::string_view text, int fallback)
{
    int v;
    return parseInt32(text, v) ? v : fallback;
}

// Hex output always has eight upper-case digits: a value of 0x123456 with no name becomes
// "$00123456", which TextToColour reads back to the same value.
std::string ColourToText(TColor colour)
{
    for (const NamedColour& c : colourNames)
        if (c.Value == colour)
            return c.Name;
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<uint32_t>(colour));
    return buf;
}

// Names are tried before numbers, so "clred" gives the value of "clRed"; otherwise decimal, "$"
// hex and "0x" hex are all accepted.
TColor TextToColour(std::string_view text, TColor fallback)
{
    std::string_view t = trimBlanks(text);
    for (const NamedColour& c : colourNames)
        if (equalsNoCase(c.Name, t))
            return c.Value;
    int v;
    return parseInt32(t, v) ? v : fallback;
}

// The file is named TextPath + ProgramName + ".ini" and is read as soon as the object exists.
TConfigIni::TConfigIni(const ScreenMetrics& screen)
    : ini_(TextPath + ProgramName + ".ini"), screen_(screen)
{
    // Without a folder or file the defaults still apply; the next save reports.
    makeFolders(TextPath);
    // Runs before the existence check and before Load, so Load reads the settings file in the
    // state this call leaves it.
    removeStaleTemporaries(ini_.fileName());
    if (!fileExists(ini_.fileName())) {
        // O_EXCL makes the open fail if the file appeared after the check, so an existing file is
        // never truncated; a failed open is ignored and the defaults apply.
        int fd = ::open(ini_.fileName().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
    // Fills every field, from the file where keys exist and from defaults otherwise.
    Load();
}

// Every field is written back when the object is destroyed.
TConfigIni::~TConfigIni()
{
    // Nothing may leave a destructor: a file that cannot be written is said.
    try {
        Save();
    } catch (const std::exception& e) {
        // The error is only printed to standard error; the destructor then finishes normally.
        std::fprintf(stderr, "%s\n", e.what());
    }
}

// Decided by fileReplaceable on the settings file name; nothing is written by this check.
bool TConfigIni::Writable() const
{
    return fileReplaceable(FileName());
}

// Each call first discards every current value, so calling Load again drops changes made since the
// last Save.
void TConfigIni::Load()
{
    // Defaults computed from the screen and the folders.
    const TPlayerSettings defaults;
    // Assigning a default-built record to the base part resets all inherited settings;
    // TConfigIni's own fields follow below.
    static_cast<TPlayerSettings&>(*this) = defaults;
    // Centres a 600 x 450 window: on a 1024 x 768 screen the left edge is 212 and the top 159.
    POSITION_LEFT = screen_.ScreenWidth / 2 - 300;
    POSITION_TOP = screen_.ScreenHeight / 2 - 225;
    // The first start shows 600 x 450; the saved size is applied at start.
    POSITION_HEIGHT = 450;
    POSITION_WIDTH = 600;
    // Puts the 400 x 200 playlist in the bottom-right corner of the work area: 624 and 528 for a
    // 1024 x 728 work area.
    PLAYLIST_LEFT = screen_.WorkAreaWidth - 400;
    PLAYLIST_TOP = screen_.WorkAreaHeight - 200;
    PLAYLIST_HEIGHT = 200;
    PLAYLIST_WIDTH = 400;
    PLAYLIST_VISIBLE = false;
    UPDATE_PATH = std::string("http://") + UpdateHost + "/program/" + asciiLower(ProgramName) + "/";
    SKIN_NAME = "Default";
    // Cleared so that a missing key leaves them empty; an empty CAPTURE_PATH is replaced after
    // reading.
    OPEN_PATH.clear();
    CAPTURE_PATH.clear();

    // One reading of the file for all keys.
    const IniFile::Snapshot ini = ini_.snapshot();
    // A missing key reads as "", which makes the Int, Bool and Colour cases below keep the default
    // already in the field.
    for (const SettingKey& k : keyTable) {
        void* field = k.Field(*this);
        std::string text = ini.readString(k.Section, k.Key, "");
        switch (k.Type) {
        case SettingType::Int: {
            int& v = *static_cast<int*>(field);
            v = TextToInt(text, v);
            break;
        }
        case SettingType::Bool: {
            bool& v = *static_cast<bool*>(field);
            // Any non-zero integer counts as true: "2" gives true, "0" false, and text that is not
            // a number keeps the current value.
            v = TextToInt(text, v ? 1 : 0) != 0;
            break;
        }
        case SettingType::Str: {
            std::string& v = *static_cast<std::string*>(field);
            // The key's presence is checked because an empty text is a valid stored value: a
            // present empty key clears the field, a missing key keeps the default.
            if (ini.keyExists(k.Section, k.Key))
                v = text.substr(0, MaxStringLength);
            break;
        }
        case SettingType::Colour: {
            TColor& v = *static_cast<TColor*>(field);
            v = TextToColour(text, v);
            break;
        }
        }
    }
    // Triggers both for a missing key and for one stored empty; the default lies under the
    // documents folder.
    if (CAPTURE_PATH.empty())
        CAPTURE_PATH = withTrailingSlash(documentsFolder()) + ProgramName + "/Capture/";
}

// Writes all keys, including ones never read, in table order.
void TConfigIni::Save()
{
    ini_.beginUpdate();
    for (const SettingKey& k : keyTable) {
        void* field = k.Field(*this);
        std::string text;
        switch (k.Type) {
        case SettingType::Int: text = std::to_string(*static_cast<int*>(field)); break;
        // Written as "1" or "0", which Load reads back through TextToInt.
        case SettingType::Bool: text = *static_cast<bool*>(field) ? "1" : "0"; break;
        case SettingType::Str: text = *static_cast<std::string*>(field); break;
        case SettingType::Colour: text = ColourToText(*static_cast<TColor*>(field)); break;
        }
        ini_.writeString(k.Section, k.Key, text);
    }
    try {
        // A failed commit abandons the pending update and passes the same exception on to the
        // caller.
        ini_.commitUpdate();
    } catch (...) {
        ini_.abandonUpdate();
        throw;
    }
}

// Only the TPlayerSettings part is copied, so window and playlist positions, skin and paths stay
// in ConfigIni alone.
void ConfigToPlayerInfo()
{
    if (ConfigIni)
        static_cast<TPlayerSettings&>(PlayerInfo) = static_cast<const TPlayerSettings&>(*ConfigIni);
}

void SaveConfig()
{
    if (!ConfigIni)
        return;
    // The player's current settings replace the stored ones before saving; an error from Save
    // reaches the caller.
    static_cast<TPlayerSettings&>(*ConfigIni) = static_cast<const TPlayerSettings&>(PlayerInfo);
    ConfigIni->Save();
}
