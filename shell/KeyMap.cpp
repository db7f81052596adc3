// The main window's keyboard and wheel map. The keys are the chords the
// context menu's rows show, and each calls its row's handler; what a command
// does is defined there only.
#include "MainWindow.h"
#include "MenuRows.h"
#include "PlayerWindow.h"
#include "Records.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWheelEvent>

#include <vector>

namespace {
using W = TfrmPlayerWindow;

// A key the menu shows as a row's chord.
struct TChordKey {
    int Key;
    Qt::KeyboardModifiers Mods;   // Shift, Ctrl or Alt, or none
    const TMenuRow* Row;
};

// The menu rows' chords as keys. The pad's modifier is dropped: its chord
// stands for the main key.
const std::vector<TChordKey>& ChordKeys()
{
    static const std::vector<TChordKey> keys = [] {
        std::vector<TChordKey> k;
        for (const TMenuRow& row : MenuRows()) {
            if ((!row.OnClick && !row.OnSenderClick) || row.Key == TKeyUse::Shown)
                continue;
            const QKeySequence chord = QKeySequence::fromString(row.Shortcut, QKeySequence::PortableText);
            if (chord.isEmpty())
                continue;
            const QKeyCombination c = chord[0];
            k.push_back({c.key(), c.keyboardModifiers() & ~Qt::KeypadModifier, &row});
        }
        return k;
    }();
    return keys;
}

using Action = void (*)(TfrmPlayerWindow&);
template <void (TfrmPlayerWindow::*Handler)()>
void Call(TfrmPlayerWindow& w)
{
    (w.*Handler)();
}

struct TKeyRow {
    int Key;
    Action Act;
};

// Keys without a menu row; they act without modifiers only.
const TKeyRow KeysWithoutRow[] = {
    {Qt::Key_Escape, [](TfrmPlayerWindow& w) {
         if (FullScreen)
             w.SubmenuSizeFullScreenClick();
     }},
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

bool OnRelease(TKeyUse use)
{
    return use == TKeyUse::Release || use == TKeyUse::ReleaseStep;
}

// The row for a key with exactly these modifiers, acting on press or on release.
const TMenuRow* RowFor(int key, Qt::KeyboardModifiers mods, bool release)
{
    for (const TChordKey& k : ChordKeys())
        if (k.Key == key && k.Mods == mods && OnRelease(k.Row->Key) == release)
            return k.Row;
    return nullptr;
}

// Keys that act on release only: their press does nothing, whatever the
// modifiers.
bool ActsOnRelease(int key)
{
    for (const TChordKey& k : ChordKeys())
        if (k.Key == key && OnRelease(k.Row->Key))
            return true;
    return false;
}

// Calls the row's handler; a handler that takes a sender gets the row's item,
// or the main window when the key steps through the rows.
void Act(TfrmMain& m, const TMenuRow& row)
{
    TfrmPlayerWindow& w = *m.PlayerWindow;
    if (row.OnClick)
        (w.*row.OnClick)();
    else if (row.Key == TKeyUse::ReleaseStep)
        (w.*row.OnSenderClick)(&m);
    else
        (w.*row.OnSenderClick)(w.MenuItem(row.Name));
}

// The one modifier whose chords a press looks up: Alt before Shift before Ctrl.
Qt::KeyboardModifiers MapModifier(Qt::KeyboardModifiers mods)
{
    for (Qt::KeyboardModifier m : {Qt::AltModifier, Qt::ShiftModifier, Qt::ControlModifier})
        if (mods & m)
            return m;
    return Qt::NoModifier;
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

} // namespace

bool TfrmMain::FormKeyDown(QKeyEvent* event)
{
    if (!PlayerWindow || !PlayerTitle)
        return false;
    const int key = PhysicalKey(*event);
    if (ActsOnRelease(key))
        return true;
    const Qt::KeyboardModifiers mods = MapModifier(event->modifiers());
    if (const TMenuRow* row = RowFor(key, mods, false)) {
        Act(*this, *row);
        return true;
    }
    if (mods != Qt::NoModifier)
        return false;
    for (const TKeyRow& k : KeysWithoutRow)
        if (k.Key == key) {
            k.Act(*PlayerWindow);
            return true;
        }
    return false;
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
    // A Ctrl chord when Ctrl is held; otherwise the key's own row, whatever
    // the other modifiers.
    const TMenuRow* row = nullptr;
    if (event->modifiers() & Qt::ControlModifier)
        row = RowFor(key, Qt::ControlModifier, true);
    if (!row)
        row = RowFor(key, Qt::NoModifier, true);
    if (row)
        Act(*this, *row);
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
