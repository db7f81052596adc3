#pragma once
#include <QWidget>
#include <functional>

class QLabel;
class TSkinImage;
class TFocusButton;

// The title bar: logo button, file title, full-screen, minimise, desktop-fit
// and close buttons over three picture strips.
class TfrmPlayerTitle : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPlayerTitle(QWidget* parent = nullptr);
    ~TfrmPlayerTitle() override;

    TSkinImage* ImageLeft;
    TSkinImage* ImageCenter;
    TSkinImage* ImageRight;
    QLabel* LabelTitle;
    TFocusButton* FocusButtonLogo;
    TFocusButton* FocusButtonFull;
    TFocusButton* FocusButtonMinimize;
    TFocusButton* FocusButtonMaximize;
    TFocusButton* FocusButtonMaximize2;
    TFocusButton* FocusButtonClose;

    // Set by the shell: the player window's full-screen switch and its
    // context menu at a screen point.
    std::function<void()> FullScreenSwitch;
    std::function<void(QPoint)> PopupContextMenu;
    // Width of the player window's left border picture (menu placement).
    std::function<int()> PlayerWindowLeftBorder;

    void FocusButtonLogoClick();
    void FocusButtonFullClick();
    void FocusButtonMinimizeClick();
    void FocusButtonMaximizeClick();
    void TitleDblClick();
    void FocusButtonCloseClick();

    // Shows the desktop-fit button that matches DesktopFitted (used by the
    // full-screen switch).
    void ShowMaximizeButtons();

    // The main window's bounds saved before fitting to the desktop.
    int SavedLeft = 0, SavedTop = 0, SavedHeight = 0, SavedWidth = 0;

protected:
    void resizeEvent(QResizeEvent*) override;
};
