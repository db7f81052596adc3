#pragma once
#include <QDialog>

#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// The screen-capture settings: capture folder and picture format. It fills
// itself from PlayerInfo when created; "닫기" stores both values back, the
// title-bar close box stores nothing.
class TfrmConfigCapture : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConfigCapture(QWidget* parent = nullptr);

    QLineEdit* JvDirectoryEditCapturePath = nullptr;
    QToolButton* JvDirectoryEditCapturePathButton = nullptr;
    QComboBox* JvComboBoxCaptureFormat = nullptr;
    QPushButton* JvXPButtonOpenFolder = nullptr;
    QPushButton* JvXPButtonClose = nullptr;

    // Opens a folder in the desktop's file manager; tests replace it.
    std::function<bool(const std::string&)> OpenFolder;

public slots:
    void JvDirectoryEditCapturePathButtonClick();
    void JvXPButtonOpenFolderClick();
    void JvXPButtonCloseClick();
};

// Creates the dialog centred on the parent, runs it modally and destroys it.
void ShowConfigCapture(QWidget* parent);
