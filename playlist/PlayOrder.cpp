#include "PlayOrder.h"

#include "Cp949.h"
#include "Engine.h"
#include "PlaybackEngine.h"
#include "EngineUi.h"
#include "PlayList.h"
#include "Records.h"

#include <algorithm>

namespace {

PlayOrderUi silentUi;
PlayOrderUi* currentUi = &silentUi;

// History kept for Previous in random order; older steps are dropped.
constexpr size_t HistoryLimit = 10000;

// The name a message gives a location: its file or folder name.
std::string shownName(std::string location)
{
    while (location.size() > 1 && location.back() == '/')
        location.pop_back();
    const std::string name = FileNamePart(location);
    return name.empty() ? location : name;
}

} // namespace

void PlayOrderUi::ShowCommandCaption(const std::string& text)
{
    Ui().ShowCommandCaption(text);
}

void PlayOrderUi::ClearCommandCaption()
{
    Ui().ClearCommandCaption();
}

PlayOrderUi& OrderUi()
{
    return *currentUi;
}

void SetPlayOrderUi(PlayOrderUi* ui)
{
    currentUi = ui ? ui : &silentUi;
}

TPlayOrder& PlayOrder()
{
    static TPlayOrder order;
    return order;
}

TPlayOrder::TPlayOrder() : random_(std::random_device{}()) {}

int TPlayOrder::count()
{
    return static_cast<int>(PlayListPaths.size());
}

void TPlayOrder::notePlayed(const std::string& location, bool fromHistory)
{
    played_.insert(location);
    if (fromHistory)
        return;
    if (historyPos_ >= 0 && history_[static_cast<size_t>(historyPos_)] == location)
        return; // the same entry started again
    // A new step forgets the steps that Previous had walked back over.
    history_.resize(static_cast<size_t>(historyPos_ + 1));
    history_.push_back(location);
    if (history_.size() > HistoryLimit)
        history_.erase(history_.begin(), history_.begin() + static_cast<long>(history_.size() - HistoryLimit));
    historyPos_ = static_cast<int>(history_.size()) - 1;
}

void TPlayOrder::Play()
{
    PlayOrderUi& ui = OrderUi();
    if (PlayListPaths.empty())
        return;
    if (!passingFailure_)
        failed_.clear();
    // The indices are positions; never use one outside the list.
    PlayIndex = std::min(PlayIndex, count() - 1);
    if (PlayingIndex != PlayIndex || PlayIndex == -1) {
        ui.ResetProgress();
        if (PlayIndex == -1)
            PlayIndex = 0;
        PlayerEngine().ClosePlayer();
        ui.SettleAfterClose();
        // Pending events may have changed the list meanwhile.
        if (PlayListPaths.empty())
            return;
        PlayIndex = std::clamp(PlayIndex, 0, count() - 1);
        const std::string location = PlayListPaths[static_cast<size_t>(PlayIndex)];
        notePlayed(location, navigating_);
        const unsigned started = ++starts_;
        PlayerEngine().OpenMedia(location);
        // An open that failed at once is reported from the event loop; taking
        // the report in here would nest the next open inside this one.
        if (PlayerEngine().State() != psFailed) {
            // The panel is shown once the player is on its way: showing it
            // waits on the X server, and the player needs it only when its
            // first picture is ready.
            ui.ShowVideoPanel();
            ui.ProcessMessages();
        }
        // A failure reported meanwhile has moved on (or stopped) already.
        if (starts_ != started || PlayerEngine().State() == psStopped)
            return;
        if (PlayListPaths.empty())
            return;
        PlayIndex = std::clamp(PlayIndex, 0, count() - 1);
    } else if (PlayerEngine().State() == psPaused) {
        PlayerEngine().TogglePause();
    }
    ui.SetPlayButton(psPlaying);
    ui.SetTitle(DisplayFileName(FileNamePart(PlayListPaths[static_cast<size_t>(PlayIndex)])));
    ui.ShowCommandCaption("[ 재생 ]");
    if (!notice_.empty() && std::chrono::steady_clock::now() < noticeUntil_)
        ui.ShowCommandCaption(notice_);
    notice_.clear();
}

void TPlayOrder::QueueNotice(const std::string& text)
{
    OrderUi().ShowCommandCaption(text);
    notice_ = text;
    noticeUntil_ = std::chrono::steady_clock::now() + NoticeCarry;
}

void TPlayOrder::Pause()
{
    PlayerEngine().TogglePause();
    OrderUi().SetPlayButton(psPaused);
    OrderUi().ShowCommandCaption("[ 일시정지 ]");
}

void TPlayOrder::enterIdle()
{
    PlayOrderUi& ui = OrderUi();
    ui.ClearCommandCaption();
    ui.HideVideoPanel();
    ui.HideProgress();
    PlayerEngine().StopPlayback();
    ui.SetPlayButton(psStopped);
    ui.SetTitle(IdleTitle);
}

void TPlayOrder::Stop()
{
    enterIdle();
    OrderUi().ShowCommandCaption("[ 정지 ]");
}

void TPlayOrder::startEntry(int index, bool fromHistory)
{
    PlayIndex = index;
    navigating_ = fromHistory;
    Play();
    navigating_ = false;
}

int TPlayOrder::randomUnplayed(int exclude)
{
    std::vector<int> open;
    for (int i = 0; i < count(); ++i)
        if (i != exclude && !played_.count(PlayListPaths[static_cast<size_t>(i)]))
            open.push_back(i);
    if (open.empty())
        return -1;
    std::uniform_int_distribution<size_t> pick(0, open.size() - 1);
    return open[pick(random_)];
}

int TPlayOrder::nextIndex()
{
    const int n = count();
    if (n == 0)
        return -1;
    if (!PlayerInfo.PLAYRANDOM) {
        if (PlayIndex + 1 < n)
            return std::max(PlayIndex + 1, 0);
        return PlayerInfo.PLAYLOOP ? 0 : -1;
    }
    int pick = randomUnplayed(-1);
    if (pick < 0 && PlayerInfo.PLAYLOOP) {
        // A new round. It does not open with the entry that just ended, unless
        // that is the only one; that entry stays due later in the round.
        played_.clear();
        pick = randomUnplayed(n > 1 ? PlayIndex : -1);
    }
    return pick;
}

void TPlayOrder::Previous()
{
    if (PlayerInfo.PLAYRANDOM) {
        // Back through the entries played, skipping those removed since.
        for (int pos = historyPos_ - 1; pos >= 0; --pos) {
            auto it = std::find(PlayListPaths.begin(), PlayListPaths.end(), history_[static_cast<size_t>(pos)]);
            if (it == PlayListPaths.end())
                continue;
            historyPos_ = pos;
            startEntry(static_cast<int>(it - PlayListPaths.begin()), true);
            OrderUi().ShowCommandCaption("[ 이전 파일 ]");
            return;
        }
        return;
    }
    PlayIndex = std::min(PlayIndex, count() - 1);
    if (PlayIndex <= 0)
        return;
    startEntry(PlayIndex - 1, false);
    OrderUi().ShowCommandCaption("[ 이전 파일 ]");
}

bool TPlayOrder::stepForward()
{
    if (PlayerInfo.PLAYRANDOM) {
        // After going back, the steps forward retrace the history first.
        for (int pos = historyPos_ + 1; pos < static_cast<int>(history_.size()); ++pos) {
            auto it = std::find(PlayListPaths.begin(), PlayListPaths.end(), history_[static_cast<size_t>(pos)]);
            if (it == PlayListPaths.end())
                continue;
            historyPos_ = pos;
            startEntry(static_cast<int>(it - PlayListPaths.begin()), true);
            return true;
        }
    }
    int next = nextIndex();
    if (next < 0)
        return false;
    startEntry(next, false);
    return true;
}

void TPlayOrder::Next()
{
    if (stepForward())
        OrderUi().ShowCommandCaption("[ 다음 파일 ]");
}

void TPlayOrder::PlayEntry(int index)
{
    if (index < 0 || index >= count())
        return;
    startEntry(index, false);
}

void TPlayOrder::EndOfFile()
{
    // The entry has ended: starting it again (repeat of a one-entry list)
    // opens it anew.
    PlayingIndex = -1;
    if (!stepForward())
        Stop();
}

void TPlayOrder::OpenFailed(TOpenFailure reason, const std::string& source)
{
    const std::string caption = OpenFailureCaption(reason, shownName(source));
    if (PlayIndex >= 0 && PlayIndex < count())
        failed_.insert(PlayListPaths[static_cast<size_t>(PlayIndex)]);
    PlayingIndex = -1;
    const int next = nextIndex();
    if (next < 0 || failed_.count(PlayListPaths[static_cast<size_t>(next)])) {
        enterIdle();
        OrderUi().ShowCommandCaption(caption);
        return;
    }
    passingFailure_ = true;
    startEntry(next, false);
    passingFailure_ = false;
    OrderUi().ShowCommandCaption(caption);
}

void TPlayOrder::PlayerEnded()
{
    enterIdle();
}

void TPlayOrder::NothingToPlay(const std::string& folder)
{
    enterIdle();
    OrderUi().ShowCommandCaption(OpenFailureCaption(ofNoMedia, shownName(folder)));
}

void TPlayOrder::ToggleLoop()
{
    PlayerInfo.PLAYLOOP = !PlayerInfo.PLAYLOOP;
    ResetRound();
}

void TPlayOrder::ToggleRandom()
{
    PlayerInfo.PLAYRANDOM = !PlayerInfo.PLAYRANDOM;
    ResetRound();
}

void TPlayOrder::ResetRound()
{
    played_.clear();
    // The entry on screen already belongs to the new round.
    if (PlayingIndex >= 0 && PlayingIndex < count())
        played_.insert(PlayListPaths[static_cast<size_t>(PlayingIndex)]);
}

void TPlayOrder::Reset()
{
    played_.clear();
    history_.clear();
    historyPos_ = -1;
}
