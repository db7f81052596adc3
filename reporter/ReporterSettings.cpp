#include "ReporterSettings.h"

#include "IniFile.h"

#include <charconv>

namespace {

unsigned portFrom(const std::string& text, unsigned fallback)
{
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535)
        return fallback;
    return value;
}

} // namespace

TReporterSettings LoadReporterSettings(const std::string& folder)
{
    TReporterSettings s;
    const IniFile ini(folder + "Pindle.ini");
    s.Server = ini.readString("DATABASE", "SERVER", s.Server);
    s.Port = portFrom(ini.readString("DATABASE", "PORT", ""), s.Port);
    s.Database = ini.readString("DATABASE", "DATABASE", s.Database);
    s.User = ini.readString("DATABASE", "USER", s.User);
    s.Password = ini.readString("DATABASE", "PASSWORD", s.Password);
    s.LookupAddress = ini.readString("LOOKUP", "ADDRESS", s.LookupAddress);
    return s;
}
