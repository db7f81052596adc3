#pragma once
#include <QDialog>

#include <array>

class QFrame;
class QPushButton;
class TConfigPage;
class TfrmConfigGeneral;
class TfrmConfigPlay;
class TfrmConfigSub;
class TfrmConfigVideo;
class TfrmConfigAudio;
class TfrmConfigETC;

// The settings dialog: six page buttons, the work area showing one page, and
// "적용" / "닫기". Created hidden once and kept for the program's run; every
// showing starts on the general page with every page refilled.
class TfrmConfig : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConfig(QWidget* parent = nullptr);

    QPushButton* JvXPButtonGeneral;
    QPushButton* JvXPButtonPlay;
    QPushButton* JvXPButtonSub;
    QPushButton* JvXPButtonVideo;
    QPushButton* JvXPButtonAudio;
    QPushButton* JvXPButtonETC;
    QFrame* PanelWorkArea;
    QPushButton* JvXPButtonApply;
    QPushButton* JvXPButtonClose;

    TfrmConfigGeneral* frmConfigGeneral;
    TfrmConfigPlay* frmConfigPlay;
    TfrmConfigSub* frmConfigSub;
    TfrmConfigVideo* frmConfigVideo;
    TfrmConfigAudio* frmConfigAudio;
    TfrmConfigETC* frmConfigETC;

    // The page shown now; null until the first showing.
    TConfigPage* ShownPage() const { return shownPage_; }

    // Shared by the six page buttons; the sender's tag picks the page.
    void JvXPButtonFormActive(QPushButton* sender);
    // Stores every page, applies what acts at once, saves, then hides; a
    // settings file that cannot be written leaves the dialog open.
    void JvXPButtonApplyClick();
    void JvXPButtonCloseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    std::array<TConfigPage*, 6> pages_{};   // by tag - 1
    TConfigPage* shownPage_ = nullptr;
};

// Called once by the main window during its start-up: creates the dialog
// hidden, owned by the main window.
TfrmConfig* CreateConfigDialog(QWidget* mainWindow);
// "환경설정&" and F5: stays on top, shown without blocking, brought to the front.
void ShowConfigDialog();
// The dialog, or null before CreateConfigDialog.
TfrmConfig* ConfigDialog();
