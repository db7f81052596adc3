/*
 * Builds the title bar from three picture strips, a centred plain-text title and a row of window
 * buttons, and keeps the right-hand buttons and the label anchored to the right edge on resize.
 * Clicks become window actions: a context menu and full-screen switch supplied by the shell
 * through callbacks, a minimise that may pause first, close, and a toggle between filling the
 * screen's work area and restoring bounds saved beforehand. DesktopFitted and the Saved fields
 * carry that toggle's state from one call to the next.
 */
#include "PlayerTitle.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "Engine.h"
#include "EngineUi.h"
#include "FocusButton.h"
#include "PlayOrder.h"
#include "Records.h"
#include "SkinImage.h"
#include "Skins.h"
#include "WidgetUtil.h"

namespace {
// Width the child geometries are laid out against; resizeEvent measures the right-anchored
// positions from it.
constexpr int DesignWidth = 332;
}

TfrmPlayerTitle::TfrmPlayerTitle(QWidget* parent) : QWidget(parent)
{
    resize(DesignWidth, 26);
    ImageLeft = MakeImage(this, {0, 0, 122, 26}, false);
    ImageCenter = MakeImage(this, {122, 0, 128, 26}, true);
    ImageRight = MakeImage(this, {250, 0, 82, 26}, false);
    ImageLeft->SetEdgeStrip(&TitleLeftStrip);
    ImageCenter->SetEdgeStrip(&TitleCenterStrip);
    ImageRight->SetEdgeStrip(&TitleRightStrip);
    // A double click on any strip runs the desktop-fit toggle.
    for (TSkinImage* strip : {ImageLeft, ImageCenter, ImageRight})
        strip->OnDblClick = [this] { TitleDblClick(); };

    LabelTitle = new QLabel(QString::fromUtf8(IdleTitle), this);
    LabelTitle->setGeometry(122, 8, 128, 12);
    LabelTitle->setAlignment(Qt::AlignCenter);
    // The title is a file name: shown as written, never as markup.
    LabelTitle->setTextFormat(Qt::PlainText);
    LabelTitle->setFont(ChromeFont({"굴림", "Gulim", "NanumGothic"}, 12, false));
    SetTextColour(LabelTitle, TitleTextColour);
    // The strip below takes the clicks: a drag moves the window, a double click fits it.
    LabelTitle->setAttribute(Qt::WA_TransparentForMouseEvents);

    FocusButtonLogo = MakeButton(this, {10, 6, 107, 18});
    FocusButtonFull = MakeButton(this, {257, 5, 16, 16});
    FocusButtonMinimize = MakeButton(this, {274, 5, 16, 16});
    FocusButtonMaximize = MakeButton(this, {291, 5, 16, 16});
    // Maximize and Maximize2 share one spot and only one is meant to be visible; Maximize starts
    // hidden.
    FocusButtonMaximize2 = MakeButton(this, {291, 5, 16, 16});
    FocusButtonClose = MakeButton(this, {308, 5, 16, 16});
    FocusButtonMaximize->hide();

    // A right click on the logo opens the same menu as a left click.
    FocusButtonLogo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FocusButtonLogo, &QWidget::customContextMenuRequested, this, [this] { FocusButtonLogoClick(); });
    connect(FocusButtonLogo, &QAbstractButton::clicked, this, [this] { FocusButtonLogoClick(); });
    connect(FocusButtonFull, &QAbstractButton::clicked, this, [this] { FocusButtonFullClick(); });
    connect(FocusButtonMinimize, &QAbstractButton::clicked, this, [this] { FocusButtonMinimizeClick(); });
    connect(FocusButtonMaximize, &QAbstractButton::clicked, this, [this] { FocusButtonMaximizeClick(); });
    connect(FocusButtonMaximize2, &QAbstractButton::clicked, this, [this] { FocusButtonMaximizeClick(); });
    connect(FocusButtonClose, &QAbstractButton::clicked, this, [this] { FocusButtonCloseClick(); });

    DesktopFitted = false;
    SkinTargets.Title = this;
}

TfrmPlayerTitle::~TfrmPlayerTitle()
{
    // Clears the registration only while it still points here, so a title bar registered later is
    // left alone.
    if (SkinTargets.Title == this)
        SkinTargets.Title = nullptr;
}

void TfrmPlayerTitle::resizeEvent(QResizeEvent*)
{
    const int w = width(), h = height();
    ImageLeft->setGeometry(0, 0, ImageLeft->width(), h);
    ImageRight->setGeometry(w - ImageRight->width(), 0, ImageRight->width(), h);
    ImageCenter->setGeometry(ImageLeft->width(), 0, w - ImageLeft->width() - ImageRight->width(), h);
    // Anchored left and right: the label keeps its margins to both sides.
    LabelTitle->setGeometry(122, 8, w - DesignWidth + 128, 12);
    // Each button keeps its distance from the right edge: with designLeft 308, a 500-wide bar puts
    // it at 500 - (332 - 308) = 476.
    for (TFocusButton* b : {FocusButtonFull, FocusButtonMinimize, FocusButtonMaximize,
                            FocusButtonMaximize2, FocusButtonClose})
        b->move(w - (DesignWidth - b->property("designLeft").toInt()), b->y());
}

void TfrmPlayerTitle::FocusButtonLogoClick()
{
    // Without a menu callback the click does nothing; without a border callback the offset is 0.
    if (!PopupContextMenu)
        return;
    const QWidget* main = window();
    const int border = PlayerWindowLeftBorder ? PlayerWindowLeftBorder() : 0;
    // The menu opens just under the 26-pixel title, moved right by the border width.
    PopupContextMenu(QPoint(main->x() + border, main->y() + 26));
}

void TfrmPlayerTitle::FocusButtonFullClick()
{
    if (FullScreenSwitch)
        FullScreenSwitch();
}

void TfrmPlayerTitle::FocusButtonMinimizeClick()
{
    // The setting "GENERALMINIMIZEPAUSE" (on by default) decides the pause.
    if (PlayerState == psPlaying && PlayerInfo.GENERALMINIMIZEPAUSE)
        Ui().FocusButtonPauseClick();
    window()->showMinimized();
}

void TfrmPlayerTitle::FocusButtonMaximizeClick()
{
    // In full screen the button only leaves full screen; DesktopFitted and the saved bounds stay
    // as they were.
    if (FullScreen) {
        FocusButtonFullClick();
        return;
    }
    // Visibility is set from the flag before it flips, which matches what ShowMaximizeButtons
    // shows after the flip.
    FocusButtonMaximize->setVisible(!DesktopFitted);
    FocusButtonMaximize2->setVisible(DesktopFitted);
    QWidget* main = window();
    if (!DesktopFitted) {
        // These bounds are what the next call restores.
        const QRect g = main->geometry();
        SavedLeft = g.x();
        SavedTop = g.y();
        SavedHeight = g.height();
        SavedWidth = g.width();
        // Falls back to the primary screen when the window has no screen yet.
        QScreen* screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
        const QRect work = screen->availableGeometry();
        // The work area's own origin, so a panel at the top or left stays uncovered.
        main->setGeometry(work);
        Ui().ShowCommandCaption("[ 바탕화면에 맞추기 ]");
    } else {
        main->setGeometry(SavedLeft, SavedTop, SavedWidth, SavedHeight);
        Ui().ShowCommandCaption("[ 복원 ]");
    }
    DesktopFitted = !DesktopFitted;
}

void TfrmPlayerTitle::TitleDblClick()
{
    FocusButtonMaximizeClick();
}

void TfrmPlayerTitle::FocusButtonCloseClick()
{
    window()->close();
}

void TfrmPlayerTitle::ShowMaximizeButtons()
{
    // Gives the same pair the toggle leaves visible: Maximize while fitted, Maximize2 otherwise.
    FocusButtonMaximize->setVisible(DesktopFitted);
    FocusButtonMaximize2->setVisible(!DesktopFitted);
}
