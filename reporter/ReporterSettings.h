#pragma once
#include <string>

// Where Pindle reports to, read from "Pindle.ini" beside the program, so no
// connection secret is built into it. Missing keys take the defaults below;
// the password has none and comes only from the file.
struct TReporterSettings {
    std::string Server = "localhost";
    unsigned Port = 3306;
    std::string Database = "PLAYERS";
    std::string User = "root";
    std::string Password;
    std::string LookupAddress = "http://localhost/RAVITOP10/getIP.php";
};

// folder ends with "/".
TReporterSettings LoadReporterSettings(const std::string& folder);
