#include "PlayerTrackbar.h"

#include <algorithm>
#include <unistd.h>

#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <vector>
#include <QTimer>

#include "CommandChannel.h"
#include "ControlsLogic.h"
#include "Engine.h"
#include "EngineUi.h"
#include "ProgramPaths.h"
#include "Records.h"
#include "SeekPreview.h"
#include "SkinImage.h"
#include "Skins.h"
#include "WidgetUtil.h"

namespace {
QLabel* MakeTimeLabel(QWidget* parent, const char* text, QPoint at, const QStringList& families)
{
    auto* label = new QLabel(text, parent);
    label->setFont(ChromeFont(families, 11, true));
    SetTextColour(label, TimeTextColour);
    label->move(at);
    label->adjustSize();
    // The background strip below keeps the press: the seek bar never drags the window.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void KeepPress(TSkinImage* image)
{
    image->OnMouseDown = [](QMouseEvent*) {};
}

// Ticks a little taller than the time line, at x positions of its own.
class ChapterMarkStrip : public QWidget {
public:
    explicit ChapterMarkStrip(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

    // True when the marks changed.
    bool SetMarks(std::vector<int> xs)
    {
        if (xs == marks_)
            return false;
        marks_ = std::move(xs);
        update();
        return true;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        for (int x : marks_)
            p.fillRect(x, 0, MarkWidth, height(), TimeTextColour);
    }

private:
    static constexpr int MarkWidth = 2;
    std::vector<int> marks_;
};

constexpr int MarkOverhang = 2;  // pixels above and below the time line
}  // namespace

TfrmPlayerTrackbar::TfrmPlayerTrackbar(QWidget* parent) : QWidget(parent)
{
    resize(382, 23);
    ImageLeft = MakeImage(this, {0, 0, 121, 23}, false);
    ImageCenter = MakeImage(this, {121, 0, 261, 23}, true);
    ImageTimeLine = MakeImage(this, {120, 9, 262, 5}, true);
    ImageFileLine = MakeImage(this, {120, 9, 25, 5}, true);
    ImageTimeThumb = MakeImage(this, {203, 8, 10, 7}, false);
    for (TSkinImage* line : {ImageTimeLine, ImageFileLine, ImageTimeThumb})
        line->setCursor(Qt::PointingHandCursor);

    // A half-width coding face keeps "00:00:00" inside the 45 pixels before the "/".
    const QStringList fixed{"Fixedsys", "NanumGothicCoding", "DejaVu Sans Mono"};
    LabelTime = MakeTimeLabel(this, "00:00:00", {17, 5}, fixed);
    LabelGap = MakeTimeLabel(this, "/", {62, 4}, {"Tahoma", "DejaVu Sans"});
    LabelLength = MakeTimeLabel(this, "00:00:00", {71, 5}, fixed);
    // The separator sits centred in the gap between the two times.
    LabelGap->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LabelGap->resize(LabelLength->x() - LabelGap->x(), LabelGap->height());

    ChapterMarks = new ChapterMarkStrip(this);
    ChapterMarks->hide();

    TimerFileLine = new QTimer(this);
    TimerFileLine->setInterval(50);
    connect(TimerFileLine, &QTimer::timeout, this, [this] { TimerFileLineTimer(); });

    KeepPress(ImageLeft);
    KeepPress(ImageCenter);
    KeepPress(ImageTimeThumb);
    ImageLeft->SetEdgeStrip(&SeekLeftStrip);
    ImageTimeLine->OnMouseDown = [this](QMouseEvent* e) { ImageTimeLineMouseDown(e); };
    ImageFileLine->OnMouseDown = [this](QMouseEvent* e) { ImageTimeLineMouseDown(e); };
    ImageTimeThumb->OnMouseMove = [this](QMouseEvent* e) { ImageTimeThumbMouseMove(e); };

    // The player the engine runs, unless there is none yet: then PATH's.
    Preview = new TPreviewFrames([] {
        const std::string player = TextPath + PlayerProgramFile;
        return ::access(player.c_str(), X_OK) == 0 ? player : std::string();
    }, this);
    PreviewPopup = new TSeekPreviewPopup(this);
    Preview->OnReady = [this](const std::string& file, int seconds, const QImage& picture) {
        if (previewSeconds_ < 0 || file != FileInfo.FileName)
            return;
        PreviewPopup->ShowAt(picture, QString::fromStdString(FormatSeconds(seconds)),
                             mapToGlobal(QPoint(previewX_, 0)));
    };
    for (TSkinImage* line : {ImageTimeLine, ImageFileLine, ImageTimeThumb}) {
        line->setMouseTracking(true);
        line->installEventFilter(this);
    }

    HideProgress();
    SkinTargets.Trackbar = this;
}

TfrmPlayerTrackbar::~TfrmPlayerTrackbar()
{
    if (SkinTargets.Trackbar == this)
        SkinTargets.Trackbar = nullptr;
}

void TfrmPlayerTrackbar::resizeEvent(QResizeEvent*)
{
    if (!TimerFileLine->isActive())
        TimerFileLine->start();
    const int h = height();
    ImageLeft->setGeometry(0, 0, ImageLeft->width(), h);
    ImageCenter->setGeometry(ImageLeft->width(), 0, width() - ImageLeft->width(), h);
    ImageTimeLine->setGeometry(ImageCenter->x(), ImageTimeLine->y(), ImageCenter->width(),
                               ImageTimeLine->height());
    ImageFileLine->move(ImageTimeLine->x(), ImageFileLine->y());
    RefreshChapterMarks();
}

void TfrmPlayerTrackbar::RefreshChapterMarks()
{
    const int L = ImageTimeLine->x(), W = ImageTimeLine->width(), T = ImageTimeThumb->width();
    ChapterMarks->setGeometry(L, ImageTimeLine->y() - MarkOverhang, W, ImageTimeLine->height() + 2 * MarkOverhang);
    std::vector<int> xs;
    // A mark sits where the thumb's middle would be at the chapter's start;
    // the first chapter usually starts at the line's left end, which needs none.
    for (const TChapterInfo& chapter : TracksInfo.Chapters)
        if (chapter.Start > 0 && FileInfo.Length > 0)
            xs.push_back(SecondsToPixel(chapter.Start / 1000, FileInfo.Length, L, W, T) - L + T / 2);
    static_cast<ChapterMarkStrip*>(ChapterMarks)->SetMarks(std::move(xs));
    const bool show = !ImageTimeThumb->isHidden() && !TracksInfo.Chapters.empty();
    if (show == ChapterMarks->isHidden()) {
        ChapterMarks->setVisible(show);
        ImageTimeThumb->raise();   // the thumb stays over the marks
    }
}

void TfrmPlayerTrackbar::SeekTo(int x)
{
    const int L = ImageTimeLine->x(), W = ImageTimeLine->width(), T = ImageTimeThumb->width();
    // Bounded by the available part; before the first timer tick that part is
    // empty and the thumb stays at L, which seeks to 0.
    const int left = ClampToAvailable(x, L, ImageFileLine->width(), T);
    ImageTimeThumb->move(left, ImageTimeThumb->y());

    SeekToSeconds(std::max(0, PixelToSeconds(left, L, W, T, FileInfo.Length)));
}

void TfrmPlayerTrackbar::SeekToSeconds(int target)
{
    const int length = FileInfo.Length;
    if (RestartInfo.Active && target > RestartInfo.PlayableLength) {
        RestartInfo.ResumePosition = target;
        ShowLoadingAnimation(true);
        RestartPlayer();
        return;
    }
    if (length == 0)
        return;
    SeekMessageKind = 0;
    SendCommand("set_property time_pos " + std::to_string(target));
    KeepPause();
    Ui().ShowCommandCaption(SeekMessage(SeekMessageKind, target, length));
}

void TfrmPlayerTrackbar::ShowPosition(int seconds)
{
    const int L = ImageTimeLine->x(), W = ImageTimeLine->width(), T = ImageTimeThumb->width();
    const int x = ClampToAvailable(SecondsToPixel(seconds, FileInfo.Length, L, W, T),
                                   ImageFileLine->x(), ImageFileLine->width(), T);
    // Called for every status line; most land on the pixel the thumb is on.
    if (x != ImageTimeThumb->x())
        ImageTimeThumb->move(x, ImageTimeThumb->y());
    RefreshChapterMarks();
}

void TfrmPlayerTrackbar::HideProgress()
{
    HidePreview();
    ImageFileLine->hide();
    ImageTimeThumb->hide();
    ChapterMarks->hide();
    // Back at the start, where the next file begins.
    ImageTimeThumb->move(ImageTimeLine->x(), ImageTimeThumb->y());
}

void TfrmPlayerTrackbar::ResetProgress()
{
    HidePreview();
    ImageFileLine->resize(0, ImageFileLine->height());
    ImageFileLine->show();
    ImageTimeThumb->move(ImageTimeLine->x(), ImageTimeThumb->y());
    ImageTimeThumb->show();
    ImageTimeThumb->raise();
    RefreshChapterMarks();
}

void TfrmPlayerTrackbar::SetAvailable(int percent)
{
    ImageFileLine->resize(PercentToWidth(percent, ImageTimeLine->width()), ImageFileLine->height());
    if (percent >= 100)
        TimerFileLine->stop();
    else if (!TimerFileLine->isActive())
        TimerFileLine->start();
}

void TfrmPlayerTrackbar::TimerFileLineTimer()
{
    if (!RestartInfo.Active) {
        TimerFileLine->stop();
        SetAvailable(100);
        return;
    }
    SetAvailable(AvailablePercent(FileSizeKB(FileInfo.FileName), RestartInfo.ExpectedSize));
}

void TfrmPlayerTrackbar::ImageTimeLineMouseDown(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int x = static_cast<int>(event->position().x());
    SeekTo(ImageTimeLine->x() + x - ImageTimeThumb->width() / 2);
}

void TfrmPlayerTrackbar::ImageTimeThumbMouseMove(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    SeekTo(ImageTimeThumb->x() + static_cast<int>(event->position().x()));
}

bool TfrmPlayerTrackbar::PreviewWanted() const
{
    return PlayerInfo.GENERALSEEKPREVIEW && HasVideo && SourceKind == skFile && FileInfo.Length > 0
           && (PlayerState == psPlaying || PlayerState == psPaused);
}

bool TfrmPlayerTrackbar::eventFilter(QObject* watched, QEvent* event)
{
    auto* line = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseMove) {
        auto* move = static_cast<QMouseEvent*>(event);
        if (move->buttons() == Qt::NoButton)
            PreviewAt(line->x() + static_cast<int>(move->position().x()));
        else
            HidePreview();
    } else if (event->type() == QEvent::Leave) {
        // Moving between the line and the thumb is no leave.
        const QRect lines = ImageTimeLine->geometry().united(ImageTimeThumb->geometry());
        if (!lines.contains(mapFromGlobal(QCursor::pos())))
            HidePreview();
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmPlayerTrackbar::PreviewAt(int x)
{
    if (!PreviewWanted()) {
        HidePreview();
        return;
    }
    const int L = ImageTimeLine->x(), W = ImageTimeLine->width(), T = ImageTimeThumb->width();
    const int left = std::clamp(x - T / 2, L, std::max(L, L + W - T));
    previewX_ = x;
    previewSeconds_ = std::clamp(PixelToSeconds(left, L, W, T, FileInfo.Length), 0, FileInfo.Length);
    Preview->Request(FileInfo.FileName, previewSeconds_);
}

void TfrmPlayerTrackbar::HidePreview()
{
    previewSeconds_ = -1;
    Preview->Cancel();
    PreviewPopup->hide();
}
