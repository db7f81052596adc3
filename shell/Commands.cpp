// The context menu of the player window: its items and their click handlers.
// Every playback command of the program is one of these handlers; the key
// map, the title bar and the control panel call the same ones.
#include "CommandChannel.h"
#include "CommandsLogic.h"
#include "Config.h"
#include "ConfigCapture.h"
#include "Engine.h"
#include "FocusButton.h"
#include "MainWindow.h"
#include "MenuRows.h"
#include "PlayInfo.h"
#include "PlayListLink.h"
#include "PlayerControl.h"
#include "PlayerInfoWindow.h"
#include "PlayerTitle.h"
#include "PlayerTrackbar.h"
#include "PlayerVolume.h"
#include "PlayerWindow.h"
#include "Records.h"
#include "SelectSubTitle.h"
#include "SelectURL.h"
#include "Settle.h"
#include "TrackText.h"
#include "UpdateWindows.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>

#include <memory>
#include <optional>
#include <vector>

namespace {
using SenderHandler = void (TfrmPlayerWindow::*)(QObject*);
using W = TfrmPlayerWindow;
using namespace std::chrono_literals;

// BuildPopupMenu tests for this by address, so a submenu row must use this constant, not an equal
// literal.
constexpr const char* Submenu = "submenu";
constexpr auto Press = TKeyUse::Press;
constexpr auto Release = TKeyUse::Release;
constexpr auto ReleaseStep = TKeyUse::ReleaseStep;
constexpr auto Shown = TKeyUse::Shown;

// Check-state getters for the rows whose items carry a mark; PopupMenuPopup calls them each time
// the menu opens.
bool FullScreenOn() { return FullScreen; }
bool AlwaysTopOn() { return PlayerInfo.GENERALALWAYSTOP; }
bool PlayingTopOn() { return PlayerInfo.GENERALPLAYINGTOP; }

// Each row gives its parent submenu's name (empty for the top level), its object name, caption,
// the key shown or Submenu, a plain click handler or one taking the clicked item, and the tag that
// handler reads; some add a key use and a check-state getter. A parent's row must come before its
// children, because the parent is looked up by name while rows are added, and a "-" caption makes
// a separator.
const TMenuRow Rows[] = {
    {"", "PopupFileOpen", "파일 열기&", "F2", &W::SubmenuOpenFileClick, nullptr, 0},
    {"", "PopupOpen", "열기&", Submenu, nullptr, nullptr, 0},
    {"PopupOpen", "SubmenuOpenFile", "파일 열기", "Ctrl+O", &W::SubmenuOpenFileClick, nullptr, 0},
    {"PopupOpen", "SubmenuOpenURL", "주소 열기", "Ctrl+U", &W::SubmenuOpenURLClick, nullptr, 0},
    {"PopupOpen", "SubmenuOpenFileSubTitle", "자막 열기", "Alt+O", &W::SubmenuOpenFileSubTitleClick, nullptr, 0, Shown},
    {"PopupOpen", "N6", "-", "", nullptr, nullptr, 0},
    {"PopupOpen", "SubmenuOpenDVD", "DVD 열기", Submenu, nullptr, nullptr, 0},
    {"", "PopupFileClose", "닫기&", "F4", &W::SubmenuControlStopClick, nullptr, 0},
    {"", "N4", "-", "", nullptr, nullptr, 0},

    {"", "PopupControl", "재생&", Submenu, nullptr, nullptr, 0},
    {"PopupControl", "SubmenuControlPlay", "재생/일시정지", "Space", &W::SubmenuControlPlayClick, nullptr, 0},
    {"PopupControl", "SubmenuControlStop", "정지", "Ctrl+Space", &W::SubmenuControlStopClick, nullptr, 0},
    {"PopupControl", "N22", "-", "", nullptr, nullptr, 0},
    {"PopupControl", "SubmenuControlSpeedNormal", "기본속도", "Z", &W::SubmenuControlSpeedNormalClick, nullptr, 0},
    {"PopupControl", "SubmenuControlSpeedSlow", "재생속도 느리게", "X", &W::SubmenuControlSpeedSlowClick, nullptr, 0},
    {"PopupControl", "SubmenuControlSpeedFast", "재생속도 빠르게", "C", &W::SubmenuControlSpeedFastClick, nullptr, 0},
    {"PopupControl", "N26", "-", "", nullptr, nullptr, 0},
    {"PopupControl", "SubmenuControlBefore10", "10초 뒤로", "Left", &W::SubmenuControlBefore10Click, nullptr, 0},
    {"PopupControl", "SubmenuControlAfter10", "10초 앞으로", "Right", &W::SubmenuControlAfter10Click, nullptr, 0},
    {"PopupControl", "SubmenuControlBefore60", "60초 뒤로", "Ctrl+Left", &W::SubmenuControlBefore60Click, nullptr, 0},
    {"PopupControl", "SubmenuControlAfter60", "60초 앞으로", "Ctrl+Right", &W::SubmenuControlAfter60Click, nullptr, 0},
    {"PopupControl", "SubmenuControlBefore300", "300초 뒤로", "Shift+Left", &W::SubmenuControlBefore300Click, nullptr, 0},
    {"PopupControl", "SubmenuControlAfter300", "300초 앞으로", "Shift+Right", &W::SubmenuControlAfter300Click, nullptr, 0},
    {"PopupControl", "SubmenuControlHome", "맨 처음으로", "Backspace", &W::SubmenuControlHomeClick, nullptr, 0},
    {"PopupControl", "SubmenuControlChapter", "챕터", Submenu, nullptr, nullptr, 0},
    {"PopupControl", "N2", "-", "", nullptr, nullptr, 0},
    {"PopupControl", "SubmenuControlPrev", "이전 파일", "PgUp", &W::SubmenuControlPrevClick, nullptr, 0},
    {"PopupControl", "SubmenuControlNext", "다음 파일", "PgDown", &W::SubmenuControlNextClick, nullptr, 0},

    {"", "PopupSubTitle", "자막&", Submenu, nullptr, nullptr, 0},
    {"PopupSubTitle", "SubmenuSubTitleShow", "자막 보이기", "Alt+H", &W::SubmenuSubTitleShowClick, nullptr, 0},
    {"PopupSubTitle", "SubmenuSubTitleTrack", "자막 선택", Submenu, nullptr, nullptr, 0},
    {"PopupSubTitle", "N29", "-", "", nullptr, nullptr, 0},
    {"PopupSubTitle", "SubmenuSubTitleFontSizeDown", "글자 작게", "Alt+PgDown", &W::SubmenuSubTitleFontSizeDownClick, nullptr, 0},
    {"PopupSubTitle", "SubmenuSubTitleFontSizeUp", "글자 크게", "Alt+PgUp", &W::SubmenuSubTitleFontSizeUpClick, nullptr, 0},
    {"PopupSubTitle", "N34", "-", "", nullptr, nullptr, 0},
    {"PopupSubTitle", "SubmenuSubTitleDelaySlow", "0.5초 느리게", "[", &W::SubmenuSubTitleDelaySlowClick, nullptr, 0},
    {"PopupSubTitle", "SubmenuSubTitleDelayFast", "0.5초 빠르게", "]", &W::SubmenuSubTitleDelayFastClick, nullptr, 0},
    {"PopupSubTitle", "SubmenuSubTitleDelayHome", "기본 싱크", "Num+/", &W::SubmenuSubTitleDelayHomeClick, nullptr, 0},

    {"", "PopupColor", "영상&", Submenu, nullptr, nullptr, 0},
    {"PopupColor", "SubmenuColorHome", "기본값으로...", "Q", &W::SubmenuColorHomeClick, nullptr, 0},
    {"PopupColor", "SubmenuColorBrightnessDown", "명도 5% 감소 ", "E", &W::SubmenuColorBrightnessDownClick, nullptr, 0},
    {"PopupColor", "SubmenuColorBrightnessUp", "명도 5% 증가", "R", &W::SubmenuColorBrightnessUpClick, nullptr, 0},
    {"PopupColor", "SubmenuColorContrastDown", "대비 5% 감소", "T", &W::SubmenuColorContrastDownClick, nullptr, 0},
    {"PopupColor", "SubmenuColorContrastUp", "대비 5% 증가", "Y", &W::SubmenuColorContrastUpClick, nullptr, 0},
    {"PopupColor", "SubmenuColorSaturationDown", "채도 5% 감소", "U", &W::SubmenuColorSaturationDownClick, nullptr, 0},
    {"PopupColor", "SubmenuColorSaturationUp", "채도 5% 증가", "I", &W::SubmenuColorSaturationUpClick, nullptr, 0},
    {"PopupColor", "SubmenuColorHueDown", "색상 5% 감소", "O", &W::SubmenuColorHueDownClick, nullptr, 0},
    {"PopupColor", "SubmenuColorHueUp", "색상 5% 증가", "P", &W::SubmenuColorHueUpClick, nullptr, 0},
    {"PopupColor", "N1", "-", "", nullptr, nullptr, 0},
    {"PopupColor", "SubmenuColorConfigCapture", "화면 캡쳐 설정", "Ctrl+G", &W::SubmenuColorConfigCaptureClick, nullptr, 0},
    {"PopupColor", "SubmenuColorCaptureFolder", "저장 폴더 열기", "", &W::SubmenuColorCaptureFolderClick, nullptr, 0},
    {"PopupColor", "SubmenuColorCaptureFile", "현재 화면 저장", "Ctrl+E", &W::SubmenuColorCaptureFileClick, nullptr, 0},

    {"", "PopupSound", "소리&", Submenu, nullptr, nullptr, 0},
    {"PopupSound", "SubmenuSoundDown", "소리 작게", "Down", &W::SubmenuSoundDownClick, nullptr, 0},
    {"PopupSound", "SubmenuSoundUp", "소리 크게", "Up", &W::SubmenuSoundUpClick, nullptr, 0},
    {"PopupSound", "SubmenuSoundMute", "소리 없음", "M", &W::SubmenuSoundMuteClick, nullptr, 0},
    {"PopupSound", "N40", "-", "", nullptr, nullptr, 0},
    {"PopupSound", "SubmenuAudioDelayFast", "0.1초 빠르게", "Shift+[", &W::SubmenuAudioDelayFastClick, nullptr, 0},
    {"PopupSound", "SubmenuAudioDelaySlow", "0.1초 느리게", "Shift+]", &W::SubmenuAudioDelaySlowClick, nullptr, 0},
    {"PopupSound", "SubmenuAudioDelayHome", "기본 오디오 싱크", "Shift+Num+/", &W::SubmenuAudioDelayHomeClick, nullptr, 0},
    {"PopupSound", "N41", "-", "", nullptr, nullptr, 0},
    {"PopupSound", "SubmenuSoundTrack", "음성 선택", Submenu, nullptr, nullptr, 0},
    {"", "N8", "-", "", nullptr, nullptr, 0},

    {"", "PopupAspect", "화면비율&", Submenu, nullptr, nullptr, 0},
    {"PopupAspect", "SubmenuAspectDefault", "기본 비율 유지", "Ctrl+F5", nullptr, &W::SubmenuAspectClick, 0, ReleaseStep},
    {"PopupAspect", "SubmenuAspectFull", "꽉찬 비율 유지", "Ctrl+F5", nullptr, &W::SubmenuAspectClick, 1, ReleaseStep},
    {"PopupAspect", "SubmenuAspectNo", "비율 유지 안함", "Ctrl+F5", nullptr, &W::SubmenuAspectClick, 2, ReleaseStep},
    {"PopupAspect", "N5", "-", "", nullptr, nullptr, 0},
    {"PopupAspect", "SubmenuAspectSizeAuto", "기본 비율", "Ctrl+F6", nullptr, &W::SubmenuAspectIndexClick, 0, Release},
    {"PopupAspect", "SubmenuAspectSize4", "4 : 3", "Ctrl+F7", nullptr, &W::SubmenuAspectIndexClick, 1},
    {"PopupAspect", "SubmenuAspectSize16", "16 : 9", "Ctrl+F8", nullptr, &W::SubmenuAspectIndexClick, 2},
    {"PopupAspect", "SubmenuAspectSize185", "1.85 : 1", "Ctrl+F9", nullptr, &W::SubmenuAspectIndexClick, 3},
    {"PopupAspect", "SubmenuAspectSize235", "2.35 : 1", "Ctrl+F10", nullptr, &W::SubmenuAspectIndexClick, 4},

    {"", "PopupSize", "크기조절&", Submenu, nullptr, nullptr, 0},
    {"PopupSize", "SubmenuSizeHalf", "x 0.5", "1", &W::SubmenuSizeHalfClick, nullptr, 0},
    {"PopupSize", "SubmenuSizeOriginal", "x 1.0", "2", &W::SubmenuSizeOriginalClick, nullptr, 0},
    {"PopupSize", "SubmenuSizeDouble", "x 2.0", "3", &W::SubmenuSizeDoubleClick, nullptr, 0},
    {"PopupSize", "N47", "-", "", nullptr, nullptr, 0},
    {"PopupSize", "SubmenuSizeLarge", "바탕화면에 맞추기", "4", &W::SubmenuSizeLargeClick, nullptr, 0},
    {"PopupSize", "SubmenuSizeFullScreen", "전체 화면", "Return", &W::SubmenuSizeFullScreenClick, nullptr, 0,
     Press, FullScreenOn},

    {"", "PopupETC", "기타설정&", Submenu, nullptr, nullptr, 0},
    {"PopupETC", "SubmenuETCAlwaysTop", "항상 위에", "Ctrl+A", &W::SubmenuETCAlwaysTopClick, nullptr, 0,
     Press, AlwaysTopOn},
    {"PopupETC", "SubmenuETCPlayingTop", "재생시에만 위에", "Ctrl+T", &W::SubmenuETCPlayingTopClick, nullptr, 0,
     Press, PlayingTopOn},

    {"", "PopupFullScreen", "전체화면&", "Return", &W::SubmenuSizeFullScreenClick, nullptr, 0},
    {"", "N15", "-", "", nullptr, nullptr, 0},
    {"", "PopupConfig", "환경설정&", "F5", &W::PopupConfigClick, nullptr, 0, Release},
    {"", "PopupPlayList", "재생목록&", "Ctrl+L", &W::PopupPlayListClick, nullptr, 0},
    {"", "PopupPlayInfo", "재생정보&", "Ctrl+F1", &W::PopupPlayInfoClick, nullptr, 0, Release},
    {"", "PopupUpdate", "업데이트&", "", &W::PopupUpdateClick, nullptr, 0},
    {"", "PopupInfomation", "프로그램 정보&", "F1", &W::PopupInfomationClick, nullptr, 0, Release},
    {"", "N3", "-", "", nullptr, nullptr, 0},
    {"", "PopupClose", "프로그램 종료&", "Alt+F4", &W::PopupCloseClick, nullptr, 0},
};

// The menu shows the keys but never acts on them: the main window's key map
// does. A shortcut that would fire while the menu has the focus is dropped.
class ShortcutBlocker : public QObject {
public:
    using QObject::QObject;
    // Every other event passes on; returning true for a shortcut event stops the action from
    // triggering.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Shortcut; }
};

TfrmMain* Main()
{
    // A global that may be null; most handlers check the result before touching its panels.
    return MainWindow;
}

// An item of a submenu made when the menu opens: its caption, its tag and
// whether it carries the check mark (nothing when the list has no marks).
struct GeneratedItem {
    std::string Caption;
    int Tag = 0;
    // Empty means the item is not checkable at all; true or false makes it checkable with that
    // state.
    std::optional<bool> Checked;
};

// Replaces the items of a generated submenu; the submenu is enabled only with
// `enabled`. A click hands the item to the handler.
void FillSubmenu(TfrmPlayerWindow* w, QMenu* menu, const std::vector<GeneratedItem>& items, bool enabled,
                 SenderHandler handler)
{
    // The old items are removed and left for deferred deletion, not deleted at once.
    for (QAction* old : menu->actions()) {
        menu->removeAction(old);
        old->deleteLater();
    }
    for (const GeneratedItem& row : items) {
        QAction* item = menu->addAction(QString::fromStdString(row.Caption));
        // The tag travels with the item, so the handler learns which entry was clicked from the
        // sender.
        item->setData(row.Tag);
        if (row.Checked) {
            item->setCheckable(true);
            item->setChecked(*row.Checked);
        }
        // Connected with w as context, so the connection ends when either the player window or the
        // item goes.
        QObject::connect(item, &QAction::triggered, w, [w, item, handler] { (w->*handler)(item); });
    }
    // The items are rebuilt even when the submenu ends up disabled, so it always matches the
    // current tracks.
    menu->menuAction()->setEnabled(enabled);
}

std::vector<GeneratedItem> AudioTrackItems()
{
    std::vector<GeneratedItem> items;
    for (size_t i = 0; i < TracksInfo.Audio.size(); ++i)
        items.push_back({TrackCaption(TracksInfo.Audio[i], int(i) + 1), int(i), TracksInfo.Audio[i].Id == TracksInfo.AudioId});
    return items;
}

std::vector<GeneratedItem> SubtitleItems()
{
    // The first entry turns subtitles off: tag -1, marked while the current subtitle Id is
    // negative; track tags start at 0.
    std::vector<GeneratedItem> items{{"없음", -1, TracksInfo.Subtitle.Id < 0}};
    for (size_t i = 0; i < TracksInfo.Subtitles.size(); ++i) {
        const TTrackInfo& t = TracksInfo.Subtitles[i];
        // A track is marked only when both its External flag and its Id match the current choice.
        items.push_back({TrackCaption(t, int(i) + 1), int(i), TSubtitleChoice{t.External, t.Id} == TracksInfo.Subtitle});
    }
    return items;
}

// The chapter the position is in carries the mark.
std::vector<GeneratedItem> ChapterItems()
{
    int current = -1;
    for (size_t i = 0; i < TracksInfo.Chapters.size(); ++i)
        if (TracksInfo.Chapters[i].Start / 1000 <= PosInfo.Position)
            current = int(i);
    std::vector<GeneratedItem> items;
    for (size_t i = 0; i < TracksInfo.Chapters.size(); ++i)
        items.push_back({ChapterCaption(TracksInfo.Chapters[i], int(i) + 1), int(i), int(i) == current});
    return items;
}
} // namespace

std::span<const TMenuRow> MenuRows()
{
    return Rows;
}

QMenu* TfrmPlayerWindow::PopupMenu()
{
    // Built once on first request; later calls return the same menu, and each opening refreshes it
    // through PopupMenuPopup.
    if (!popupMenu_) {
        popupMenu_ = new QMenu(this);
        connect(popupMenu_, &QMenu::aboutToShow, this, &TfrmPlayerWindow::PopupMenuPopup);
        BuildPopupMenu(popupMenu_);
    }
    return popupMenu_;
}

void TfrmPlayerWindow::BuildPopupMenu(QMenu* menu)
{
    // One blocker, owned by the menu, filters every item that shows a key.
    auto* blocker = new ShortcutBlocker(menu);
    for (const TMenuRow& row : Rows) {
        // findChild searches the whole tree, so a row may name a nested submenu such as
        // SubmenuOpenDVD.
        QMenu* parent = *row.Parent ? menu->findChild<QMenu*>(row.Parent) : menu;
        const QString caption = QString::fromUtf8(row.Caption);
        // A separator still gets its row's name, so it can be found like any item.
        if (std::string_view(row.Caption) == "-") {
            parent->addSeparator()->setObjectName(row.Name);
            continue;
        }
        if (row.Shortcut == Submenu) {
            QMenu* sub = parent->addMenu(caption);
            sub->setObjectName(row.Name);
            // The submenu's own action gets the name plus "Item", so the QMenu and its action stay
            // distinct under findChild.
            sub->menuAction()->setObjectName(QString(row.Name) + "Item");
            continue;
        }
        QAction* item = parent->addAction(caption);
        item->setObjectName(row.Name);
        item->setData(row.Tag);
        if (*row.Shortcut) {
            // The key text is parsed in Qt's portable form, the same on every platform.
            item->setShortcut(QKeySequence::fromString(row.Shortcut, QKeySequence::PortableText));
            // WidgetShortcut limits the key to the menu widget, where the blocker then drops it.
            item->setShortcutContext(Qt::WidgetShortcut);
            item->setShortcutVisibleInContextMenu(true);
            item->installEventFilter(blocker);
        }
        // A plain handler is connected directly; a sender handler receives the item so it can read
        // the tag.
        if (row.OnClick)
            connect(item, &QAction::triggered, this, row.OnClick);
        else if (row.OnSenderClick)
            connect(item, &QAction::triggered, this, [this, item, h = row.OnSenderClick] { (this->*h)(item); });
        // Only rows with a getter are checkable; their state is set each time the menu opens.
        item->setCheckable(row.Checked != nullptr);
    }
    // The subtitle-open item is built and named but kept out of sight.
    menu->findChild<QAction*>("SubmenuOpenFileSubTitle")->setVisible(false);
}

QAction* TfrmPlayerWindow::MenuItem(const char* name)
{
    // Builds the menu first if needed, so an item can be looked up before the menu has ever
    // opened; an unknown name gives null.
    return PopupMenu()->findChild<QAction*>(name);
}

void TfrmPlayerWindow::PopupMenuPopup()
{
    // These three captions name the action a click would take, so they switch with the current
    // state.
    MenuItem("SubmenuSoundMute")->setText(QString::fromUtf8(PlayerInfo.VOLUMEMUTE ? "소리 있음" : "소리 없음"));
    MenuItem("SubmenuSubTitleShow")
        ->setText(QString::fromUtf8(PlayerInfo.GENERALSUBSHOW ? "자막 감추기" : "자막 보이기"));
    MenuItem("SubmenuSizeLarge")->setText(QString::fromUtf8(DesktopFitted ? "복원" : "바탕화면에 맞추기"));
    // Marks are reread from the getters at every opening, so none is kept between openings.
    for (const TMenuRow& row : Rows)
        if (row.Checked)
            MenuItem(row.Name)->setChecked(row.Checked());

    std::vector<GeneratedItem> drives;
    for (const std::string& drive : OpticalDrives())
        drives.push_back({drive, 0, std::nullopt});
    // The DVD submenu stays enabled even with no drives listed.
    FillSubmenu(this, PopupMenu()->findChild<QMenu*>("SubmenuOpenDVD"), drives, true, &W::DvdDriveClick);

    // A single audio track leaves nothing to choose.
    FillSubmenu(this, PopupMenu()->findChild<QMenu*>("SubmenuSoundTrack"), AudioTrackItems(),
                TracksInfo.Audio.size() > 1, &W::SubmenuSoundTrackClick);
    // Enabled when at least one track exists; the entry that turns subtitles off does not count.
    FillSubmenu(this, PopupMenu()->findChild<QMenu*>("SubmenuSubTitleTrack"), SubtitleItems(),
                !TracksInfo.Subtitles.empty(), &W::SubmenuSubTitleTrackClick);
    // Likewise, no chapters means a disabled submenu.
    FillSubmenu(this, PopupMenu()->findChild<QMenu*>("SubmenuControlChapter"), ChapterItems(),
                !TracksInfo.Chapters.empty(), &W::SubmenuControlChapterClick);
}

// "열기&" and the file commands.

void TfrmPlayerWindow::SubmenuOpenFileClick()
{
    if (TfrmMain* m = Main())
        m->PlayerControl->FocusButtonOpenClick();
}

void TfrmPlayerWindow::SubmenuOpenURLClick()
{
    // The dialog is freed when the handler returns, accepted or not; nothing changes unless it was
    // accepted.
    auto dialog = std::make_unique<TfrmSelectURL>(Main());
    if (dialog->exec() != QDialog::Accepted)
        return;
    // The source kind is set before the address is handed over and playback starts.
    SourceKind = skAddress;
    ShellSetAddress(CleanAddress(dialog->JvEditURL->text().toStdString()));
    if (TfrmMain* m = Main())
        m->PlayerControl->FocusButtonPlayClick();
}

void TfrmPlayerWindow::SubmenuOpenFileSubTitleClick()
{
    auto dialog = std::make_unique<TfrmSelectSubTitle>(Main());
    dialog->exec();
}

void TfrmPlayerWindow::DvdDriveClick(QObject* sender)
{
    // Only a menu item can name a drive; any other sender, or no main window, ends here.
    auto* item = qobject_cast<QAction*>(sender);
    TfrmMain* m = Main();
    if (!item || !m)
        return;
    const std::string drive = item->text().toStdString();
    // The steps run in order: the list is cleared and the old player closed, then after a 50 ms
    // settle the drive opens; the play button, title and caption change only after the second
    // settle.
    ShellClearList();
    ShowVideoPanel();
    m->PlayerTrackbar->ResetProgress();
    ClosePlayer();
    Settle(50ms);
    OpenDvd(DvdSource(drive));
    Settle();
    m->PlayerControl->SetPlayButton(psPlaying);
    m->PlayerTitle->LabelTitle->setText("DVD");
    ShowCommandCaption("[ 재생 ]");
}

// "재생&".

void TfrmPlayerWindow::SubmenuControlPlayClick()
{
    TfrmMain* m = Main();
    if (!m)
        return;
    if (PlayerState == psPlaying)
        m->PlayerControl->FocusButtonPauseClick();
    // Nothing playing (a list loaded at start, or stopped): the current
    // entry starts. A file that is still opening is left to open.
    else if (PlayerState != psOpening)
        m->PlayerControl->FocusButtonPlayClick();
}

void TfrmPlayerWindow::MediaPlayClick()
{
    // The media keys act only on a change of state: Play while playing, or Pause while not
    // playing, does nothing.
    if (TfrmMain* m = Main(); m && PlayerState != psPlaying)
        m->PlayerControl->FocusButtonPlayClick();
}

void TfrmPlayerWindow::MediaPauseClick()
{
    if (TfrmMain* m = Main(); m && PlayerState == psPlaying)
        m->PlayerControl->FocusButtonPauseClick();
}

void TfrmPlayerWindow::MediaPlayPauseClick()
{
    // Unlike the Space handler, this one also starts playback while a file is opening.
    if (PlayerState == psPlaying)
        MediaPauseClick();
    else
        MediaPlayClick();
}

void TfrmPlayerWindow::SubmenuControlStopClick()
{
    if (TfrmMain* m = Main())
        m->PlayerControl->FocusButtonStopClick();
}

void TfrmPlayerWindow::SubmenuControlSpeedNormalClick() { SpeedNormal(); }
void TfrmPlayerWindow::SubmenuControlSpeedSlowClick() { SpeedSlower(); }
void TfrmPlayerWindow::SubmenuControlSpeedFastClick() { SpeedFaster(); }
// The Before and After handlers seek by the seconds in their names, Before backwards.
void TfrmPlayerWindow::SubmenuControlBefore10Click() { SeekRelative(-10); }
void TfrmPlayerWindow::SubmenuControlAfter10Click() { SeekRelative(10); }
void TfrmPlayerWindow::SubmenuControlBefore60Click() { SeekRelative(-60); }
void TfrmPlayerWindow::SubmenuControlAfter60Click() { SeekRelative(60); }
void TfrmPlayerWindow::SubmenuControlBefore300Click() { SeekRelative(-300); }
void TfrmPlayerWindow::SubmenuControlAfter300Click() { SeekRelative(300); }
void TfrmPlayerWindow::SubmenuControlHomeClick() { SeekToStart(); }

namespace {
// The tag of a menu item, or `otherwise` when the sender is not one.
int TagOf(QObject* sender, int otherwise)
{
    auto* item = qobject_cast<QAction*>(sender);
    return item ? item->data().toInt() : otherwise;
}
} // namespace

void TfrmPlayerWindow::SubmenuControlChapterClick(QObject* sender) { ChooseChapter(TagOf(sender, -1)); }

void TfrmPlayerWindow::SubmenuControlPrevClick()
{
    if (TfrmMain* m = Main())
        m->PlayerControl->FocusButtonPrevClick();
}

void TfrmPlayerWindow::SubmenuControlNextClick()
{
    if (TfrmMain* m = Main())
        m->PlayerControl->FocusButtonNextClick();
}

// "자막&".

void TfrmPlayerWindow::SubmenuSubTitleShowClick() { SubtitleVisibilityToggle(); }
// -2, not -1, stands for a sender that is not a menu item, since -1 is the tag of the entry that
// turns subtitles off.
void TfrmPlayerWindow::SubmenuSubTitleTrackClick(QObject* sender) { ChooseSubtitle(TagOf(sender, -2)); }
void TfrmPlayerWindow::SubmenuSubTitleFontSizeDownClick() { SubtitleSizeStep(-1); }
void TfrmPlayerWindow::SubmenuSubTitleFontSizeUpClick() { SubtitleSizeStep(1); }
// Subtitle delay moves in half-second steps, audio delay below in tenths.
void TfrmPlayerWindow::SubmenuSubTitleDelaySlowClick() { SubtitleDelayStep(-0.5); }
void TfrmPlayerWindow::SubmenuSubTitleDelayFastClick() { SubtitleDelayStep(0.5); }
void TfrmPlayerWindow::SubmenuSubTitleDelayHomeClick() { SubtitleDelayReset(); }

// "영상&". The step is 2 on the player's -100..100 scale.

void TfrmPlayerWindow::SubmenuColorHomeClick() { ColourDefaults(); }
void TfrmPlayerWindow::SubmenuColorBrightnessDownClick() { ColourStep(TPictureValue::Brightness, -2); }
void TfrmPlayerWindow::SubmenuColorBrightnessUpClick() { ColourStep(TPictureValue::Brightness, 2); }
void TfrmPlayerWindow::SubmenuColorContrastDownClick() { ColourStep(TPictureValue::Contrast, -2); }
void TfrmPlayerWindow::SubmenuColorContrastUpClick() { ColourStep(TPictureValue::Contrast, 2); }
void TfrmPlayerWindow::SubmenuColorSaturationDownClick() { ColourStep(TPictureValue::Saturation, -2); }
void TfrmPlayerWindow::SubmenuColorSaturationUpClick() { ColourStep(TPictureValue::Saturation, 2); }
void TfrmPlayerWindow::SubmenuColorHueDownClick() { ColourStep(TPictureValue::Hue, -2); }
void TfrmPlayerWindow::SubmenuColorHueUpClick() { ColourStep(TPictureValue::Hue, 2); }

void TfrmPlayerWindow::SubmenuColorConfigCaptureClick()
{
    ShowConfigCapture(Main());
}

void TfrmPlayerWindow::SubmenuColorCaptureFolderClick()
{
    // An installed OpenFolder hook is used in place of the desktop opener.
    if (OpenFolder) {
        OpenFolder(PlayerInfo.CAPTURE_PATH);
        return;
    }
    // The path is one argument of the program itself; no shell sees it.
    QProcess::startDetached("xdg-open", {QString::fromStdString(PlayerInfo.CAPTURE_PATH)});
}

void TfrmPlayerWindow::SubmenuColorCaptureFileClick() { CaptureScreen(); }

// "소리&".

namespace {
void StepVolume(TfrmPlayerWindow& w, int step)
{
    // The stepped value is stored in the settings before the volume strip and the caption show it;
    // each click moves it by 5.
    const int volume = SteppedVolume(PlayerInfo.VOLUME, step);
    PlayerInfo.VOLUME = volume;
    if (TfrmMain* m = Main())
        m->PlayerVolume->SetVolume(volume);
    w.ShowCommandCaption(VolumeMessage(volume));
}
} // namespace

void TfrmPlayerWindow::SubmenuSoundDownClick() { StepVolume(*this, -5); }
void TfrmPlayerWindow::SubmenuSoundUpClick() { StepVolume(*this, 5); }

void TfrmPlayerWindow::SubmenuSoundMuteClick()
{
    TfrmMain* m = Main();
    // Nothing happens without the main window, whose volume strip holds both buttons.
    if (!m)
        return;
    // isHidden, not isVisible: in full screen the whole strip is hidden.
    if (m->PlayerVolume->FocusButtonVolume->isHidden())
        m->PlayerVolume->FocusButtonMuteClick();
    else
        m->PlayerVolume->FocusButtonVolumeClick();
}

void TfrmPlayerWindow::SubmenuSoundTrackClick(QObject* sender) { ChooseAudioTrack(TagOf(sender, -1)); }
void TfrmPlayerWindow::SubmenuAudioDelayFastClick() { AudioDelayStep(0.1); }
void TfrmPlayerWindow::SubmenuAudioDelaySlowClick() { AudioDelayStep(-0.1); }
void TfrmPlayerWindow::SubmenuAudioDelayHomeClick() { AudioDelayReset(); }

// "화면비율&".

void TfrmPlayerWindow::SubmenuAspectClick(QObject* sender)
{
    // A menu item sets ASPECT from its tag (0 default, 1 full, 2 no, by the rows above); any
    // widget steps to the next mode; any other sender changes nothing and skips the re-layout.
    if (auto* item = qobject_cast<QAction*>(sender))
        PlayerInfo.ASPECT = item->data().toInt();
    else if (qobject_cast<QWidget*>(sender))
        NextAspectMode();
    else
        return;
    // The choice is applied before the picture is placed again, so placement uses the new shape.
    ApplyAspectChoice();
    PlacePicture();
}

void TfrmPlayerWindow::SubmenuAspectIndexClick(QObject* sender)
{
    auto* item = qobject_cast<QAction*>(sender);
    if (!item)
        return;
    // Tags 0 to 4 are the automatic ratio, 4:3, 16:9, 1.85:1 and 2.35:1, as the rows give them.
    PlayerInfo.ASPECTINDEX = item->data().toInt();
    ApplyAspectChoice();
    PlacePicture();
}

// "크기조절&", "기타설정&" and the rest.

void TfrmPlayerWindow::SizePreset(int mode, const char* percent)
{
    // Full screen is left first through its own toggle, so the resize acts on the normal window.
    if (FullScreen)
        SubmenuSizeFullScreenClick();
    ResizeToVideo(mode);
    ShowCommandCaption(FormatCommandMessage("[ 크기 %S %% ]", percent));
}

// Modes 0, 1 and 2 pair with the texts 50, 100 and 200 shown in the caption.
void TfrmPlayerWindow::SubmenuSizeHalfClick() { SizePreset(0, "50"); }
void TfrmPlayerWindow::SubmenuSizeOriginalClick() { SizePreset(1, "100"); }
void TfrmPlayerWindow::SubmenuSizeDoubleClick() { SizePreset(2, "200"); }

void TfrmPlayerWindow::SubmenuSizeLargeClick()
{
    TfrmMain* m = Main();
    if (!m)
        return;
    if (FullScreen)
        SubmenuSizeFullScreenClick();
    // The title bar's maximise button does the fitting and the restoring; the menu caption follows
    // DesktopFitted.
    m->PlayerTitle->FocusButtonMaximizeClick();
}

void TfrmPlayerWindow::SubmenuETCAlwaysTopClick() { AlwaysTopToggle(); }
void TfrmPlayerWindow::SubmenuETCPlayingTopClick() { PlayingTopToggle(); }

void TfrmPlayerWindow::PopupConfigClick()
{
    // Made when first asked for: its six pages are not needed to start.
    CreateConfigDialog(window());
    ShowConfigDialog();
}

void TfrmPlayerWindow::PopupPlayListClick()
{
    TfrmMain* m = Main();
    if (!m)
        return;
    // After the playlist button's handler the main window is brought to the front and given the
    // focus.
    m->PlayerControl->FocusButtonPlayListClick();
    m->raise();
    m->activateWindow();
}

void TfrmPlayerWindow::PopupPlayInfoClick()
{
    ShowPlayInfoWindow(Main());
}

void TfrmPlayerWindow::PopupUpdateClick()
{
    CheckForUpdateFromMenu(Main());
}

void TfrmPlayerWindow::PopupInfomationClick()
{
    ShowPlayerInfoWindow(Main());
}

void TfrmPlayerWindow::PopupCloseClick()
{
    // Closing goes through the title bar's close button, the same path as a click on it.
    if (TfrmMain* m = Main())
        m->PlayerTitle->FocusButtonCloseClick();
}
