/*
 * Publishes the player on the desktop session bus through MPRIS: a root adaptor and a player
 * adaptor are exported at one object path, and their methods act through the main window's forms.
 * CurrentMprisState derives the published status, metadata, volume and capability flags from the
 * program's globals, while CurrentMprisInputs gathers the raw values they come from. TMpris keeps
 * the last announced state and the last inputs. Each time the event dispatcher is about to block,
 * it compares fresh inputs and, when they differ, sends a PropertiesChanged signal holding only
 * the properties that changed. Commands from the bus also announce right after acting.
 */
#include "Mpris.h"

#include "Engine.h"
#include "MainWindow.h"
#include "PlayerTitle.h"
#include "SeekBar.h"
#include "PlayerVolume.h"
#include "PlayerWindow.h"
#include "Records.h"
#include "X11Window.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace {
const char* const ObjectPath = "/org/mpris/MediaPlayer2";
const char* const PlayerInterface = "org.mpris.MediaPlayer2.Player";
const char* const NoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
// MPRIS times are microseconds; the player's positions and lengths are multiplied by this, so they
// are whole seconds.
constexpr qlonglong Micro = 1000000;

// The slowest speed the speed commands allow and MPlayer's fastest.
constexpr double SlowestRate = 0.1;
constexpr double FastestRate = 100.0;

bool PlayerAlive()
{
    // The player counts as running whenever PlayerProcess returns nonzero.
    return PlayerProcess() != 0;
}

QString TrackPath(int index)
{
    // Index 3 gives "/org/tovanplayer/track/3"; a negative index gives the MPRIS no-track path.
    return index < 0 ? QString(NoTrack) : QStringLiteral("/org/tovanplayer/track/%1").arg(index);
}

// A local file as a file URL; an address as it is.
QString LocationUrl(const std::string& location)
{
    const QString text = QString::fromStdString(location);
    return text.startsWith('/') ? QUrl::fromLocalFile(text).toString(QUrl::FullyEncoded) : text;
}
} // namespace

TMprisState CurrentMprisState()
{
    TMprisState s;
    // Opening counts as playing; any status but Stopped needs a live player process.
    if (PlayerAlive() && (PlayerState == psPlaying || PlayerState == psOpening))
        s.Status = "Playing";
    else if (PlayerAlive() && PlayerState == psPaused)
        s.Status = "Paused";
    else
        s.Status = "Stopped";

    const int count = static_cast<int>(PlayListPaths.size());
    // The track is reported only when not stopped and the index is inside the list; otherwise it
    // is -1 and the trackid is the no-track path.
    const int playing = s.Status != "Stopped" && PlayingIndex >= 0 && PlayingIndex < count ? PlayingIndex : -1;
    s.Metadata.insert("mpris:trackid", QVariant::fromValue(QDBusObjectPath(TrackPath(playing))));
    if (playing >= 0) {
        const std::string& location = PlayListPaths[static_cast<size_t>(playing)];
        s.Metadata.insert("xesam:title", QFileInfo(QString::fromStdString(location)).fileName());
        s.Metadata.insert("xesam:url", LocationUrl(location));
        // A 90-second file gives 90000000; a length of zero or less is left out.
        if (FileInfo.Length > 0)
            s.Metadata.insert("mpris:length", static_cast<qlonglong>(FileInfo.Length) * Micro);
    }
    s.TrackKey = QStringLiteral("%1|%2|%3")
                     .arg(playing)
                     .arg(s.Metadata.value("xesam:url").toString())
                     .arg(s.Metadata.value("mpris:length").toLongLong());
    // A volume of 75 gives 0.75, values outside 0..100 are clamped first, and mute reports 0.
    s.Volume = PlayerInfo.VOLUMEMUTE ? 0.0 : std::clamp(PlayerInfo.VOLUME, 0, 100) / 100.0;
    s.CanPlay = count > 0;
    // Next and previous follow PlayIndex, not PlayingIndex: PlayIndex 4 in a five-row list gives
    // no next.
    s.CanGoNext = PlayIndex + 1 < count;
    s.CanGoPrevious = PlayIndex > 0 && count > 0;
    s.CanSeek = playing >= 0 && FileInfo.Length > 0;
    return s;
}

TMprisInputs CurrentMprisInputs()
{
    TMprisInputs in;
    in.Alive = PlayerAlive();
    in.State = static_cast<int>(PlayerState);
    in.Count = PlayListPaths.size();
    in.PlayIndex = PlayIndex;
    in.PlayingIndex = PlayingIndex;
    // An out-of-range index leaves the location empty.
    if (PlayingIndex >= 0 && static_cast<size_t>(PlayingIndex) < in.Count)
        in.PlayingLocation = PlayListPaths[static_cast<size_t>(PlayingIndex)];
    in.Length = FileInfo.Length;
    in.Volume = PlayerInfo.VOLUME;
    in.Mute = PlayerInfo.VOLUMEMUTE;
    return in;
}

TMpris::TMpris(TfrmMain& window)
    : QObject(&window)
    , window_(window)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus nothing is registered and service_ stays empty, so the destructor does
    // nothing.
    if (!bus.isConnected())
        return;
    new TMprisRoot(this);
    new TMprisPlayer(this);
    if (!bus.registerObject(ObjectPath, this, QDBusConnection::ExportAdaptors))
        return;
    // With several players allowed, the later ones add their process id as
    // MPRIS asks.
    const QString name = "org.mpris.MediaPlayer2.tovanplayer";
    // The plain name is tried first; if another process holds it, the name with ".instance" and
    // this process id. If neither can be taken, service_ stays empty.
    for (const QString& candidate : {name, name + ".instance" + QString::number(::getpid())}) {
        if (bus.registerService(candidate)) {
            service_ = candidate;
            break;
        }
    }
    // The baseline the first comparison and the first announcement are measured against.
    announced_ = CurrentMprisState();
    inputs_ = CurrentMprisInputs();
    // Every writer of the state runs on this thread from some event; once the
    // events at hand are handled the inputs are compared, so nothing wakes
    // the program on its own.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TMpris::AnnounceIfChanged);
}

void TMpris::AnnounceIfChanged()
{
    // The cheap inputs are compared on each pass; the full state is built only when they differ.
    TMprisInputs now = CurrentMprisInputs();
    if (now == inputs_)
        return;
    inputs_ = std::move(now);
    Announce();
}

TMpris::~TMpris()
{
    if (service_.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(service_);
    bus.unregisterObject(ObjectPath);
}

void TMpris::Announce()
{
    const TMprisState now = CurrentMprisState();
    QVariantMap changed;
    if (now.Status != announced_.Status)
        changed.insert("PlaybackStatus", now.Status);
    if (now.TrackKey != announced_.TrackKey)
        changed.insert("Metadata", now.Metadata);
    if (now.Volume != announced_.Volume)
        changed.insert("Volume", now.Volume);
    // Each entry names a bool field of the state, read on both sides through the member pointer.
    const struct {
        const char* Name;
        bool TMprisState::*Field;
    } flags[] = {{"CanGoNext", &TMprisState::CanGoNext}, {"CanGoPrevious", &TMprisState::CanGoPrevious},
                 {"CanPlay", &TMprisState::CanPlay}, {"CanPause", &TMprisState::CanPlay},
                 {"CanSeek", &TMprisState::CanSeek}};
    for (const auto& f : flags)
        if (now.*f.Field != announced_.*f.Field)
            changed.insert(f.Name, now.*f.Field);
    // The state is stored even when nothing is sent, so later comparisons start from what is
    // current.
    announced_ = now;
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(ObjectPath, "org.freedesktop.DBus.Properties", "PropertiesChanged");
    // Arguments: the interface, the changed properties, and an empty list of invalidated ones.
    signal << QString(PlayerInterface) << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

TMprisRoot::TMprisRoot(TMpris* owner)
    : QDBusAbstractAdaptor(owner)
    , owner_(owner)
{
}

QString TMprisRoot::Identity() const
{
    return QApplication::applicationDisplayName();
}

QString TMprisRoot::DesktopEntry() const
{
    return "tovanplayer";
}

QStringList TMprisRoot::SupportedUriSchemes() const
{
    return {"file", "http", "https", "mms", "rtsp", "ftp"};
}

void TMprisRoot::Raise()
{
    BringToFront(&owner_->Window());
}

void TMprisRoot::Quit()
{
    // Quit runs through the title bar's close button, so the program's usual close path runs.
    owner_->Window().PlayerTitle->FocusButtonCloseClick();
}

TMprisPlayer::TMprisPlayer(TMpris* owner)
    : QDBusAbstractAdaptor(owner)
    , owner_(owner)
{
}

double TMprisPlayer::Rate() const
{
    return PlayerInfo.Speed;
}

double TMprisPlayer::MinimumRate() const
{
    return SlowestRate;
}

double TMprisPlayer::MaximumRate() const
{
    return FastestRate;
}

void TMprisPlayer::SetVolume(double volume)
{
    // 0.456 becomes 46; values outside 0..1 are clamped first.
    const int v = static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * 100));
    owner_->Window().PlayerVolume->SetVolume(v);
    // Announce does not update inputs_, so the next dispatcher pass finds changed inputs,
    // announces again, finds no difference and sends nothing.
    owner_->Announce();
}

qlonglong TMprisPlayer::Position() const
{
    // A stopped player always reports position 0.
    return CurrentMprisState().Status == "Stopped" ? 0 : static_cast<qlonglong>(PosInfo.Position) * Micro;
}

void TMprisPlayer::Act(void (TfrmPlayerWindow::*handler)())
{
    (owner_->Window().PlayerWindow->*handler)();
    owner_->Announce();
}

void TMprisPlayer::Next() { Act(&TfrmPlayerWindow::SubmenuControlNextClick); }
void TMprisPlayer::Previous() { Act(&TfrmPlayerWindow::SubmenuControlPrevClick); }
void TMprisPlayer::Pause() { Act(&TfrmPlayerWindow::MediaPauseClick); }
void TMprisPlayer::PlayPause() { Act(&TfrmPlayerWindow::MediaPlayPauseClick); }
void TMprisPlayer::Stop() { Act(&TfrmPlayerWindow::SubmenuControlStopClick); }
void TMprisPlayer::Play() { Act(&TfrmPlayerWindow::MediaPlayClick); }

void TMprisPlayer::Seek(qlonglong offset)
{
    if (!CurrentMprisState().CanSeek)
        return;
    // The offset is cut to whole seconds toward zero: position 30 with offset -5500000 gives 25,
    // clamped into 0..Length.
    const qlonglong target = std::clamp<qlonglong>(PosInfo.Position + offset / Micro, 0, FileInfo.Length);
    SeekToTime(static_cast<int>(target));
    // The new position is reported back in microseconds.
    emit Seeked(target * Micro);
}

void TMprisPlayer::SetPosition(const QDBusObjectPath& trackId, qlonglong position)
{
    const TMprisState s = CurrentMprisState();
    // A position for a track no longer playing is dropped, as MPRIS asks.
    if (!s.CanSeek || trackId.path() != TrackPath(PlayingIndex) || position < 0 ||
        position > static_cast<qlonglong>(FileInfo.Length) * Micro)
        return;
    SeekToTime(static_cast<int>(position / Micro));
    // The reported position is rounded down to the second: 12700000 becomes 12000000.
    emit Seeked(position / Micro * Micro);
}

void TMprisPlayer::OpenUri(const QString& uri)
{
    const QUrl url(uri);
    // A file URL becomes a local path and other URIs stay as given; only absolute paths or strings
    // containing "://" are opened, replacing the list.
    const QString location = url.isLocalFile() ? url.toLocalFile() : uri;
    if (location.startsWith('/') || location.contains("://"))
        owner_->Window().OpenLocations({location.toStdString()});
}
