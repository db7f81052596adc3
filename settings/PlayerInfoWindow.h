#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QWidget;
class TSkinImage;

// The maker's contact shown on the logo tab.
inline constexpr const char* ContactMailAddress = "support@tovanplayer.co.kr";

// Program information: logo and contact, description, change history and the
// shortcut list. The texts are read from TextPath + "Text/" at every opening.
class TfrmPlayerInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPlayerInfo(QWidget* parent = nullptr);

    QTabWidget* JvgPageProgramInfo = nullptr;
    QWidget* TabSheetLogo = nullptr;
    QWidget* TabSheetProgramInfo = nullptr;
    QWidget* TabSheetHistory = nullptr;
    QWidget* TabSheetShortcut = nullptr;
    TSkinImage* ImageLogo = nullptr;
    QLabel* LabelQuestion = nullptr;
    QLabel* LabelMail = nullptr;
    QLabel* LabelNotice1 = nullptr;
    QLabel* LabelNotice2 = nullptr;
    QPlainTextEdit* MemoProgramInfo = nullptr;
    QPlainTextEdit* MemoHistory = nullptr;
    QPlainTextEdit* MemoShortcut = nullptr;

    void FormCreate();
    void FormShow();
    void LabelMailClick();

protected:
    void showEvent(QShowEvent* event) override;
};

// Opens the window modally, centred on the parent's window, and frees it on closing.
void ShowPlayerInfoWindow(QWidget* parent);
