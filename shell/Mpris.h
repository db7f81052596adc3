#pragma once
#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <cstddef>
#include <string>

class TfrmMain;
class TfrmPlayerWindow;

// What the desktop sees of the player: the playlist's playing entry, the
// engine's state and the volume, read from the records.
struct TMprisState {
    QString Status;          // "Playing", "Paused", "Stopped"
    QVariantMap Metadata;
    QString TrackKey;        // changes with the track or its known length
    double Volume = 0;
    bool CanGoNext = false;
    bool CanGoPrevious = false;
    bool CanPlay = false;
    bool CanSeek = false;
};
TMprisState CurrentMprisState();

// The records the state above is computed from, cheap to read and compare.
struct TMprisInputs {
    bool Alive = false;
    int State = 0;
    size_t Count = 0;
    int PlayIndex = -1;
    int PlayingIndex = -1;
    std::string PlayingLocation;
    long long Length = 0;
    int Volume = 0;
    bool Mute = false;
    bool operator==(const TMprisInputs&) const = default;
};
TMprisInputs CurrentMprisInputs();

// The player on the session bus as "org.mpris.MediaPlayer2.tovanplayer"
// (MPRIS 2). Every method calls the handler the buttons, the menu or the keys
// call. Nothing happens without a session bus. The state has many writers
// (engine, parser, control panel, a player that dies), all on the GUI
// thread: after each batch of events its inputs are compared with the last
// ones, and what changed is sent as PropertiesChanged; status lines alone
// change nothing announced.
class TMpris : public QObject {
    Q_OBJECT
public:
    explicit TMpris(TfrmMain& window);
    ~TMpris() override;

    TfrmMain& Window() const { return window_; }
    // The bus name taken, or empty.
    const QString& ServiceName() const { return service_; }

    // Sends what changed since the last announcement; also right after a
    // method of the bus ran, so no state it passed through is skipped.
    void Announce();

private:
    void AnnounceIfChanged();

    TfrmMain& window_;
    QString service_;
    TMprisState announced_;
    TMprisInputs inputs_;
};

// org.mpris.MediaPlayer2
class TMprisRoot : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
public:
    explicit TMprisRoot(TMpris* owner);
    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    bool HasTrackList() const { return false; }
    QString Identity() const;
    QString DesktopEntry() const;
    QStringList SupportedUriSchemes() const;
    QStringList SupportedMimeTypes() const { return {}; }
public slots:
    void Raise();
    void Quit();
private:
    TMpris* owner_;
};

// org.mpris.MediaPlayer2.Player
class TMprisPlayer : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate WRITE SetRate)
    Q_PROPERTY(double MinimumRate READ MinimumRate)
    Q_PROPERTY(double MaximumRate READ MaximumRate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl)
public:
    explicit TMprisPlayer(TMpris* owner);
    QString PlaybackStatus() const { return CurrentMprisState().Status; }
    double Rate() const;
    // The speed has its own commands and messages; the desktop only reads it.
    void SetRate(double) {}
    double MinimumRate() const;
    double MaximumRate() const;
    QVariantMap Metadata() const { return CurrentMprisState().Metadata; }
    double Volume() const { return CurrentMprisState().Volume; }
    void SetVolume(double volume);
    qlonglong Position() const;
    bool CanGoNext() const { return CurrentMprisState().CanGoNext; }
    bool CanGoPrevious() const { return CurrentMprisState().CanGoPrevious; }
    bool CanPlay() const { return CurrentMprisState().CanPlay; }
    bool CanPause() const { return CurrentMprisState().CanPlay; }
    bool CanSeek() const { return CurrentMprisState().CanSeek; }
    bool CanControl() const { return true; }
public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position);
    void OpenUri(const QString& uri);
signals:
    void Seeked(qlonglong position);
private:
    // A player window handler, then the announcement of what it changed.
    void Act(void (TfrmPlayerWindow::*handler)());
    TMpris* owner_;
};
