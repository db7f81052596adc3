#pragma once
#include "IniFile.h"

#include <string>

// The update description TextPath + "AutoUpdate.ini" as downloaded from the
// server. Construction creates the file empty when it is missing and reads the
// five values of section "VERSION" with their defaults.
class TAutoUpdateIni {
public:
    TAutoUpdateIni();

    int Major = 1;
    int Minor = 0;
    int Release = 0;
    int Build = 0;
    std::string Date;   // today as "YYYY-MM-DD" when the file has none

    // True when the file describes a version: its "VERSION" section gives at
    // least one of the four numbers, and each one given is a whole number of
    // at least 0. An empty file, an error page or garbage describes none.
    bool DescribesVersion = false;

    static std::string FileName();

private:
    IniFile ini_;
};
