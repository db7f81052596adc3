#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The address dialog: one line for a network address, OK and Cancel.
class TfrmSelectURL : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectURL(QWidget* parent = nullptr);

    QLabel* Label = nullptr;
    QLineEdit* JvEditURL = nullptr;
    QPushButton* JvXPButtonOK = nullptr;
    QPushButton* JvXPButtonCancel = nullptr;

    void JvXPButtonOKClick();
    void JvXPButtonCancelClick();
};

// Centres a dialog on the main window (or on its parent when that is unset).
void CentreOnMainWindow(QWidget* dialog);
