#pragma once
// A local update folder: a loopback HTTP server over a temporary folder, a
// signing key of the test's own, and a test updater that records its
// arguments instead of updating.
#include "AtomicFile.h"
#include "ConfigIni.h"
#include "IniFile.h"
#include "ProgramPaths.h"
#include "SystemInfo.h"
#include "TempHome.h"
#include "UpdateCheck.h"
#include "UpdateServer.h"
#include "Updater.h"
#include "VersionInfo.h"

#include <gtest/gtest.h>

#include <sodium.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

struct SigningKey {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    SigningKey() { crypto_sign_keypair(pk, sk); }
    std::string publicHex() const
    {
        char hex[sizeof pk * 2 + 1];
        return sodium_bin2hex(hex, sizeof hex, pk, sizeof pk);
    }
    std::string sign(const std::string& body) const
    {
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(body.data()), body.size(), sk);
        return std::string(reinterpret_cast<char*>(sig), sizeof sig);
    }
};

// Fresh home, program folders, settings and server folder for each test.
class UpdateTest : public ::testing::Test {
protected:
    static inline UpdateServer* server = nullptr;
    static inline std::string serverRoot;

    static void SetUpTestSuite()
    {
        ASSERT_EQ(sodium_init() >= 0, true);
        char tmpl[] = "/tmp/tovan-update-server-XXXXXX";
        serverRoot = ::mkdtemp(tmpl);
        server = new UpdateServer(serverRoot);
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
        std::string cmd = "rm -rf '" + serverRoot + "'*";
        if (std::system(cmd.c_str()) != 0) {
        }
    }

    TempHome home;
    SigningKey key;
    std::string record = home.path() + "/updater-arguments";

    void SetUp() override
    {
        ASSERT_GT(server->port(), 0) << "the update server did not start";
        std::string cmd = "find '" + serverRoot + "' -mindepth 1 -delete";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        makeFolders(home.path() + "/bin/Skins");
        InitProgramPaths(home.path() + "/bin/TovanPlayer");
        ConfigIni = std::make_unique<TConfigIni>();
        ConfigIni->UPDATE_PATH = server->url("/files/");
        IniFile(ConfigIni->FileName()).writeString("UPDATE", "PUBLICKEY", key.publicHex());
        VersionInfo = {};
    }
    void TearDown() override { ConfigIni.reset(); }

    static void publish(const std::string& name, const std::string& body)
    {
        ASSERT_TRUE(writeFileAtomically(serverRoot + "/" + name, body));
    }
    static void publishVersion(const std::string& versionSection)
    {
        publish("AutoUpdate.ini", "[VERSION]\r\n" + versionSection);
    }

    // A shell script that stores its arguments, NUL-separated, in `record`.
    std::string recordingUpdater() const
    {
        return "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + record + ".part' && mv '" + record + ".part' '" + record
            + "'\n";
    }
    void publishSignedUpdater()
    {
        const std::string body = recordingUpdater();
        publish("AutoUpdate", body);
        publish("AutoUpdate.sig", key.sign(body));
    }

    // The updater's arguments once it has run; empty when it never ran.
    std::vector<std::string> recordedArguments(std::chrono::milliseconds wait = std::chrono::seconds(10)) const
    {
        const auto until = std::chrono::steady_clock::now() + wait;
        std::string text;
        while (!readWholeFile(record, text) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::vector<std::string> args;
        size_t start = 0;
        for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
            args.push_back(text.substr(start, end - start));
        return args;
    }
};

// Stands in for the windows: records what the check asked of them.
class RecordingUpdateUi : public TUpdateUi {
public:
    bool ChooseUpdate = false;
    int NoticeShown = 0;
    int MainWindowClosed = 0;
    std::string TitleShown;
    std::string NotesShown;
    std::vector<std::string> ProblemsShown;

    bool ShowUpdateNotice() override
    {
        ++NoticeShown;
        TitleShown = UpdateTitleText(VersionInfo);
        NotesShown = ReadUpdateNotes();
        return ChooseUpdate;
    }
    void CloseMainWindow() override { ++MainWindowClosed; }
    void ShowUpdateProblem(const std::string& message) override { ProblemsShown.push_back(message); }
};

// Both halves of the check on this thread, as a check's worker and the GUI
// thread run them one after the other.
inline bool checkOnThisThread(TUpdateUi& ui)
{
    return OfferUpdate(ui, AskUpdateServer(RunningProgramQuery()));
}

inline void ensureUpdater()
{
    EnsureUpdater(UpdateFolderAddress());
}

inline std::string fileNameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}
