/*
 * A modal dialog for the capture folder and the picture format. The constructor builds the
 * controls and fills them from PlayerInfo. Only the "닫기" handler writes both values back before
 * accepting. The folder button goes through the replaceable OpenFolder function. ShowConfigCapture
 * creates the dialog on its stack, centres it and runs exec, so the dialog is gone when that
 * returns.
 */
#include "ConfigCapture.h"

#include "Records.h"
#include "TextUtil.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>

namespace {

// In the order of "CAPTURE"/"FORMAT".
const char* const CaptureFormatNames[] = {"PNG", "JPG", "TGA", "BMP"};

bool openInFileManager(const std::string& folder)
{
    // Returns QDesktopServices' result; the button handler ignores it.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
}

} // namespace

TfrmConfigCapture::TfrmConfigCapture(QWidget* parent)
    : QDialog(parent), OpenFolder(openInFileManager)
{
    setWindowTitle(QStringLiteral("화면 캡쳐 설정"));
    setFixedSize(534, 188);

    auto* description = new QLabel(QStringLiteral("현재 화면을 비트맵으로 저장합니다."), this);
    description->setGeometry(11, 12, 512, 16);

    // The folder box: an edit with a browse button, 512 wide together.
    JvDirectoryEditCapturePath = new QLineEdit(this);
    JvDirectoryEditCapturePath->setObjectName("JvDirectoryEditCapturePath");
    JvDirectoryEditCapturePath->setGeometry(11, 38, 486, 24);
    JvDirectoryEditCapturePathButton = new QToolButton(this);
    JvDirectoryEditCapturePathButton->setText(QStringLiteral("..."));
    // The 486-wide edit at x = 11 and the 26-wide button at x = 497 together span 11..523, the
    // same 512 width as the label above.
    JvDirectoryEditCapturePathButton->setGeometry(497, 38, 26, 24);

    auto* formatLabel = new QLabel(QStringLiteral("화면 저장 포맷 : "), this);
    formatLabel->setGeometry(11, 80, 110, 22);
    JvComboBoxCaptureFormat = new QComboBox(this);
    JvComboBoxCaptureFormat->setObjectName("JvComboBoxCaptureFormat");
    // A format's position in this list is the stored CAPTURE_FORMAT, so 1 selects "JPG".
    for (const char* name : CaptureFormatNames)
        JvComboBoxCaptureFormat->addItem(QString::fromLatin1(name));
    JvComboBoxCaptureFormat->setGeometry(121, 80, 100, 22);

    JvXPButtonOpenFolder = new QPushButton(QStringLiteral("화면 저장 폴더 열기"), this);
    JvXPButtonOpenFolder->setGeometry(11, 140, 160, 30);
    JvXPButtonClose = new QPushButton(QStringLiteral("닫기"), this);
    JvXPButtonClose->setObjectName("JvXPButtonClose");
    JvXPButtonClose->setGeometry(433, 140, 90, 30);

    JvDirectoryEditCapturePath->setText(QString::fromStdString(PlayerInfo.CAPTURE_PATH));
    // A stored format outside the list leaves no entry chosen.
    JvComboBoxCaptureFormat->setCurrentIndex(PlayerInfo.CAPTURE_FORMAT);

    connect(JvDirectoryEditCapturePathButton, &QToolButton::clicked, this,
            &TfrmConfigCapture::JvDirectoryEditCapturePathButtonClick);
    connect(JvXPButtonOpenFolder, &QPushButton::clicked, this, &TfrmConfigCapture::JvXPButtonOpenFolderClick);
    connect(JvXPButtonClose, &QPushButton::clicked, this, &TfrmConfigCapture::JvXPButtonCloseClick);
}

void TfrmConfigCapture::JvDirectoryEditCapturePathButtonClick()
{
    QString chosen = QFileDialog::getExistingDirectory(this, QString(), JvDirectoryEditCapturePath->text());
    // A cancelled chooser returns an empty string, which leaves the typed folder in place.
    if (!chosen.isEmpty())
        JvDirectoryEditCapturePath->setText(chosen);
}

void TfrmConfigCapture::JvXPButtonOpenFolderClick()
{
    // An emptied OpenFolder makes the button do nothing. The text in the box is opened, even if it
    // has not been stored yet.
    if (OpenFolder)
        OpenFolder(JvDirectoryEditCapturePath->text().toStdString());
}

void TfrmConfigCapture::JvXPButtonCloseClick()
{
    // The box's text is stored without checking that the folder exists.
    PlayerInfo.CAPTURE_PATH = withTrailingSlash(JvDirectoryEditCapturePath->text().toStdString());
    // With no entry chosen the stored format stays as it was.
    if (JvComboBoxCaptureFormat->currentIndex() >= 0)
        PlayerInfo.CAPTURE_FORMAT = JvComboBoxCaptureFormat->currentIndex();
    accept();
}

void ShowConfigCapture(QWidget* parent)
{
    // On the stack, so the dialog is destroyed when this function returns.
    TfrmConfigCapture dialog(parent);
    if (parent) {
        QWidget* window = parent->window();
        // Example: a window centre of (500,400) and a dialog rect centre of (266,93) put the
        // dialog at (234,307).
        dialog.move(window->frameGeometry().center() - dialog.rect().center());
    }
    dialog.exec();
}
