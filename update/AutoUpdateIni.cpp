/*
 * Loads the downloaded update description. The constructor first makes sure the file exists, then
 * opens it and reads the four version numbers by walking versionKeys, whose member pointers name
 * the field each key fills, and then the date. DescribesVersion records whether the numbers really
 * came from the file or only from defaults.
 */
#include "AutoUpdateIni.h"

#include "AtomicFile.h"
#include "ConfigIni.h"
#include "ProgramPaths.h"
#include "SystemInfo.h"

#include <QDate>

namespace {

struct VersionKey {
    const char* Key;
    int Default;
    int TAutoUpdateIni::*Field;
};

const VersionKey versionKeys[] = {
    {"MAJOR", 1, &TAutoUpdateIni::Major},
    {"MINOR", 0, &TAutoUpdateIni::Minor},
    {"RELEASE", 0, &TAutoUpdateIni::Release},
    {"BUILD", 0, &TAutoUpdateIni::Build},
};

// This runs before ini_ is built, so IniFile is always handed an existing file, even if that file
// is empty.
const std::string& ensureFile(const std::string& path)
{
    if (!fileExists(path))
        writeFileAtomically(path, "");
    return path;
}

} // namespace

std::string TAutoUpdateIni::FileName()
{
    return TextPath + "AutoUpdate.ini";
}

TAutoUpdateIni::TAutoUpdateIni()
    : ini_(ensureFile(FileName()))
{
    int given = 0;
    bool numbers = true;
    for (const VersionKey& k : versionKeys) {
        const std::string text = ini_.readString("VERSION", k.Key, "");
        // A missing key leaves the table's default. A key that is present counts as given, but it
        // keeps numbers true only if it reads as 0 or more when -1 is the fallback.
        this->*k.Field = TextToInt(text, k.Default);
        if (ini_.keyExists("VERSION", k.Key)) {
            ++given;
            numbers = numbers && TextToInt(text, -1) >= 0;
        }
    }
    DescribesVersion = given > 0 && numbers;
    const std::string today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    Date = ini_.readString("VERSION", "DATE", today);
}
