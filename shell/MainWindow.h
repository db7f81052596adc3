#pragma once
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class DockLayout;
class TfrmPlayerTitle;
class TfrmPlayerControl;
class TfrmPlayerControlBar;
class TfrmPlayerTrackbar;
class TfrmPlayerVolume;
class TfrmPlayerWindow;
class TShellUi;
class TWindowMover;
enum class TAlign;

// The frame of the player: a borderless window with rounded corners holding
// the title bar, the control panel, the control bar (seek bar and volume) and
// the player window.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    // `arguments`: the locations named on the command line, already absolute
    // (AbsoluteLocations in FilePaths.h).
    explicit TfrmMain(std::vector<std::string> arguments = {}, QWidget* parent = nullptr);
    ~TfrmMain() override;

    TfrmPlayerTitle* PlayerTitle = nullptr;
    TfrmPlayerControl* PlayerControl = nullptr;
    TfrmPlayerControlBar* PlayerControlBar = nullptr;
    TfrmPlayerVolume* PlayerVolume = nullptr;
    TfrmPlayerTrackbar* PlayerTrackbar = nullptr;
    TfrmPlayerWindow* PlayerWindow = nullptr;

    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormDestroy();
    void FormMouseDown(QMouseEvent* event);
    // A close asked from outside the window (a signal, the end of the
    // session): the close button's path, once the event loop runs.
    void CloseFromOutside();
    // Keyboard and wheel map (KeyMap.cpp); true when the key was used.
    bool FormKeyDown(QKeyEvent* event);
    bool FormKeyUp(QKeyEvent* event);
    bool FormMouseWheel(QWheelEvent* event);

    void AttachChildForm(QWidget* form, QWidget* parent, TAlign align);
    void ShowTitleBar(bool visible);
    void ShowControlPanels(bool visible);
    void ShowSideImages(bool visible);
    // The docked title bar's alignment: top, or none in full screen.
    void SetTitleBarDocked(bool docked);

    void SetTopmost();
    void SetNotTopmost();

    // Dropped files and folders: clear, add, play.
    void JvDragDropMainDrop(const std::vector<std::string>& paths);
    // Locations named to the program, on its command line or by a later
    // start (absolute paths or addresses): they replace the list and play.
    void OpenLocations(const std::vector<std::string>& locations);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dropEvent(QDropEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Plays what was just added; when a folder added nothing, says so.
    void PlayAddedOrSayWhy(const std::vector<std::string>& locations);
    void KeepSavedPosition();
    // The update check and the command-line file, once the window is up.
    void OpenCommandLine();
    void QueueStartUp();
    void StartUpAfterFirstPicture();
    // The update check's place in the start-up (it arrives with the updater).
    void CheckForUpdateAtStart();
    // Says so when the settings file cannot be replaced.
    void ReportUnwritableSettings();

    std::vector<std::string> arguments_;
    // Where the window was placed at start (saved bounds kept on screen).
    QRect placed_;
    DockLayout* layout_;
    TWindowMover* mover_;
    bool shown_ = false;
    bool exposed_ = false;
    bool commandLineOpened_ = false;
    bool commandLineDone_ = false;
    bool startUpQueued_ = false;
    bool destroyed_ = false;
    // The key event the map saw last, so a key that travels up the parents
    // is looked at once.
    const QEvent* lastKey_ = nullptr;
    quint64 lastKeyTime_ = 0;
    std::unique_ptr<TShellUi> shellUi_;
};

// The main window once FormCreate has run; null before.
extern TfrmMain* MainWindow;

