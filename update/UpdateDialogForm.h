#pragma once
#include <QDialog>

class TFocusButton;
class TSkinImage;

// "No update": the message is part of the skin's picture.
class TfrmUpdateDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUpdateDialog(QWidget* mainWindow);

    TSkinImage* Image;
    TFocusButton* FocusButtonOK;

    void FocusButtonOKClick();
};
