#include "PlayerTrackbar.h"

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
#include "ProgramPaths.h"
#include "Records.h"
#include "SeekPreview.h"
#include "SkinImage.h"
#include "Skins.h"
#include "WidgetUtil.h"

namespace {
// Each label owns the strip up to the next thing on the bar, with its text at
// the top: its box needs no measuring of the text, so the face is first
// loaded when the label paints, after the window has been asked to map.
QLabel* MakeTimeLabel(QWidget* parent, const char* text, QRect box, Qt::Alignment across, const QStringList& families)
{
    auto* label = new QLabel(text, parent);
    label->setFont(ChromeFont(families, 11, true));
    SetTextColour(label, TimeTextColour);
    label->setAlignment(across | Qt::AlignTop);
    label->setGeometry(box);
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
    // The separator sits centred in the gap between the two times; the
    // length ends where the time line's strip begins.
    LabelTime = MakeTimeLabel(this, "00:00:00", {17, 5, 45, 18}, Qt::AlignLeft, fixed);
    LabelGap = MakeTimeLabel(this, "/", {62, 4, 9, 19}, Qt::AlignHCenter, {"Tahoma", "DejaVu Sans"});
    LabelLength = MakeTimeLabel(this, "00:00:00", {71, 5, 50, 18}, Qt::AlignLeft, fixed);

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

TSeekBarShape TfrmPlayerTrackbar::Shape() const
{
    return {ImageTimeLine->x(), ImageTimeLine->width(), ImageFileLine->width(), ImageTimeThumb->width()};
}

void TfrmPlayerTrackbar::RefreshChapterMarks()
{
    ChapterMarks->setGeometry(ImageTimeLine->x(), ImageTimeLine->y() - MarkOverhang, ImageTimeLine->width(),
                              ImageTimeLine->height() + 2 * MarkOverhang);
    static_cast<ChapterMarkStrip*>(ChapterMarks)
        ->SetMarks(ChapterMarkOffsets(Shape(), TracksInfo.Chapters, FileInfo.Length));
    const bool show = !ImageTimeThumb->isHidden() && !TracksInfo.Chapters.empty();
    if (show == ChapterMarks->isHidden()) {
        ChapterMarks->setVisible(show);
        ImageTimeThumb->raise();   // the thumb stays over the marks
    }
}

void TfrmPlayerTrackbar::SeekTo(int x)
{
    const TThumbSeek seek = SeekFromThumb(Shape(), x, FileInfo.Length);
    ImageTimeThumb->move(seek.ThumbLeft, ImageTimeThumb->y());
    SeekToTime(seek.Seconds);
}

void TfrmPlayerTrackbar::ShowPosition(int seconds)
{
    const int x = ThumbLeftAt(Shape(), seconds, FileInfo.Length);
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
    SetAvailable(AvailablePercentNow());
}

void TfrmPlayerTrackbar::ImageTimeLineMouseDown(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    SeekTo(ThumbLeftForPress(Shape(), ImageTimeLine->x() + static_cast<int>(event->position().x())));
}

void TfrmPlayerTrackbar::ImageTimeThumbMouseMove(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    SeekTo(ImageTimeThumb->x() + static_cast<int>(event->position().x()));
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
    if (!SeekPreviewWanted()) {
        HidePreview();
        return;
    }
    previewX_ = x;
    previewSeconds_ = PreviewSeconds(Shape(), x, FileInfo.Length);
    Preview->Request(FileInfo.FileName, previewSeconds_);
}

void TfrmPlayerTrackbar::HidePreview()
{
    previewSeconds_ = -1;
    Preview->Cancel();
    PreviewPopup->hide();
}
