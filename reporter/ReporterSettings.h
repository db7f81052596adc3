#pragma once
#include <string>

// Where Pindle reports to, read from "Pindle.ini" beside the program or, once
// installed, in the configuration folder of its prefix, so no connection
// secret is built into it. Missing keys take the defaults below;
// the password has none and comes only from the file.
struct TReporterSettings {
    std::string Server = "localhost";
    unsigned Port = 3306;
    std::string Database = "PLAYERS";
    std::string User = "root";
    std::string Password;
    std::string LookupAddress = "http://localhost/RAVITOP10/getIP.php";
};

// The settings file for a program in `folder` (ending with "/"): beside it
// when there is one, else <prefix>/etc/tovanplayer/ for a program in
// <prefix>/bin/ (/etc/tovanplayer/ for /usr).
std::string ReporterSettingsFile(const std::string& folder);
TReporterSettings LoadReporterSettings(const std::string& folder);
