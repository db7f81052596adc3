/*
 * Loads skin pictures into the registered controls of the player and playlist windows. A table
 * maps each file or button stem to a getter for its control, and loading walks it, reading each
 * picture from the chosen skin, else from the Default skin, else leaving an empty one. Reads go
 * through the outermost LoadScope's cache, fed first by pictures a background thread decoded
 * ahead, and that scope names the borrowed pictures once when it ends. After the pictures are
 * applied, the touched forms get a resize event so they lay out again.
 */
#include "Skins.h"

#include "ReadAhead.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QLabel>
#include <QResizeEvent>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "FocusButton.h"
#include "PlayerControl.h"
#include "PlayerTitle.h"
#include "PlayerTrackbar.h"
#include "PlayerVolume.h"
#include "Records.h"
#include "SkinImage.h"
#include "WidgetUtil.h"

TSkinTargets SkinTargets;

namespace {

// One load of pictures (a whole skin, or one window's): each file decoded
// once, and the pictures another skin lacked named in one line at the end.
// Loads nest; the outermost one reports.
class LoadScope {
public:
    // Only the first scope alive becomes Current; nested ones share its cache and borrowed set and
    // do nothing when destroyed.
    LoadScope()
        : outer_(Current == nullptr)
    {
        if (outer_)
            Current = this;
    }
    ~LoadScope()
    {
        if (!outer_)
            return;
        Current = nullptr;
        // The first name printed is the alphabetically smallest, as borrowed_ is an ordered set.
        if (!borrowed_.empty())
            std::fprintf(stderr, "Skin %s lacks %zu picture(s) (first: %s); taken from the %s skin\n",
                         SkinPath.c_str(), borrowed_.size(), borrowed_.begin()->c_str(), DefaultSkinName);
    }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

    // Null when no load is running; ReadPicture needs it set.
    static LoadScope* Current;
    // Pictures by full path; a null image marks a file that could not be read.
    std::map<std::string, QImage> cache_;
    std::set<std::string> borrowed_;

private:
    bool outer_;
};

LoadScope* LoadScope::Current = nullptr;

// A file that cannot be read is named on stderr unless quiet.
QImage DecodeFile(const std::string& path, bool quiet)
{
    // The kind follows the extension: JPEG for ".jpg", a bitmap otherwise.
    const bool jpeg = path.size() >= 4 && QString::fromStdString(path.substr(path.size() - 4))
                                               .compare(".jpg", Qt::CaseInsensitive) == 0;
    QImageReader reader(QString::fromStdString(path), jpeg ? "jpeg" : "bmp");
    QImage image = reader.read();
    // Quiet reads are the ones a fallback may still rescue, so their failures are not printed.
    if (image.isNull() && !quiet)
        std::fprintf(stderr, "Cannot load skin picture %s: %s\n", path.c_str(),
                     reader.errorString().toLocal8Bit().constData());
    return image;
}

// The pictures decoded ahead on a thread of their own while the forms are
// built (PrefetchSkinPictures); the worker alone touches them until joined.
struct TPrefetch {
    std::thread Worker;
    std::map<std::string, QImage> Images;
    ~TPrefetch()
    {
        // The worker writes into Images through a reference, so it is joined before the static
        // object is destroyed at exit.
        if (Worker.joinable())
            Worker.join();
    }
};

TPrefetch& Prefetch()
{
    static TPrefetch prefetch;
    return prefetch;
}

std::map<std::string, QImage>& PrefetchedImages()
{
    TPrefetch& prefetch = Prefetch();
    // Joining here is what lets the main thread read the map: it waits for any decode still
    // running.
    if (prefetch.Worker.joinable())
        prefetch.Worker.join();
    return prefetch.Images;
}

QImage ReadPicture(const std::string& path, bool quiet)
{
    // Precondition: a LoadScope exists, since Current is dereferenced without a check.
    auto& cache = LoadScope::Current->cache_;
    auto found = cache.find(path);
    // A cached null image is returned as is, so a missing file is tried and named once per load.
    if (found != cache.end())
        return found->second;
    auto& prefetched = PrefetchedImages();
    if (auto ahead = prefetched.find(path); ahead != prefetched.end()) {
        // Moved out and erased, so each prefetched picture serves one read; later reads of the
        // path come from the scope cache.
        QImage image = std::move(ahead->second);
        prefetched.erase(ahead);
        // A file that could not be read is read again here, to be named.
        if (!image.isNull() || quiet)
            return cache.emplace(path, std::move(image)).first->second;
    }
    // Neither cached nor prefetched, or a prefetched failure on a non-quiet read: decode now,
    // caching even a null result.
    return cache.emplace(path, DecodeFile(path, quiet)).first->second;
}

// The picture from the chosen skin, or else from the Default skin, so a
// partial skin never leaves a blank window with invisible buttons.
QImage ReadSkinPicture(const std::string& fileName)
{
    LoadScope scope;
    const std::string own = SkinFile(fileName);
    const std::string fallback = DefaultSkinFile(fileName);
    // The paths are equal when the chosen skin is Default; one read is made, and a failure is
    // named.
    if (own == fallback)
        return ReadPicture(own, false);
    QImage image = ReadPicture(own, true);
    // The own file was read quietly, so only a missing fallback gets named.
    if (image.isNull()) {
        image = ReadPicture(fallback, false);
        // Recorded even when the Default file is missing too; that failure was already named by
        // the read above.
        LoadScope::Current->borrowed_.insert(fileName);
    }
    return image;
}

QPixmap EmptyPicture(QSize size)
{
    // A zero-size pixmap would be null, so an empty design size yields a 1 x 1 transparent
    // picture.
    QPixmap empty(size.isEmpty() ? QSize(1, 1) : size);
    empty.fill(Qt::transparent);
    return empty;
}

// One row of the main-window and playlist tables.
enum class Kind { Image, ImageFit, Row, RowNoClick, OneFile };
struct TSkinRow {
    const char* file;
    Kind kind;
    // Returns the control for the current targets, or null when its form is not registered.
    std::function<QWidget*(TSkinTargets&)> control;
    // In the playlist window, which is made when first shown.
    bool playList = false;
};

// For forms held by pointer: a null form gives a null control instead of a dereference.
template <typename Form, typename Member>
std::function<QWidget*(TSkinTargets&)> In(Form* TSkinTargets::*form, Member Form::*control)
{
    return [form, control](TSkinTargets& t) -> QWidget* {
        return t.*form ? (t.*form)->*control : nullptr;
    };
}
// For groups held by value in TSkinTargets; only the member itself may be null.
template <typename Group, typename Member>
std::function<QWidget*(TSkinTargets&)> Of(Group TSkinTargets::*group, Member Group::*control)
{
    return [group, control](TSkinTargets& t) -> QWidget* { return (t.*group).*control; };
}

using T = TSkinTargets;
const std::vector<TSkinRow>& MainTable()
{
    // Built once. A name may appear in several rows (bt_close, bt_scrollbar10.bmp); within one
    // load it is decoded once.
    static const std::vector<TSkinRow> rows = {
        {"bg_top_left.jpg", Kind::ImageFit, In(&T::Title, &TfrmPlayerTitle::ImageLeft)},
        {"bg_top_center.jpg", Kind::Image, In(&T::Title, &TfrmPlayerTitle::ImageCenter)},
        {"bg_top_right.jpg", Kind::ImageFit, In(&T::Title, &TfrmPlayerTitle::ImageRight)},
        {"bt_fullscreen", Kind::Row, In(&T::Title, &TfrmPlayerTitle::FocusButtonFull)},
        {"bt_minimize", Kind::Row, In(&T::Title, &TfrmPlayerTitle::FocusButtonMinimize)},
        {"bt_maximize", Kind::Row, In(&T::Title, &TfrmPlayerTitle::FocusButtonMaximize)},
        {"bt_maximize2", Kind::Row, In(&T::Title, &TfrmPlayerTitle::FocusButtonMaximize2)},
        {"bt_close", Kind::Row, In(&T::Title, &TfrmPlayerTitle::FocusButtonClose)},
        {"bt_logo.bmp", Kind::OneFile, In(&T::Title, &TfrmPlayerTitle::FocusButtonLogo)},

        {"bg_center_left.jpg", Kind::ImageFit, Of(&T::PlayerWindow, &TPlayerWindowSkin::ImageLeft)},
        {"bg_center_right.jpg", Kind::ImageFit, Of(&T::PlayerWindow, &TPlayerWindowSkin::ImageRight)},
        {"main_bg.jpg", Kind::Image, Of(&T::PlayerWindow, &TPlayerWindowSkin::ImageBackground)},
        {"main_img.jpg", Kind::Image, Of(&T::PlayerWindow, &TPlayerWindowSkin::ImageLogo)},

        {"bg_bottom1_01.jpg", Kind::ImageFit, In(&T::Trackbar, &TfrmPlayerTrackbar::ImageLeft)},
        {"bg_bottom1_02.jpg", Kind::Image, In(&T::Trackbar, &TfrmPlayerTrackbar::ImageCenter)},
        {"bg_timescroll.jpg", Kind::Image, In(&T::Trackbar, &TfrmPlayerTrackbar::ImageTimeLine)},
        {"bg_timescroll_active.jpg", Kind::Image, In(&T::Trackbar, &TfrmPlayerTrackbar::ImageFileLine)},
        // The thumb is sized to its picture.
        {"bt_scrollbar10.bmp", Kind::ImageFit, In(&T::Trackbar, &TfrmPlayerTrackbar::ImageTimeThumb)},

        {"bg_bottom1_03.jpg", Kind::ImageFit, In(&T::Volume, &TfrmPlayerVolume::ImageLeft)},
        {"bg_bottom1_04.jpg", Kind::ImageFit, In(&T::Volume, &TfrmPlayerVolume::ImageCenter)},
        {"bg_bottom1_05.jpg", Kind::ImageFit, In(&T::Volume, &TfrmPlayerVolume::ImageRight)},
        {"bg_soundscroll.jpg", Kind::ImageFit, In(&T::Volume, &TfrmPlayerVolume::ImageVolumeLine)},
        {"bg_soundscroll_active.jpg", Kind::Image, In(&T::Volume, &TfrmPlayerVolume::ImageVolumeUseLine)},
        {"bt_scrollbar10.bmp", Kind::ImageFit, In(&T::Volume, &TfrmPlayerVolume::ImageVolumeThumb)},
        {"bt_sound", Kind::RowNoClick, In(&T::Volume, &TfrmPlayerVolume::FocusButtonVolume)},
        {"bt_soundsilent", Kind::RowNoClick, In(&T::Volume, &TfrmPlayerVolume::FocusButtonMute)},

        {"bg_bottom2_left.jpg", Kind::ImageFit, In(&T::Control, &TfrmPlayerControl::ImageLeft)},
        {"bg_bottom2_center.jpg", Kind::Image, In(&T::Control, &TfrmPlayerControl::ImageCenter)},
        {"bg_bottom2_right.jpg", Kind::ImageFit, In(&T::Control, &TfrmPlayerControl::ImageRight)},
        {"bt_prev", Kind::Row, In(&T::Control, &TfrmPlayerControl::FocusButtonPrev)},
        {"bt_play", Kind::Row, In(&T::Control, &TfrmPlayerControl::FocusButtonPlay)},
        {"bt_pause", Kind::Row, In(&T::Control, &TfrmPlayerControl::FocusButtonPause)},
        {"bt_stop", Kind::Row, In(&T::Control, &TfrmPlayerControl::FocusButtonStop)},
        {"bt_next", Kind::Row, In(&T::Control, &TfrmPlayerControl::FocusButtonNext)},
        {"bt_open", Kind::Row, In(&T::Control, &TfrmPlayerControl::FocusButtonOpen)},
        {"bt_list", Kind::Row, In(&T::Control, &TfrmPlayerControl::FocusButtonPlayList)},

        {"bg_playlist_top_left.jpg", Kind::ImageFit, Of(&T::PlayListTitle, &TPlayListTitleSkin::ImageLeft), true},
        {"bg_playlist_top_center.jpg", Kind::Image, Of(&T::PlayListTitle, &TPlayListTitleSkin::ImageCenter), true},
        {"bg_playlist_top_right.jpg", Kind::ImageFit, Of(&T::PlayListTitle, &TPlayListTitleSkin::ImageRight), true},
        {"bt_close", Kind::Row, Of(&T::PlayListTitle, &TPlayListTitleSkin::FocusButtonClose), true},

        {"bg_playlist_center_left.jpg", Kind::ImageFit, Of(&T::PlayListWindow, &TPlayListWindowSkin::ImageLeft), true},
        {"bg_playlist_center_right.jpg", Kind::ImageFit, Of(&T::PlayListWindow, &TPlayListWindowSkin::ImageRight), true},

        {"bg_playlist_bottom_left.jpg", Kind::ImageFit, Of(&T::PlayListControl, &TPlayListControlSkin::ImageLeft), true},
        {"bg_playlist_bottom_center.jpg", Kind::Image, Of(&T::PlayListControl, &TPlayListControlSkin::ImageCenter), true},
        {"bg_playlist_bottom_right.jpg", Kind::ImageFit, Of(&T::PlayListControl, &TPlayListControlSkin::ImageRight), true},
        {"bt_playlist_01", Kind::Row, Of(&T::PlayListControl, &TPlayListControlSkin::FocusButtonInsert), true},
        {"bt_playlist_02", Kind::Row, Of(&T::PlayListControl, &TPlayListControlSkin::FocusButtonDelete), true},
        {"bt_playlist_03", Kind::Row, Of(&T::PlayListControl, &TPlayListControlSkin::FocusButtonSave), true},
        {"bt_playlist_04", Kind::Row, Of(&T::PlayListControl, &TPlayListControlSkin::FocusButtonUp), true},
        {"bt_playlist_05", Kind::Row, Of(&T::PlayListControl, &TPlayListControlSkin::FocusButtonDown), true},
    };
    return rows;
}

bool IsPictureRow(const TSkinRow& row)
{
    return row.kind == Kind::Image || row.kind == Kind::ImageFit;
}

// How a button row of the table finds its files.
RowKind ButtonRowKind(const TSkinRow& row)
{
    // Only called for button rows, so any kind that is not Row or RowNoClick means OneFile.
    return row.kind == Kind::Row ? RowKind::Normal : row.kind == Kind::RowNoClick ? RowKind::NoClick : RowKind::OneFile;
}

void ApplyRow(const TSkinRow& row, QWidget* control)
{
    // The row's kind decides the cast, so picture kinds must point at TSkinImage members and the
    // other kinds at TFocusButton members.
    if (IsPictureRow(row))
        LoadSkinImage(static_cast<TSkinImage*>(control), row.file, row.kind == Kind::ImageFit);
    else
        LoadButtonRow(static_cast<TFocusButton*>(control), row.file, ButtonRowKind(row));
}

void LoadSwitchImage(TFocusButton* button, bool on, const std::string& stem)
{
    if (button)
        LoadButtonRow(button, stem + (on ? "_click.bmp" : "_default.bmp"), RowKind::OneFile);
}

}  // namespace

QPixmap LoadSkinPicture(const std::string& fileName, QSize designSize)
{
    QImage image = ReadSkinPicture(fileName);
    // designSize is used only here, so a control keeps its laid-out size when its file is missing.
    if (image.isNull())
        return EmptyPicture(designSize);
    return QPixmap::fromImage(image);
}

void LoadSkinImage(TSkinImage* image, const std::string& fileName, bool fit)
{
    if (!image)
        return;
    // The control's current size is the fallback size; fitting afterwards takes the loaded
    // picture's size.
    image->SetPicture(LoadSkinPicture(fileName, image->size()));
    if (fit)
        image->FitToPicture();
}

void LoadButtonRow(TFocusButton* button, const std::string& stem, RowKind kind)
{
    if (!button)
        return;
    // Its own scope lets the five reads share a cache when called alone; a Normal row reads its
    // _default file three times but decodes it once.
    LoadScope scope;
    const TButtonFiles files = ButtonRowFiles(stem, kind);
    const QSize design = button->size();
    button->SetNormal(LoadSkinPicture(files.normal, design));
    button->SetHover(LoadSkinPicture(files.hover, design));
    button->SetPressed(LoadSkinPicture(files.pressed, design));
    button->SetDisabledImage(LoadSkinPicture(files.disabled, design));
    button->SetPicture(LoadSkinPicture(files.picture, design));
}

void LoadRandomSwitchImage()
{
    LoadSwitchImage(SkinTargets.PlayListControl.FocusButtonRandom, PlayerInfo.PLAYRANDOM,
                    "bt_playlist_06");
}

void LoadLoopSwitchImage()
{
    LoadSwitchImage(SkinTargets.PlayListControl.FocusButtonLoop, PlayerInfo.PLAYLOOP,
                    "bt_playlist_07");
}

namespace {

// The rows of the table whose control lies in `window` (every row when null),
// then the layouts they change. The forms lay out again as the fitted widths
// change their strips.
void LoadRowsOf(const QWidget* window)
{
    std::set<QWidget*> forms;
    for (const TSkinRow& row : MainTable()) {
        // Unregistered forms give null and are skipped, as are controls in other windows when a
        // window is given.
        QWidget* control = row.control(SkinTargets);
        if (!control || (window && control->window() != window))
            continue;
        ApplyRow(row, control);
        // Collected in a set so each form gets one resize event however many of its controls
        // changed.
        if (control->parentWidget())
            forms.insert(control->parentWidget());
    }
    const auto inWindow = [window](QWidget* w) { return w && (!window || w->window() == window); };
    // The two switches are not in the table; they get their state's picture here under the same
    // window filter.
    if (inWindow(SkinTargets.PlayListControl.FocusButtonRandom))
        LoadRandomSwitchImage();
    if (inWindow(SkinTargets.PlayListControl.FocusButtonLoop))
        LoadLoopSwitchImage();
    for (QWidget* form : forms) {
        // Old and new size are equal; the event is sent synchronously only to run the form's
        // resize handling again.
        QResizeEvent event(form->size(), form->size());
        QCoreApplication::sendEvent(form, &event);
    }
}

} // namespace

void PrefetchSkinPictures(bool withPlayList)
{
    TPrefetch& prefetch = Prefetch();
    // A previous worker is joined before Images is cleared, so the map is never written and
    // cleared at once.
    if (prefetch.Worker.joinable())
        prefetch.Worker.join();
    std::set<std::string> paths;
    for (const TSkinRow& row : MainTable()) {
        // Playlist rows are skipped unless asked for; LoadSkin drops any prefetched picture it
        // does not use.
        if (row.playList && !withPlayList)
            continue;
        if (IsPictureRow(row)) {
            // Only the chosen skin's paths are prefetched; a Default fallback is decoded when it
            // is needed.
            paths.insert(SkinFile(row.file));
            continue;
        }
        const TButtonFiles files = ButtonRowFiles(row.file, ButtonRowKind(row));
        for (const std::string* name : {&files.picture, &files.normal, &files.hover, &files.pressed, &files.disabled})
            if (!name->empty())
                paths.insert(SkinFile(*name));
    }
    prefetch.Images.clear();
    // The thread holds a reference into the static Prefetch object, which outlives it because its
    // destructor joins.
    prefetch.Worker = std::thread([&images = prefetch.Images, paths = std::move(paths)] {
        WorkAheadInBackground();
        // Files the disk has to fetch are fetched side by side, not one per
        // decode.
        ReadAheadFiles({paths.begin(), paths.end()});
        for (const std::string& path : paths)
            images.emplace(path, DecodeFile(path, true));
    });
}

void LoadSkinOf(const QWidget* window)
{
    // One scope for the whole window, so its borrowed pictures are reported in one line.
    LoadScope scope;
    LoadRowsOf(window);
}

void LoadSkin()
{
    // The scope spans the labels and the table, so all borrowed pictures are reported together
    // when LoadSkin returns.
    LoadScope scope;
    // Label colours are fixed constants, not skin files; each is set only when its form is
    // registered.
    if (SkinTargets.Title)
        SetTextColour(SkinTargets.Title->LabelTitle, TitleTextColour);
    if (TfrmPlayerTrackbar* bar = SkinTargets.Trackbar) {
        SetTextColour(bar->LabelTime, TimeTextColour);
        SetTextColour(bar->LabelGap, TimeTextColour);
        SetTextColour(bar->LabelLength, TimeTextColour);
    }
    if (SkinTargets.Control)
        SetTextColour(SkinTargets.Control->LabelStatus, StatusTextColour);
    // With a null window, every registered control in the table is loaded.
    LoadRowsOf(nullptr);
    // Pictures decoded ahead for windows not made yet are not kept.
    PrefetchedImages().clear();
}

void LoadUpdateSkin(TSkinImage* image, TFocusButton* update, TFocusButton* cancel,
                    TFocusButton* close)
{
    // One scope: the dialog's pictures share a cache and one report.
    LoadScope scope;
    LoadSkinImage(image, "update_bg.jpg", false);
    LoadButtonRow(update, "update_bt01", RowKind::NoClick);
    LoadButtonRow(cancel, "update_bt02", RowKind::NoClick);
    LoadButtonRow(close, "update_bt03", RowKind::NoClick);
}

void LoadUpdateDialogSkin(TSkinImage* image, TFocusButton* ok)
{
    LoadScope scope;
    LoadSkinImage(image, "update2_bg.jpg", false);
    LoadButtonRow(ok, "update2_bt01", RowKind::NoClick);
}

void LoadInfoSkin(TSkinImage* logo)
{
    // No scope here; the one ReadSkinPicture makes is enough for a single picture.
    LoadSkinImage(logo, "info.jpg", false);
}

void LoadPlayInfoSkin(TSkinImage* title, TFocusButton* close)
{
    LoadScope scope;
    LoadSkinImage(title, "playinfo_top_bg.jpg", false);
    LoadButtonRow(close, "playinfo_bt02", RowKind::NoClick);
}
