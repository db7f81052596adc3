#include "Engine.h"

#include "CommandChannel.h"
#include "CommandLine.h"
#include "EngineThreads.h"
#include "EngineUi.h"
#include "ProgramPaths.h"
#include "Records.h"
#include "ResumeStore.h"
#include "Settle.h"
#include "TextUtil.h"

#include <QMetaObject>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

TPlayerState PlayerState = psIdle;
TSourceKind SourceKind = skFile;
bool PlayerStarted = false;
uint8_t Win9xConsent = 2;
std::string FontsFolder;
std::string PlayerProgramFile;
TOsVersion OsVersion;
std::shared_ptr<TPlayerLaunch> PlayerLaunch;
const char* const NoSoundDeviceCaption = "[ 소리 장치를 열 수 없습니다 ]";

namespace {

// Every launch whose workers may still run; released once they have ended.
std::vector<std::shared_ptr<TPlayerLaunch>> launches;

constexpr auto QuitWait = std::chrono::milliseconds(1000);
constexpr auto KillWait = std::chrono::milliseconds(1000);
constexpr std::chrono::milliseconds CloseSettle(50);
constexpr std::chrono::milliseconds ResumeSettle(100);

// Counts launches and opens: a failure reported late belongs to the open it
// was found in, and a newer one drops it.
unsigned openSerial = 0;

const char* const openFailureCaptions[] = {
    "[ 파일을 열 수 없습니다 : %S ]",
    "[ 재생할 수 없는 파일입니다 : %S ]",
    "[ 재생할 파일이 없습니다 : %S ]",
    "[ 소리 장치를 열 수 없습니다 : %S ]",
};

// The launch's player has ended and its last output has been parsed: an end
// the program did not ask for, and no end of file, leaves nothing playing.
void launchEnded(TPlayerLaunch* launch)
{
    if (launch != PlayerLaunch.get() || launch->Quitting)
        return;
    if (PlayerState == psOpening)
        ReportOpenFailure(ofUnplayable, launch->Source);
    else if (PlayerState == psPlaying || PlayerState == psPaused) {
        Ui().PlayerEnded();
        if (PlaybackEnds* ends = EndsSubscriber())
            ends->PlayerEnded();
    }
}

void sweepLaunches()
{
    std::erase_if(launches, [](const std::shared_ptr<TPlayerLaunch>& l) {
        return l != PlayerLaunch && l->WorkersDone();
    });
}

// Polls for the end of the child (not reaping it) for up to the given time.
bool waitForEnd(int pid, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!processEnded(pid)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The first "mplayer" on PATH, or empty.
std::string systemPlayer()
{
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string candidate = withTrailingSlash(dirs.substr(start, end - start)) + "mplayer";
        if (end > start && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

// The player program lives in TextPath under PlayerProgramFile; a file that is
// already there (a packaged or test player) is used as it is.
void providePlayerProgram()
{
    const std::string program = TextPath + PlayerProgramFile;
    struct stat st;
    if (::lstat(program.c_str(), &st) == 0)
        return;
    const std::string system = systemPlayer();
    if (system.empty() || !makeFolders(TextPath))
        return;
    (void)::symlink(system.c_str(), program.c_str());
}

} // namespace

// Binds the end of a process to its own launch: a late exit of an old player
// closes that player's handles only.
void PlayerExited(TPlayerLaunch* launch)
{
    if (launch->Exited)
        return;
    launch->Exited = true;
    launch->Input.reset();
    launch->AskReaderToStop();
    if (launch->OutputEnded)
        launchEnded(launch);
}

void PlayerOutputEnded(TPlayerLaunch* launch)
{
    launch->OutputEnded = true;
    if (launch->Exited)
        launchEnded(launch);
}

std::string OpenFailureCaption(TOpenFailure reason, const std::string& name)
{
    return reason < std::size(openFailureCaptions) ? FormatMessage(openFailureCaptions[reason], {name}) : std::string();
}

void ReportOpenFailure(TOpenFailure reason, const std::string& source)
{
    PlayerState = psFailed;
    const unsigned serial = openSerial;
    auto report = [reason, source, serial] {
        if (serial != openSerial || PlayerState != psFailed)
            return;
        Ui().OpenFailed(reason, source);
        if (PlaybackEnds* ends = EndsSubscriber())
            ends->OpenFailed(reason, source);
    };
    // From the event loop: a list whose entries fail one after the other
    // never nests one open inside another.
    if (Dispatcher())
        QMetaObject::invokeMethod(Dispatcher(), report, Qt::QueuedConnection);
    else
        report();
}

int PlayerProcess()
{
    return PlayerLaunch && !PlayerLaunch->Exited ? PlayerLaunch->Process : 0;
}

bool PlayerRunning()
{
    return PlayerProcess() > 0 && PlayerLaunch->Input.valid();
}

void QueryOsVersion()
{
    OsVersion = queryPlatformVersion();
}

void InitPlayerEngine()
{
    PlayerState = psIdle;
    PlayIndex = -1;
    PlayingIndex = -1;
    RestartInfo = TRestartInfo{};
    // Stands in for the Windows font folder; FindFontFile mostly gives
    // absolute paths anyway.
    FontsFolder = "/usr/share/fonts/";
    Win9xConsent = OsVersion.PlatformId < 2 ? 0 : 2;

    // A player that has just ended must not take the program with it.
    std::signal(SIGPIPE, SIG_IGN);
    CreateDispatcher();
    if (PlayerProgramFile.empty())
        PlayerProgramFile = ProgramName + ".dll";
    providePlayerProgram();
}

std::string QuoteIfSpaced(const std::string& text)
{
    return text.find(' ') == std::string::npos ? text : "\"" + text + "\"";
}

namespace {
void openSource(const std::string& source, bool dvd)
{
    ShowLoadingAnimation(false);
    ShowAudioAnimation(false);
    if (PlayerProcess() != 0)
        return;
    ++openSerial;
    if (dvd)
        SourceKind = skDvd;
    else if (fileExists(source))
        SourceKind = skFile;
    else
        SourceKind = skAddress;
    // A path the player could not read fails here, with a message naming it.
    if (SourceKind == skFile ? ::access(source.c_str(), R_OK) != 0 : !dvd && !HasAddressScheme(source)) {
        ReportOpenFailure(folderExists(source) ? ofNoMedia : ofUnreadable, source);
        return;
    }
    ResumeBeginSource(source, SourceKind == skFile);
    if (Win9xConsent == 0) {
        char answer = Ui().AskYesNo("Win9x OS에서는 제대로 실행되지 않습니다. 계속하시겠습니까?");
        if (answer == 'Y')
            Win9xConsent = 2;
        else if (answer == 'N')
            Win9xConsent = 1;
    }
    if (Win9xConsent == 1) {
        PlayerState = psFailed;
        return;
    }
    ResetMediaInfo();
    if (PlayerInfo.GENERALPLAYINGTOP)
        Ui().SetTopmost();
    LaunchPlayer(source);
}
} // namespace

void OpenMedia(const std::string& source)
{
    openSource(source, false);
}

void OpenDvd(const std::string& source)
{
    openSource(source, true);
}

void LaunchPlayer(const std::string& source)
{
    ++openSerial;
    PlayerState = psOpening;
    PlayerStarted = true;
    sweepLaunches();
    auto launch = std::make_shared<TPlayerLaunch>();
    launch->Source = source;
    launches.push_back(launch);

    const std::vector<CommandElement> elements = ComposeCommandLine(source);
    SpawnRequest request;
    request.argv = CommandLineArgv(elements);
    request.workingFolder = TextPath;
    request.extraEnv.push_back("MPLAYER_HOME=" + TextPath + "mplayer");
    request.setNice = PriorityNiceValue(PlayerInfo.PLAYPRIORITY, request.niceValue);

    int error = 0;
    {
        // The child's ends close when this block ends, whatever happened.
        PipePair output, input;
        if ((error = makePipe(output)) == 0 && (error = makePipe(input)) == 0) {
            launch->Output = std::move(output.read);
            launch->Input = std::move(input.write);
            request.stdinFd = input.read.get();
            request.stdoutFd = output.write.get();
            SpawnResult spawned = spawnProcess(request);
            launch->Process = spawned.pid;
            error = spawned.error;
        }
    }
    PlayerLaunch = launch;
    if (error != 0) {
        PlayerState = psFailed;
        Ui().MessageBox(std::strerror(error));
        PlayerExited(launch.get());
        return;
    }

    // Commands never block the GUI thread for long (see SendCommand).
    ::fcntl(launch->Input.get(), F_SETFL, ::fcntl(launch->Input.get(), F_GETFL) | O_NONBLOCK);
    launch->CreateThreads();
    for (QThread* t : {static_cast<QThread*>(launch->WaitThread.get()), static_cast<QThread*>(launch->ReaderThread.get())})
        if (Dispatcher())
            QObject::connect(t, &QThread::finished, Dispatcher(), [] { sweepLaunches(); }, Qt::QueuedConnection);
    launch->StartThreads();

    PlayerInfo.SubScale = 1.0;
    Ui().SetPlaylistSelected(PlayingIndex, false);
    PlayingIndex = PlayIndex;
    Ui().SetPlaylistSelected(PlayingIndex, true);
}

namespace {
void leaveTopmostWhenPlayingTop()
{
    if (!PlayerInfo.GENERALALWAYSTOP && PlayerInfo.GENERALPLAYINGTOP)
        Ui().SetNotTopmost();
}
} // namespace

void StopPlayback()
{
    ResumeLeaveSource();
    leaveTopmostWhenPlayingTop();
    PlayerState = psStopped;
    Ui().SetFileLineTimer(false);
    if (PlayerLaunch)
        PlayerLaunch->Quitting = true;
    if (PlayerStarted) {
        SendCommand("quit");
        PlayerStarted = false;
    } else {
        KillPlayer();
    }
    Ui().SetTimeLabel("00:00:00");
    Ui().SetLengthLabel("00:00:00");
    ResetMediaInfo();
}

void ClosePlayer()
{
    ResumeLeaveSource();
    leaveTopmostWhenPlayingTop();
    PlayerState = psClosed;
    Ui().SetFileLineTimer(false);
    PlayingIndex = -1;
    if (PlayerLaunch)
        PlayerLaunch->Quitting = true;
    const int pid = PlayerProcess();
    if (PlayerStarted) {
        SendCommand("quit");
        PlayerStarted = false;
        if (pid && !waitForEnd(pid, QuitWait))
            KillPlayer();
    } else {
        KillPlayer();
    }
    // The player is known to be gone: its handles are closed now, so the next
    // launch never depends on when the wait thread's hand-over gets its turn.
    if (pid && waitForEnd(pid, KillWait))
        PlayerExited(PlayerLaunch.get());
}

void KillPlayer()
{
    if (int pid = PlayerProcess())
        ::kill(pid, SIGKILL);
}

void RestartPlayer()
{
    // The player names a DVD "dvd://" only; the drive is in the DVD source.
    const std::string source = SourceKind == skDvd && PlayerLaunch ? PlayerLaunch->Source : FileInfo.FileName;
    ClosePlayer();
    Settle(CloseSettle);
    LaunchPlayer(source);
    // A source without a length (a stream) cannot be sought: it starts again.
    if (RestartInfo.ResumePosition <= 0 || RestartInfo.PlayableLength <= 0)
        return;
    if (RestartInfo.ResumePosition > RestartInfo.PlayableLength) {
        RestartInfo.ResumePosition = RestartInfo.PlayableLength - 2;
        SendCommand(PropertyCommand("time_pos", RestartInfo.ResumePosition));
        Settle(ResumeSettle);
        if (PlayerState != psPaused)
            Ui().FocusButtonPauseClick();
    } else {
        SendCommand(PropertyCommand("time_pos", RestartInfo.ResumePosition));
    }
}

void RestartAtPosition()
{
    if (PlayerState != psPlaying && PlayerState != psPaused)
        return;
    RestartInfo.ResumePosition = PosInfo.Position;
    RestartInfo.PlayableLength = FileInfo.Length;
    RestartInfo.PauseWhenStarted = PlayerState == psPaused;
    RestartPlayer();
}

void RemovePlayerConfig()
{
    const std::string folder = TextPath + "mplayer";
    (void)::unlink((folder + "/config").c_str());
    (void)::rmdir(folder.c_str());   // stays when the player left more files
}

void ShowAudioAnimation(bool show)
{
    Ui().SetAudioAnimation(show);
}

void ShowLoadingAnimation(bool show)
{
    if (show) {
        Ui().ClearCommandCaption();
        Ui().StartLoadingCaption();
    } else {
        Ui().StopLoadingCaption();
    }
    Ui().SetLoadingAnimation(show);
}

int64_t FileSizeKB(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st;
    int64_t size = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
    ::close(fd);
    return size / 1024;
}

void ShutdownPlayerEngine()
{
    KillPlayer();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        Settle();
        bool currentDone = !PlayerLaunch || (PlayerLaunch->Exited && PlayerLaunch->WorkersDone());
        if (currentDone) {
            PlayerLaunch.reset();
            sweepLaunches();
            if (launches.empty())
                return;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

int LiveLaunchCount()
{
    return static_cast<int>(launches.size());
}
