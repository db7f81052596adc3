/*
 * Manages the separate updater program. It fetches the program and its detached signature under
 * per-file time and size limits, checks the signature with libsodium opened at run time, and
 * starts the program detached. EnsureUpdater fetches only when the program file is absent.
 * StartUpdater then checks presence, signature and execute permission in that order, and removes
 * both files when either of the first two fails. The public key comes from the settings file or
 * the built-in default, and each failing outcome has a user message.
 */
#include "Updater.h"

#include "AtomicFile.h"
#include "ConfigIni.h"
#include "DynamicLibrary.h"
#include "Http.h"
#include "IniFile.h"
#include "ProgramPaths.h"
#include "SystemInfo.h"
#include "TextUtil.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// libsodium is opened when a signature is first checked, not linked: only an
// update needs it, and loading it would delay every start of the player.
// Only its types and constants come from the header.
#include <sodium.h>

#include <chrono>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

// The deployment's signing key; its secret half is kept off the source tree.
const char* const DefaultUpdatePublicKey =
    "2c701ffc8bcc1207f29d033294498d915d9b8239169665459657b1fe6227872c";

namespace {

// Limits for one downloadable name: the fetch must finish within Time and stay within MaxBytes.
struct UpdateFileBounds {
    const char* Name;
    std::chrono::seconds Time;
    std::size_t MaxBytes;
};

constexpr std::size_t KiB = 1024;
// The only names FetchUpdateFile accepts. The updater may take 5 minutes and 64 * 1024 * 1024
// bytes; each of the other three files gets 20 seconds and 64 KiB.
const UpdateFileBounds updateFiles[] = {
    {"AutoUpdate", std::chrono::minutes(5), 64 * KiB * KiB},
    {"AutoUpdate.ini", std::chrono::seconds(20), 64 * KiB},
    {"Update.txt", std::chrono::seconds(20), 64 * KiB},
    {"AutoUpdate.sig", std::chrono::seconds(20), 64 * KiB},
};

struct ProblemText {
    TUpdaterStart Outcome;
    const char* Text;
};

// Started has no entry, so UpdaterProblemText returns an empty string for it.
const ProblemText problemTexts[] = {
    {TUpdaterStart::Missing, "업데이트 프로그램을 내려받지 못했습니다.\n잠시 후 다시 시도해 주십시오."},
    {TUpdaterStart::NotVerified,
     "내려받은 업데이트 프로그램이 올바른지 확인할 수 없어 실행하지 않았습니다.\n잠시 후 다시 시도해 주십시오."},
    {TUpdaterStart::NotStarted, "업데이트 프로그램을 실행하지 못했습니다."},
};

// The program and its signature are removed together; unlink results are ignored, so an absent
// file is no error.
void removeUpdater()
{
    ::unlink(UpdaterFileName().c_str());
    ::unlink(UpdaterSignatureFileName().c_str());
}

std::string fileNameOnly(const std::string& path)
{
    // "/opt/app/player" gives "player"; a path without a slash is returned whole.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string UpdaterFileName()
{
    return TextPath + "AutoUpdate";
}

std::string UpdaterSignatureFileName()
{
    return UpdaterFileName() + ".sig";
}

std::string UpdateFolderAddress()
{
    // Without settings there is no folder to ask.
    return ConfigIni ? ConfigIni->UPDATE_PATH : std::string();
}

std::string UpdatePublicKey()
{
    if (!ConfigIni)
        return DefaultUpdatePublicKey;
    // Read from the file directly: the key is set by deployment, never written back.
    const std::string key = IniFile(ConfigIni->FileName()).readString("UPDATE", "PUBLICKEY", "");
    const std::string_view trimmed = trimBlanks(key);
    // A setting that is missing, empty or only blanks falls back to the built-in key.
    return trimmed.empty() ? DefaultUpdatePublicKey : std::string(trimmed);
}

bool FetchUpdateFile(const std::string& folder, const std::string& name, const std::string& path,
                     const std::atomic<bool>* cancel)
{
    // Exact name match; a name outside updateFiles fetches nothing and returns false.
    for (const UpdateFileBounds& f : updateFiles)
        if (name == f.Name)
            return DownloadFile(folder + name, path, THttpLimits::Within(f.Time, f.MaxBytes, cancel));
    return false;
}

void EnsureUpdater(const std::string& folder, const std::atomic<bool>* cancel)
{
    // An updater already on disk is kept unchecked here; StartUpdater verifies it before running
    // it.
    if (fileExists(UpdaterFileName()))
        return;
    // Short-circuit: the signature is fetched only after the program fetch succeeded, and either
    // failure removes both files.
    if (!FetchUpdateFile(folder, "AutoUpdate", UpdaterFileName(), cancel)
        || !FetchUpdateFile(folder, "AutoUpdate.sig", UpdaterSignatureFileName(), cancel)) {
        removeUpdater();
        std::fprintf(stderr, "Error = GetAutoUpdate\n");
    }
}

namespace {

const char* const SodiumLibraryName = "libsodium.so.23";

// The functions the signature check calls, from the library opened at first use.
struct SodiumApi {
    decltype(&sodium_init) init = nullptr;
    decltype(&sodium_hex2bin) hex2bin = nullptr;
    decltype(&crypto_sign_verify_detached) verify_detached = nullptr;
    bool Loaded = false;
};

const SodiumApi& sodium()
{
    // A function-local static, so the library is opened and bound once, on the first call. A
    // failure is kept as well, and later checks return false without retrying.
    static const SodiumApi loaded = [] {
        SodiumApi a;
        void* library = OpenLibrary(SodiumLibraryName, "libsodium");
        if (!library)
            return a;
        // Loaded needs all three symbols and a non-negative sodium_init result; any failure leaves
        // it false and the check unusable.
        a.Loaded = BindSymbol(library, "sodium_init", a.init) && BindSymbol(library, "sodium_hex2bin", a.hex2bin)
            && BindSymbol(library, "crypto_sign_verify_detached", a.verify_detached) && a.init() >= 0;
        return a;
    }();
    return loaded;
}

} // namespace

bool UpdaterSignatureValid()
{
    const SodiumApi& api = sodium();
    if (!api.Loaded)
        return false;
    unsigned char key[crypto_sign_PUBLICKEYBYTES];
    const std::string keyHex = UpdatePublicKey();
    size_t keyLength = 0;
    // The hex key must decode to exactly crypto_sign_PUBLICKEYBYTES bytes; a key that is too short
    // fails through the length test.
    if (api.hex2bin(key, sizeof key, keyHex.data(), keyHex.size(), nullptr, &keyLength, nullptr) != 0
        || keyLength != sizeof key)
        return false;
    std::string program, signature;
    if (!readWholeFile(UpdaterFileName(), program) || !readWholeFile(UpdaterSignatureFileName(), signature)
        || signature.size() != crypto_sign_BYTES)
        return false;
    // Verifies the signature over the program's complete bytes; a zero result means it matches.
    return api.verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                               reinterpret_cast<const unsigned char*>(program.data()), program.size(), key)
        == 0;
}

std::vector<std::string> UpdaterArguments()
{
    // The updater receives the bare executable file name, with any directory part stripped.
    return {"FULL", UpdateFolderAddress(), fileNameOnly(executablePath())};
}

TUpdaterStart StartUpdater()
{
    const std::string program = UpdaterFileName();
    if (!fileExists(program)) {
        removeUpdater();
        std::fprintf(stderr, "Error = GetAutoUpdate\n");
        return TUpdaterStart::Missing;
    }
    if (!UpdaterSignatureValid()) {
        removeUpdater();
        std::fprintf(stderr, "Error = VerifyAutoUpdate\n");
        return TUpdaterStart::NotVerified;
    }
    // Adds owner execute to the existing permission bits and keeps the rest; a failure here leaves
    // both files in place.
    struct stat st {};
    if (::stat(program.c_str(), &st) != 0 || ::chmod(program.c_str(), (st.st_mode & 07777) | S_IXUSR) != 0) {
        std::fprintf(stderr, "Error = StartAutoUpdate\n");
        return TUpdaterStart::NotStarted;
    }
    QStringList arguments;
    for (const std::string& a : UpdaterArguments())
        arguments << QString::fromStdString(a);
    // Separate arguments, no shell: the address cannot be read as shell syntax.
    if (!QProcess::startDetached(QString::fromStdString(program), arguments)) {
        std::fprintf(stderr, "Error = StartAutoUpdate\n");
        return TUpdaterStart::NotStarted;
    }
    return TUpdaterStart::Started;
}

std::string UpdaterProblemText(TUpdaterStart outcome)
{
    for (const ProblemText& p : problemTexts)
        if (p.Outcome == outcome)
            return p.Text;
    return {};
}
