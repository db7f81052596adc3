/*
 * Finds the reporting settings file and reads the database and lookup settings from it, keeping
 * each built-in default for any key the file leaves out.
 */
#include "ReporterSettings.h"

#include "IniFile.h"
#include "SystemInfo.h"

#include <charconv>

namespace {

// Takes the whole text as a decimal port from 1 to 65535, else fallback: "3306" gives 3306, while
// "33o6", "" or "0" give fallback.
unsigned portFrom(const std::string& text, unsigned fallback)
{
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535)
        return fallback;
    return value;
}

} // namespace

// Prefers the file beside the program; when it is missing under a folder ending in /bin/,
// "/opt/app/bin/" leads to "/opt/app/etc/…", and "/usr/bin/" to "/etc/…".
std::string ReporterSettingsFile(const std::string& folder)
{
    const std::string beside = folder + "Pindle.ini";
    if (fileExists(beside) || !folder.ends_with("/bin/"))
        return beside;
    const std::string prefix = folder.substr(0, folder.size() - 5);
    return (prefix == "/usr" ? std::string() : prefix) + "/etc/tovanplayer/Pindle.ini";
}

TReporterSettings LoadReporterSettings(const std::string& folder)
{
    TReporterSettings s;
    const IniFile ini(ReporterSettingsFile(folder));
    s.Server = ini.readString("DATABASE", "SERVER", s.Server);
    // A missing or malformed PORT keeps the default port.
    s.Port = portFrom(ini.readString("DATABASE", "PORT", ""), s.Port);
    s.Database = ini.readString("DATABASE", "DATABASE", s.Database);
    s.User = ini.readString("DATABASE", "USER", s.User);
    s.Password = ini.readString("DATABASE", "PASSWORD", s.Password);
    s.LookupAddress = ini.readString("LOOKUP", "ADDRESS", s.LookupAddress);
    return s;
}
