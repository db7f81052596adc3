/*
 * Shows a fixed-size modal window of playback information. The constructor lays out caption and
 * value label rows in two groups. The first non-spontaneous show fills them once from the engine's
 * records through PlayInfoTexts, and a 100 ms timer then rewrites only the position line. When the
 * player is neither playing nor paused, the labels are cleared and the timer is not started. The
 * close button stops the timer before the dialog closes.
 */
#include "PlayInfo.h"

#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include "Engine.h"
#include "FocusButton.h"
#include "PlayInfoText.h"
#include "SkinImage.h"
#include "Skins.h"
#include "WidgetUtil.h"
#include "WindowMover.h"

namespace {

constexpr int FormWidth = 430;
// Two rows taller than the video and audio groups alone: the tracks.
constexpr int TrackRowsHeight = 48;
constexpr int FormHeight = 426 + TrackRowsHeight;
constexpr int CaptionLeft = 8;
constexpr int CaptionWidth = 95;
// Value labels start where the right-aligned captions end, at x = 8 + 95 = 103. With a width of
// 297 they end at 400, inside the 410-wide groups.
constexpr int ValueLeft = CaptionLeft + CaptionWidth;
constexpr int ValueWidth = 297;
constexpr int FirstRowTop = 24;
constexpr int RowHeight = 24;
constexpr int LabelHeight = 16;

QString fromUtf8(const std::string& text)
{
    // The explicit size converts the whole std::string rather than stopping at a first nul byte.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Places a window over the centre of another one, or of its screen.
void centreOver(QWidget* window, const QWidget* over)
{
    QRect area;
    // The parent's top-level window is used only while it is visible. A hidden or absent parent
    // falls back to the available area of the dialog's screen, and with no screen the position is
    // left as it is.
    if (over && over->window()->isVisible())
        area = over->window()->frameGeometry();
    else if (QScreen* screen = window->screen())
        area = screen->availableGeometry();
    else
        return;
    // Subtracting half the fixed size puts the dialog's centre on the area's centre. For example,
    // an area centred at (960, 540) places the 430 x 474 window's top-left at (745, 303).
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

}  // namespace

TfrmPlayInfo::TfrmPlayInfo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setFixedSize(FormWidth, FormHeight);
    setFont(ChromeFont({"굴림", "Gulim", "NanumGothic"}, 12, false));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF7, 0xF7, 0xF7));
    setPalette(pal);

    ImageTitle = MakeImage(this, QRect(0, 0, FormWidth, 25), true);
    // Dragging the title moves the window, as a caption drag would.
    (new TWindowMover(this))->AddHandle(ImageTitle);

    GroupBoxVideo = new QGroupBox(QStringLiteral("비디오 정보"), this);
    GroupBoxVideo->setGeometry(10, 39, 410, 175);
    AddRows(GroupBoxVideo, {{&LabelVideoDecoder, "디코더 : "}, {&LabelVideoCodec, "코덱 : "},
                            {&LabelVideoSize, "크기 : "}, {&LabelVideoAspect, "화면 비율 : "},
                            {&LabelVideoFramerate, "프레임 레이트 : "}, {&LabelLength, "재생시간 : "}});

    GroupBoxAudio = new QGroupBox(QStringLiteral("오디오 정보"), this);
    // The audio group grows by TrackRowsHeight for its two track rows: 152 + 48 = 200, so it ends
    // at y 427.
    GroupBoxAudio->setGeometry(10, 227, 410, 152 + TrackRowsHeight);
    AddRows(GroupBoxAudio, {{&LabelAudioDecoder, "디코더 : "}, {&LabelAudioCodec, "코덱 : "},
                            {&LabelAudioSamplerate, "샘플레이트 : "}, {&LabelAudioChannels, "채널 : "},
                            {&LabelAudioBirate, "비트레이트 : "}, {&LabelAudioTrack, "음성 트랙 : "},
                            {&LabelSubtitleTrack, "자막 : "}});

    // The button moves down by the same 48 so it stays below the audio group. It spans y 447 to
    // 466, inside the 474 form height.
    FocusButtonClose = MakeButton(this, QRect(306, 399 + TrackRowsHeight, 114, 19));
    FocusButtonClose->setCursor(Qt::PointingHandCursor);
    connect(FocusButtonClose, &QAbstractButton::clicked, this, [this] { FocusButtonCloseClick(); });

    TimerLength = new QTimer(this);
    TimerLength->setInterval(100);
    connect(TimerLength, &QTimer::timeout, this, [this] { TimerLengthTimer(); });

    LoadPlayInfoSkin(ImageTitle, FocusButtonClose);
}

void TfrmPlayInfo::AddRows(QGroupBox* group, std::initializer_list<std::pair<QLabel**, const char*>> rows)
{
    // Rows start 24 px into the group, below its title, and step by RowHeight. The sixth row's top
    // is therefore 24 + 5 * 24 = 144, and it ends at 160, inside the video group's 175.
    int top = FirstRowTop;
    for (const auto& [value, caption] : rows) {
        auto* label = new QLabel(QString::fromUtf8(caption), group);
        label->setGeometry(CaptionLeft, top, CaptionWidth, LabelHeight);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

        *value = new QLabel(group);
        (*value)->setGeometry(ValueLeft, top, ValueWidth, LabelHeight);
        (*value)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        (*value)->setTextFormat(Qt::PlainText);
        top += RowHeight;
    }
}

void TfrmPlayInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; only the program's own show or exec refills the values.
    if (!event->spontaneous())
        FormShow();
}

void TfrmPlayInfo::FormShow()
{
    // The order must follow TPlayInfoField, since texts[i] is written into labels[i].
    QLabel* const labels[piFieldCount] = {
        LabelVideoDecoder, LabelVideoCodec,  LabelVideoSize,       LabelVideoAspect,
        LabelVideoFramerate, LabelLength,    LabelAudioDecoder,    LabelAudioCodec,
        LabelAudioSamplerate, LabelAudioChannels, LabelAudioBirate, LabelAudioTrack, LabelSubtitleTrack};

    // Outside playback the records are not shown: every label is emptied and the timer stays
    // stopped.
    if (PlayerState != psPlaying && PlayerState != psPaused) {
        for (QLabel* label : labels)
            label->clear();
        return;
    }
    // Starting the timer only here means the position line is updated only while media is playing
    // or paused.
    TimerLength->start();
    const TPlayInfoTexts texts = PlayInfoTexts(VideoInfo, AudioInfo, PosInfo, TracksInfo);
    for (int i = 0; i < piFieldCount; ++i) {
        // The position line is the timer's; it stays empty until the first tick.
        if (i != piLength)
            labels[i]->setText(fromUtf8(texts[i]));
    }
}

void TfrmPlayInfo::TimerLengthTimer()
{
    // PosInfo is read again at each tick, so the line follows playback while the window stays
    // open.
    LabelLength->setText(fromUtf8(PlayInfoLengthText(PosInfo)));
}

void TfrmPlayInfo::FocusButtonCloseClick()
{
    // The timer is stopped before closing so no tick touches the labels of a closing dialog.
    TimerLength->stop();
    close();
}

void ShowPlayInfoWindow(QWidget* parent)
{
    // The form lives on the stack: exec() blocks until it closes, and leaving the function
    // destroys it together with its child widgets.
    TfrmPlayInfo form(parent);
    centreOver(&form, parent);
    form.exec();
}
