// The main window's keyboard and wheel map. Every key calls a command
// handler of the player window (or the title bar's close handler); what a
// command does is defined there only.
#include "MainWindow.h"
#include "PlayerTitle.h"
#include "PlayerWindow.h"
#include "Records.h"

#include <QAction>
#include <QKeyEvent>
#include <QWheelEvent>

namespace {
using Action = void (*)(TfrmMain&);

struct KeyRow {
    int Key;
    Action Act;
};

TfrmPlayerWindow& P(TfrmMain& m)
{
    return *m.PlayerWindow;
}

// A player-window handler as a table entry.
template <void (TfrmPlayerWindow::*Handler)()>
void Call(TfrmMain& m)
{
    (P(m).*Handler)();
}

// Ctrl+F7..F10: the aspect index of the matching menu item.
template <const char* Item>
void AspectIndex(TfrmMain& m)
{
    P(m).SubmenuAspectIndexClick(P(m).MenuItem(Item));
}

constexpr char Size4[] = "SubmenuAspectSize4";
constexpr char Size16[] = "SubmenuAspectSize16";
constexpr char Size185[] = "SubmenuAspectSize185";
constexpr char Size235[] = "SubmenuAspectSize235";
constexpr char SizeAuto[] = "SubmenuAspectSizeAuto";

using W = TfrmPlayerWindow;

const KeyRow AltMap[] = {
    {Qt::Key_PageUp, Call<&W::SubmenuSubTitleFontSizeUpClick>},
    {Qt::Key_PageDown, Call<&W::SubmenuSubTitleFontSizeDownClick>},
    {Qt::Key_H, Call<&W::SubmenuSubTitleShowClick>},
    {Qt::Key_F4, [](TfrmMain& m) { m.PlayerTitle->FocusButtonCloseClick(); }},
};

const KeyRow ShiftMap[] = {
    {Qt::Key_Left, Call<&W::SubmenuControlBefore300Click>},
    {Qt::Key_Right, Call<&W::SubmenuControlAfter300Click>},
    {Qt::Key_Slash, Call<&W::SubmenuAudioDelayHomeClick>},
    {Qt::Key_BracketLeft, Call<&W::SubmenuAudioDelayFastClick>},
    {Qt::Key_BracketRight, Call<&W::SubmenuAudioDelaySlowClick>},
};

const KeyRow CtrlMap[] = {
    {Qt::Key_Space, Call<&W::SubmenuControlStopClick>},
    {Qt::Key_Left, Call<&W::SubmenuControlBefore60Click>},
    {Qt::Key_Right, Call<&W::SubmenuControlAfter60Click>},
    {Qt::Key_A, Call<&W::SubmenuETCAlwaysTopClick>},
    {Qt::Key_E, Call<&W::SubmenuColorCaptureFileClick>},
    {Qt::Key_G, Call<&W::SubmenuColorConfigCaptureClick>},
    {Qt::Key_L, Call<&W::PopupPlayListClick>},
    {Qt::Key_O, Call<&W::SubmenuOpenFileClick>},
    {Qt::Key_T, Call<&W::SubmenuETCPlayingTopClick>},
    {Qt::Key_U, Call<&W::SubmenuOpenURLClick>},
    {Qt::Key_F7, AspectIndex<Size4>},
    {Qt::Key_F8, AspectIndex<Size16>},
    {Qt::Key_F9, AspectIndex<Size185>},
    {Qt::Key_F10, AspectIndex<Size235>},
};

const KeyRow PlainMap[] = {
    {Qt::Key_Backspace, Call<&W::SubmenuControlHomeClick>},
    {Qt::Key_Return, Call<&W::SubmenuSizeFullScreenClick>},
    {Qt::Key_Escape, [](TfrmMain& m) {
         if (FullScreen)
             P(m).SubmenuSizeFullScreenClick();
     }},
    {Qt::Key_Space, Call<&W::SubmenuControlPlayClick>},
    {Qt::Key_PageUp, Call<&W::SubmenuControlPrevClick>},
    {Qt::Key_PageDown, Call<&W::SubmenuControlNextClick>},
    {Qt::Key_Left, Call<&W::SubmenuControlBefore10Click>},
    {Qt::Key_Right, Call<&W::SubmenuControlAfter10Click>},
    {Qt::Key_Up, Call<&W::SubmenuSoundUpClick>},
    {Qt::Key_Down, Call<&W::SubmenuSoundDownClick>},
    {Qt::Key_1, Call<&W::SubmenuSizeHalfClick>},
    {Qt::Key_2, Call<&W::SubmenuSizeOriginalClick>},
    {Qt::Key_3, Call<&W::SubmenuSizeDoubleClick>},
    {Qt::Key_4, Call<&W::SubmenuSizeLargeClick>},
    {Qt::Key_C, Call<&W::SubmenuControlSpeedFastClick>},
    {Qt::Key_X, Call<&W::SubmenuControlSpeedSlowClick>},
    {Qt::Key_Z, Call<&W::SubmenuControlSpeedNormalClick>},
    {Qt::Key_Q, Call<&W::SubmenuColorHomeClick>},
    {Qt::Key_E, Call<&W::SubmenuColorBrightnessDownClick>},
    {Qt::Key_R, Call<&W::SubmenuColorBrightnessUpClick>},
    {Qt::Key_T, Call<&W::SubmenuColorContrastDownClick>},
    {Qt::Key_Y, Call<&W::SubmenuColorContrastUpClick>},
    {Qt::Key_U, Call<&W::SubmenuColorSaturationDownClick>},
    {Qt::Key_I, Call<&W::SubmenuColorSaturationUpClick>},
    {Qt::Key_O, Call<&W::SubmenuColorHueDownClick>},
    {Qt::Key_P, Call<&W::SubmenuColorHueUpClick>},
    {Qt::Key_M, Call<&W::SubmenuSoundMuteClick>},
    {Qt::Key_F2, Call<&W::SubmenuOpenFileClick>},
    {Qt::Key_F4, Call<&W::SubmenuControlStopClick>},
    {Qt::Key_Slash, Call<&W::SubmenuSubTitleDelayHomeClick>},
    {Qt::Key_BracketLeft, Call<&W::SubmenuSubTitleDelaySlowClick>},
    {Qt::Key_BracketRight, Call<&W::SubmenuSubTitleDelayFastClick>},
    // Media keys, when the window has the focus.
    {Qt::Key_MediaPlay, Call<&W::MediaPlayPauseClick>},
    {Qt::Key_MediaTogglePlayPause, Call<&W::MediaPlayPauseClick>},
    {Qt::Key_MediaPause, Call<&W::MediaPauseClick>},
    {Qt::Key_MediaStop, Call<&W::SubmenuControlStopClick>},
    {Qt::Key_MediaNext, Call<&W::SubmenuControlNextClick>},
    {Qt::Key_MediaPrevious, Call<&W::SubmenuControlPrevClick>},
    {Qt::Key_VolumeUp, Call<&W::SubmenuSoundUpClick>},
    {Qt::Key_VolumeDown, Call<&W::SubmenuSoundDownClick>},
    {Qt::Key_VolumeMute, Call<&W::SubmenuSoundMuteClick>},
};

// Keys that act on release only.
bool ActsOnRelease(int key)
{
    return key == Qt::Key_F1 || key == Qt::Key_F5 || key == Qt::Key_F6;
}

// Keys of the numeric pad that stand for a main key: its Enter, and with
// NumLock off its arrows and page keys. Its digits and signs are none of the
// map's keys.
int KeypadKey(int key)
{
    switch (key) {
    case Qt::Key_Enter:
        return Qt::Key_Return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return key;
    default:
        return 0;
    }
}

// The key itself, whatever Shift made of its character: Shift+[ arrives as
// "{" on most layouts.
int PhysicalKey(const QKeyEvent& event)
{
    if (event.modifiers() & Qt::KeypadModifier)
        return KeypadKey(event.key());
    switch (event.key()) {
    case Qt::Key_BraceLeft:
        return Qt::Key_BracketLeft;
    case Qt::Key_BraceRight:
        return Qt::Key_BracketRight;
    case Qt::Key_Question:
        return Qt::Key_Slash;
    case Qt::Key_Enter:     // an Enter key outside the pad, on some keyboards
        return Qt::Key_Return;
    default:
        return event.key();
    }
}

template <size_t N>
Action Find(const KeyRow (&map)[N], int key)
{
    for (const KeyRow& row : map)
        if (row.Key == key)
            return row.Act;
    return nullptr;
}
} // namespace

bool TfrmMain::FormKeyDown(QKeyEvent* event)
{
    if (!PlayerWindow || !PlayerTitle)
        return false;
    const int key = PhysicalKey(*event);
    if (ActsOnRelease(key))
        return true;
    const Qt::KeyboardModifiers mods = event->modifiers();
    Action act = nullptr;
    if (mods & Qt::AltModifier)
        act = Find(AltMap, key);
    else if (mods & Qt::ShiftModifier)
        act = Find(ShiftMap, key);
    else if (mods & Qt::ControlModifier)
        act = Find(CtrlMap, key);
    else
        act = Find(PlainMap, key);
    if (!act)
        return false;
    act(*this);
    return true;
}

bool TfrmMain::FormKeyUp(QKeyEvent* event)
{
    if (!PlayerWindow)
        return false;
    const int key = PhysicalKey(*event);
    if (!ActsOnRelease(key))
        return false;
    // A held key repeats as release and press pairs; only the last release,
    // when the key really goes up, counts.
    if (event->isAutoRepeat())
        return true;
    if (event->modifiers() & Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_F1:
            PlayerWindow->PopupPlayInfoClick();
            return true;
        case Qt::Key_F5:
            PlayerWindow->SubmenuAspectClick(this);
            return true;
        case Qt::Key_F6:
            PlayerWindow->SubmenuAspectIndexClick(PlayerWindow->MenuItem(SizeAuto));
            break;
        default:
            break;
        }
    }
    if (key == Qt::Key_F1)
        PlayerWindow->PopupInfomationClick();
    else if (key == Qt::Key_F5)
        PlayerWindow->PopupConfigClick();
    return true;
}

bool TfrmMain::FormMouseWheel(QWheelEvent* event)
{
    if (!PlayerWindow)
        return false;
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (delta > 0)
        PlayerWindow->SubmenuSoundUpClick();
    else
        PlayerWindow->SubmenuSoundDownClick();
    return true;
}
