/*
 * Builds the settings dialog: six page buttons down the left, a sunken work area holding the six
 * pages, and apply and close buttons along the bottom. CreateConfigDialog makes the one dialog and
 * keeps it in a guarded pointer, which ConfigDialog and ShowConfigDialog read. Every time the
 * dialog becomes visible, showEvent selects the general page and refills all pages from
 * PlayerInfo. The apply button reads every page into a copy of PlayerInfo and passes it to
 * ApplyConfig with a SwitchImages hook. The dialog is hidden unless writing the settings file
 * throws.
 */
#include "Config.h"

#include "ConfigApply.h"
#include "ConfigAudio.h"
#include "ConfigETC.h"
#include "ConfigGeneral.h"
#include "ConfigPlay.h"
#include "ConfigSub.h"
#include "ConfigVideo.h"
#include "ConfigWidgets.h"
#include "EngineUi.h"
#include "IniFile.h"
#include "Skins.h"

#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {

// A QPointer turns null when its dialog is deleted, for example together with the main window that
// owns it, so later calls see null instead of a dangling pointer.
QPointer<TfrmConfig> frmConfig;

// The playlist's switch buttons follow the stored repeat and random values.
class SwitchImages : public ConfigApplyUi {
public:
    // ApplyConfig calls this right after it stores the play options, so the images are loaded
    // after the new repeat and random values are in PlayerInfo.
    void RedrawSwitchImages() override
    {
        LoadRandomSwitchImage();
        LoadLoopSwitchImage();
    }
};

// Index plus one becomes the button's tag, and the tag picks pages_[tag - 1]; for example "자막" at
// index 2 gets tag 3 and shows the subtitle page.
struct PageButton {
    const char* Caption;
    int Top;
};
constexpr PageButton PageButtons[6] = {{"일반", 5}, {"재생", 57}, {"자막", 109},
                                       {"영상", 161}, {"소리", 213}, {"기타", 266}};

} // namespace

TfrmConfig::TfrmConfig(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setWindowTitle(QString::fromUtf8("환경설정"));
    setFont(ConfigFont());
    setFixedSize(546, 341);
    setModal(false);

    // Addresses of the six button members in page order, so the loop can store each new button in
    // its named member.
    QPushButton** buttons[6] = {&JvXPButtonGeneral, &JvXPButtonPlay, &JvXPButtonSub,
                                &JvXPButtonVideo, &JvXPButtonAudio, &JvXPButtonETC};
    for (int i = 0; i < 6; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(PageButtons[i].Caption), this);
        button->setGeometry(8, PageButtons[i].Top, 75, 41);
        button->setFont(ConfigFont(13));
        button->setProperty("tag", i + 1);
        // With autoDefault off, none of these buttons becomes the dialog's default button when it
        // takes focus.
        button->setAutoDefault(false);
        // The lambda captures its own button, which becomes the sender that JvXPButtonFormActive
        // reads the tag from.
        connect(button, &QPushButton::clicked, this, [this, button] { JvXPButtonFormActive(button); });
        *buttons[i] = button;
    }

    PanelWorkArea = new QFrame(this);
    PanelWorkArea->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelWorkArea->setLineWidth(1);
    PanelWorkArea->setGeometry(89, 5, 452, 302);

    JvXPButtonApply = new QPushButton(QString::fromUtf8("적용"), this);
    JvXPButtonApply->setGeometry(387, 314, 75, 23);
    JvXPButtonApply->setAutoDefault(false);
    JvXPButtonClose = new QPushButton(QString::fromUtf8("닫기"), this);
    JvXPButtonClose->setGeometry(466, 314, 75, 23);
    JvXPButtonClose->setAutoDefault(false);
    connect(JvXPButtonApply, &QPushButton::clicked, this, [this] { JvXPButtonApplyClick(); });
    connect(JvXPButtonClose, &QPushButton::clicked, this, [this] { JvXPButtonCloseClick(); });

    // FormCreate: the six pages in tag order inside the work area, none shown.
    pages_ = {frmConfigGeneral = new TfrmConfigGeneral(PanelWorkArea),
              frmConfigPlay = new TfrmConfigPlay(PanelWorkArea),
              frmConfigSub = new TfrmConfigSub(PanelWorkArea),
              frmConfigVideo = new TfrmConfigVideo(PanelWorkArea),
              frmConfigAudio = new TfrmConfigAudio(PanelWorkArea),
              frmConfigETC = new TfrmConfigETC(PanelWorkArea)};
    // Each page sits just inside the work area's one-pixel sunken frame.
    for (TConfigPage* page : pages_)
        page->move(1, 1);
    shownPage_ = nullptr;
}

// Returns early for a tag outside 1..6 and for the page already shown; otherwise it hides the
// current page and shows the chosen one. For example, clicking "영상" (tag 4) while the general page
// is up hides pages_[0] and shows pages_[3]. The Tag is written here, so the duplicate check
// compares against the tag recorded when that page was shown.
void TfrmConfig::JvXPButtonFormActive(QPushButton* sender)
{
    const int tag = sender->property("tag").toInt();
    if (tag < 1 || tag > 6)
        return;
    if (shownPage_ && shownPage_->Tag == tag)
        return;
    if (shownPage_)
        shownPage_->hide();
    TConfigPage* page = pages_[tag - 1];
    page->Tag = tag;
    shownPage_ = page;
    page->show();   // the page fills itself as it becomes visible
}

// Runs after Qt's own handling each time the dialog goes from hidden to visible.
void TfrmConfig::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// The general page is chosen first, then every page is built if needed and refilled, so edits left
// by "닫기" give way to the stored values on the next showing.
void TfrmConfig::FormShow()
{
    JvXPButtonFormActive(JvXPButtonGeneral);
    for (TConfigPage* page : pages_) {
        page->EnsureBuilt();
        page->Fill();
    }
}

void TfrmConfig::JvXPButtonApplyClick()
{
    // The record starts as a copy of PlayerInfo, so fields that no page reads keep their stored
    // values, and each page overwrites only its own fields. EnsureBuilt comes first so a page that
    // was never opened still has controls to read.
    TConfigValues values;
    values.Settings = PlayerInfo;
    for (TConfigPage* page : pages_) {
        page->EnsureBuilt();
        page->Read(values.Settings);
    }
    // The association page's Read is empty, so its ticks travel separately as rows.
    values.Associations = frmConfigETC->Rows();

    SwitchImages switches;
    try {
        ApplyConfig(values, switches);
    } catch (const IniWriteError& error) {
        // Every apply step before the save has already taken effect. The dialog stays open so the
        // user can try again.
        Ui().MessageBox(error.what());
        return;
    }
    hide();
}

void TfrmConfig::JvXPButtonCloseClick()
{
    // Nothing is read back from the pages. The next showing refills them from PlayerInfo.
    hide();
}

TfrmConfig* CreateConfigDialog(QWidget* mainWindow)
{
    // Later calls return the first dialog and ignore their argument. The main window is the
    // parent, so the dialog is deleted with it.
    if (!frmConfig) {
        frmConfig = new TfrmConfig(mainWindow);
        frmConfig->hide();
    }
    return frmConfig;
}

TfrmConfig* ConfigDialog()
{
    return frmConfig;
}

void ShowConfigDialog()
{
    TfrmConfig* dialog = frmConfig;
    // Before CreateConfigDialog this does nothing.
    if (!dialog)
        return;
    if (!dialog->isVisible()) {
        // Qt's setWindowFlag hides a window that is already visible, so the flag and the centring
        // happen only while the dialog is hidden. A visible dialog keeps the place the user moved
        // it to.
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        // Centred on the main window, or on the screen without one.
        const QWidget* owner = dialog->parentWidget();
        // For example, an owner frame at (100,100) sized 800x600 has the centre (499,399), so the
        // 546x341 dialog moves to (226,229).
        const QRect around = owner ? owner->frameGeometry()
                                   : (dialog->screen() ? dialog->screen()->availableGeometry() : QRect());
        // With neither an owner nor a screen the rectangle is empty, and the window system chooses
        // the position.
        if (around.isValid())
            dialog->move(around.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    }
    dialog->show();
    // show does not block. raise and activateWindow bring a dialog that is already open to the
    // front.
    dialog->raise();
    dialog->activateWindow();
}
