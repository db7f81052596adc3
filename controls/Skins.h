#pragma once
#include <QColor>
#include <QPixmap>
#include <QSize>
#include <string>

#include "SkinPaths.h"

class QWidget;
class TSkinImage;
class TFocusButton;
class TfrmPlayerTitle;
class TfrmPlayerControl;
class TfrmPlayerTrackbar;
class TfrmPlayerVolume;

// The colours the loader gives the labels (not read from the skin).
inline const QColor TitleTextColour{204, 204, 204};
inline const QColor TimeTextColour{205, 140, 33};
inline const QColor StatusTextColour{255, 186, 66};

// The controls LoadSkin fills. The control forms register themselves when
// they are created; the player window and the playlist forms set their own
// members. A null member is skipped.
struct TPlayerWindowSkin {
    TSkinImage* ImageLeft = nullptr;        // fit
    TSkinImage* ImageRight = nullptr;       // fit
    TSkinImage* ImageBackground = nullptr;
    TSkinImage* ImageLogo = nullptr;
};
struct TPlayListTitleSkin {
    TSkinImage* ImageLeft = nullptr;        // fit
    TSkinImage* ImageCenter = nullptr;
    TSkinImage* ImageRight = nullptr;       // fit
    TFocusButton* FocusButtonClose = nullptr;
};
struct TPlayListWindowSkin {
    TSkinImage* ImageLeft = nullptr;        // fit
    TSkinImage* ImageRight = nullptr;       // fit
};
struct TPlayListControlSkin {
    TSkinImage* ImageLeft = nullptr;        // fit
    TSkinImage* ImageCenter = nullptr;
    TSkinImage* ImageRight = nullptr;       // fit
    TFocusButton* FocusButtonInsert = nullptr;
    TFocusButton* FocusButtonDelete = nullptr;
    TFocusButton* FocusButtonSave = nullptr;
    TFocusButton* FocusButtonUp = nullptr;
    TFocusButton* FocusButtonDown = nullptr;
    TFocusButton* FocusButtonRandom = nullptr;
    TFocusButton* FocusButtonLoop = nullptr;
};
struct TSkinTargets {
    TfrmPlayerTitle* Title = nullptr;
    TPlayerWindowSkin PlayerWindow;
    TfrmPlayerTrackbar* Trackbar = nullptr;
    TfrmPlayerVolume* Volume = nullptr;
    TfrmPlayerControl* Control = nullptr;
    TPlayListTitleSkin PlayListTitle;
    TPlayListWindowSkin PlayListWindow;
    TPlayListControlSkin PlayListControl;
};
extern TSkinTargets SkinTargets;

// Loads every picture of the main window and the playlist in table order,
// sets the three label colours, applies the two switch images, then lets
// every form that got a picture lay itself out again. A missing or damaged
// file leaves an empty picture of the control's size and is named once on
// stderr; the other pictures still load.
void LoadSkin();
// Starts decoding the current skin's pictures on a thread of their own, so
// that LoadSkin finds them ready; what LoadSkin does not take is dropped.
// The playlist's only when its window is to be shown at once.
void PrefetchSkinPictures(bool withPlayList = true);
// The same for the controls of one window made after LoadSkin (the playlist
// is made when first shown).
void LoadSkinOf(const QWidget* window);
// The one file of the random / repeat switch for its current state
// ("PLAYRANDOM" / "PLAYLOOP").
void LoadRandomSwitchImage();
void LoadLoopSwitchImage();

// Building blocks, also for the windows created later.
// One picture by file name (folder chosen by extension); an empty picture of
// designSize when the file cannot be read.
QPixmap LoadSkinPicture(const std::string& fileName, QSize designSize = QSize(1, 1));
void LoadSkinImage(TSkinImage* image, const std::string& fileName, bool fit);
void LoadButtonRow(TFocusButton* button, const std::string& stem, RowKind kind);

// Update notice, update dialog, program information, playback information.
void LoadUpdateSkin(TSkinImage* image, TFocusButton* update, TFocusButton* cancel,
                    TFocusButton* close);
void LoadUpdateDialogSkin(TSkinImage* image, TFocusButton* ok);
void LoadInfoSkin(TSkinImage* logo);
void LoadPlayInfoSkin(TSkinImage* title, TFocusButton* close);
