#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class TFocusButton;
class TSkinImage;

// The update notice: the announced version, its change notes and the choice
// to update.
class TfrmUpdate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUpdate(QWidget* mainWindow);

    // True once the user pressed the update button.
    bool UpdateChosen() const { return updateChosen_; }

    TSkinImage* Image;
    QLabel* LabelTitle;
    QPlainTextEdit* MemoUpdateInfo;
    TFocusButton* FocusButtonUpdate;
    TFocusButton* FocusButtonCancel;
    TFocusButton* FocusButtonClose;

    void FocusButtonUpdateClick();
    void FocusButtonCancelClick();
    void FocusButtonCloseClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool updateChosen_ = false;
};
