#include "AnimationWidget.h"

#include <QFile>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "ControlsLogic.h"
#include "ProgramPaths.h"

namespace {
// The video panel's own colour, so the animation's margins do not show.
constexpr QRgb Background = 0xFF010000u;
// A GIF frame without a delay of its own.
constexpr int DefaultDelayMs = 100;

// Differences between frames are found in blocks of this size.
constexpr int TileWidth = 16;
constexpr int TileHeight = 8;

// One row of a frame as colours.
void RowColours(const QImage& image, int y, std::vector<QRgb>& row)
{
    const int w = image.width();
    row.resize(static_cast<size_t>(w));
    if (image.format() == QImage::Format_Indexed8) {
        const uchar* in = image.constScanLine(y);
        for (int x = 0; x < w; ++x)
            row[static_cast<size_t>(x)] = image.color(in[x]);
    } else {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::copy(in, in + w, row.begin());
    }
}

// The blocks where `after` differs from `before`, neighbours in a row merged.
std::vector<QRect> ChangedParts(const QImage& before, const QImage& after)
{
    if (before.size() != after.size())
        return {QRect(QPoint(0, 0), after.size())};
    const int w = after.width(), h = after.height();
    const int columns = (w + TileWidth - 1) / TileWidth;
    std::vector<QRect> parts;
    std::vector<QRgb> a, b;
    std::vector<bool> dirty(static_cast<size_t>(columns));
    for (int top = 0; top < h; top += TileHeight) {
        std::fill(dirty.begin(), dirty.end(), false);
        const int bottom = std::min(h, top + TileHeight);
        for (int y = top; y < bottom; ++y) {
            RowColours(before, y, a);
            RowColours(after, y, b);
            for (int x = 0; x < w; ++x)
                if (a[static_cast<size_t>(x)] != b[static_cast<size_t>(x)])
                    dirty[static_cast<size_t>(x / TileWidth)] = true;
        }
        for (int c = 0; c < columns;) {
            if (!dirty[static_cast<size_t>(c)]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < columns && dirty[static_cast<size_t>(end)])
                ++end;
            const int left = c * TileWidth;
            parts.emplace_back(left, top, std::min(w, end * TileWidth) - left, bottom - top);
            c = end;
        }
    }
    return parts;
}

Display* X11Display()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}
} // namespace

// The widget's X window, a GC for it and an image header over shown_'s
// pixels. Used only with a 24-bit true-colour default visual, whose pixels
// are laid out as QImage's 32-bit ones.
struct TAnimationWidget::DirectTarget {
    Display* Dpy = nullptr;
    Visual* Vis = nullptr;
    GC Gc = nullptr;
    Window Win = 0;
    XImage* Image = nullptr;
    const uchar* ImageBits = nullptr;   // which buffer Image describes

    ~DirectTarget()
    {
        DropImage();
        if (Gc)
            XFreeGC(Dpy, Gc);
    }
    void DropImage()
    {
        if (Image) {
            Image->data = nullptr;   // the pixels belong to the QImage
            XDestroyImage(Image);
            Image = nullptr;
        }
        ImageBits = nullptr;
    }
    bool Prepare(QWidget* widget)
    {
        if (!Gc) {
            Win = static_cast<Window>(widget->winId());
            Gc = XCreateGC(Dpy, Win, 0, nullptr);
            XSetForeground(Dpy, Gc, Background & 0xFFFFFFu);
        }
        return Gc != nullptr;
    }
    // An image header for the buffer, made again only when the buffer changed.
    XImage* ImageFor(QImage& pixels)
    {
        if (Image && ImageBits == pixels.constBits() && Image->width == pixels.width()
            && Image->height == pixels.height())
            return Image;
        DropImage();
        Image = XCreateImage(Dpy, Vis, 24, ZPixmap, 0, reinterpret_cast<char*>(pixels.bits()),
                             static_cast<unsigned>(pixels.width()), static_cast<unsigned>(pixels.height()),
                             32, static_cast<int>(pixels.bytesPerLine()));
        if (!Image)
            return nullptr;
        Image->byte_order = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? LSBFirst : MSBFirst;
        if (Image->bits_per_pixel != 32) {
            DropImage();
            return nullptr;
        }
        ImageBits = pixels.constBits();
        return Image;
    }
};

TAnimationWidget::TAnimationWidget(QWidget* parent) : QWidget(parent)
{
    // paintEvent covers every pixel it is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (Display* dpy = X11Display()) {
        const int screen = DefaultScreen(dpy);
        Visual* visual = DefaultVisual(dpy, screen);
        if (DefaultDepth(dpy, screen) == 24 && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00
            && visual->blue_mask == 0xFF) {
            direct_ = std::make_unique<DirectTarget>();
            direct_->Dpy = dpy;
            direct_->Vis = visual;
            // A window of its own that Qt leaves to this widget.
            setAttribute(Qt::WA_NativeWindow);
            setAttribute(Qt::WA_PaintOnScreen);
            setAttribute(Qt::WA_NoSystemBackground);
        }
    }
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { NextFrame(); });
    hide();
}

TAnimationWidget::~TAnimationWidget() = default;

QPaintEngine* TAnimationWidget::paintEngine() const
{
    return direct_ ? nullptr : QWidget::paintEngine();
}

bool TAnimationWidget::SetAnimation(const std::string& baseName)
{
    timer_.stop();
    reader_.reset();
    frames_.clear();
    current_ = 0;
    path_ = QString::fromStdString(AppPath + baseName + ".gif");
    frameSize_ = QSize();
    if (!QFile::exists(path_))
        return false;
    // Only the header now; the frames are decoded when the animation first
    // plays, so an animation that never shows costs nothing.
    QImageReader probe(path_);
    if (!probe.canRead() || probe.size().isEmpty())
        return false;
    frameSize_ = probe.size();
    return true;
}

bool TAnimationWidget::IsPlaying() const
{
    return timer_.isActive();
}

void TAnimationWidget::PlaceAudio(int panelWidth, int panelHeight)
{
    const TRectI r = AudioAnimationRect(panelWidth, panelHeight);
    setGeometry(r.left, r.top, r.width, r.height);
    ShowAndPlay();
}

void TAnimationWidget::PlaceLoading(int panelWidth, int panelHeight)
{
    const TRectI r = LoadingAnimationRect(panelWidth, panelHeight);
    setGeometry(r.left, r.top, r.width, r.height);
    ShowAndPlay();
}

void TAnimationWidget::Stop()
{
    timer_.stop();
    hide();
}

void TAnimationWidget::ShowAndPlay()
{
    // Stacking stays with the panel's owner: its caption lies above the animation.
    show();
    if (frameSize_.isEmpty() || timer_.isActive())
        return;
    if (frames_.empty()) {
        reader_ = std::make_unique<QImageReader>(path_);
        if (!DecodeNext()) {
            reader_.reset();
            return;
        }
    }
    ShowFrame(current_ < frames_.size() ? current_ : 0);
}

bool TAnimationWidget::DecodeNext()
{
    QImage image;
    if (!reader_ || !reader_->read(&image) || image.isNull())
        return false;
    const int delay = reader_->nextImageDelay();
    // A palette of at most 256 colours is kept exactly, a byte a pixel.
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    const bool exact = indexed.colorCount() > 0 && indexed.convertToFormat(image.format()) == image;
    Frame frame{exact ? std::move(indexed) : std::move(image), delay > 0 ? delay : DefaultDelayMs, {}, false};
    if (!frames_.empty()) {
        frame.Changed = ChangedParts(frames_.back().Pixels, frame.Pixels);
        frame.ChangedKnown = true;
    }
    frames_.push_back(std::move(frame));
    return true;
}

void TAnimationWidget::NextFrame()
{
    size_t next = current_ + 1;
    if (reader_) {
        // The first pass decodes as it plays; at the end the file is let go.
        if (next >= frames_.size() && !DecodeNext()) {
            reader_.reset();
            next = 0;
            // From the last frame back to the first.
            frames_.front().Changed = ChangedParts(frames_.back().Pixels, frames_.front().Pixels);
            frames_.front().ChangedKnown = true;
        }
    } else if (next >= frames_.size()) {
        next = 0;
    }
    if (next >= frames_.size())
        return;
    ShowFrame(next);
}

void TAnimationWidget::ShowFrame(size_t index)
{
    const size_t previous = (index + frames_.size() - 1) % frames_.size();
    const Frame& frame = frames_[index];
    const QRect area = FrameRect();
    // Only what changed, when the buffer holds the frame before in full.
    const bool partial = shownValid_ && shownFrame_ == previous && frame.ChangedKnown
        && shown_.size() == area.size() && frame.Pixels.format() == QImage::Format_Indexed8
        && area.width() % frame.Pixels.width() == 0;
    current_ = index;
    RenderShown(partial ? &frame.Changed : nullptr);
    if (isVisible() && !area.isEmpty()) {
        sendParts_.clear();
        if (partial) {
            for (const QRect& part : frame.Changed)
                sendParts_.push_back(Scaled(part));
        } else {
            sendParts_.emplace_back(QPoint(0, 0), area.size());
        }
        if (direct_) {
            if (direct_->Prepare(this)) {
                if (XImage* image = direct_->ImageFor(shown_)) {
                    for (const QRect& r : sendParts_)
                        XPutImage(direct_->Dpy, direct_->Win, direct_->Gc, image, r.x(), r.y(),
                                  area.x() + r.x(), area.y() + r.y(), static_cast<unsigned>(r.width()),
                                  static_cast<unsigned>(r.height()));
                    XFlush(direct_->Dpy);
                }
            }
        } else {
            for (const QRect& r : sendParts_)
                update(r.translated(area.topLeft()));
        }
    }
    timer_.start(frame.DelayMs);
}

QRect TAnimationWidget::Scaled(const QRect& part) const
{
    const int scale = frameSize_.isEmpty() ? 1 : std::max(1, shown_.width() / frameSize_.width());
    return QRect(part.x() * scale, part.y() * scale, part.width() * scale, part.height() * scale);
}

void TAnimationWidget::RenderShown(const std::vector<QRect>* parts)
{
    shownValid_ = false;
    if (current_ >= frames_.size())
        return;
    const QImage& pixels = frames_[current_].Pixels;
    const QSize drawn = FrameRect().size();
    if (drawn.isEmpty())
        return;
    if (shown_.size() != drawn) {
        shown_ = QImage(drawn, QImage::Format_RGB32);
        parts = nullptr;
    }
    const int w = pixels.width(), h = pixels.height();
    if (pixels.format() != QImage::Format_Indexed8 || drawn.width() % w != 0 || drawn.height() % h != 0) {
        // Too many colours, or a panel smaller than the picture: the general
        // (slower) way.
        QPainter p(&shown_);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(QPoint(0, 0), drawn), pixels);
        shownFrame_ = current_;
        shownValid_ = true;
        return;
    }
    // Each source pixel becomes a scale x scale block, straight from the palette.
    const int scale = drawn.width() / w;
    const QList<QRgb> table = pixels.colorTable();
    const QRgb* colours = table.constData();
    const int colourCount = static_cast<int>(table.size());
    const qsizetype inStride = pixels.bytesPerLine();
    const qsizetype outStride = shown_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    auto expand = [&](const QRect& r) {
        const uchar* in = pixels.constBits() + r.y() * inStride + r.x();
        auto* out = reinterpret_cast<QRgb*>(shown_.bits()) + r.y() * scale * outStride + r.x() * scale;
        const int rowPixels = r.width() * scale;
        for (int y = 0; y < r.height(); ++y, in += inStride) {
            QRgb* row = out;
            for (int x = 0; x < r.width(); ++x) {
                const QRgb c = in[x] < colourCount ? colours[in[x]] | 0xFF000000u : Background;
                for (int k = 0; k < scale; ++k)
                    *row++ = c;
            }
            for (int k = 1; k < scale; ++k)
                std::copy(out, out + rowPixels, out + k * outStride);
            out += scale * outStride;
        }
    };
    if (parts) {
        for (const QRect& r : *parts)
            expand(r);
    } else {
        expand(QRect(0, 0, w, h));
    }
    shownFrame_ = current_;
    shownValid_ = true;
}

QRect TAnimationWidget::FrameRect() const
{
    if (frameSize_.isEmpty())
        return {};
    const int fw = frameSize_.width(), fh = frameSize_.height();
    QSize drawn;
    if (fw <= width() && fh <= height()) {
        // Whole-number scales keep the picture's pixels sharp.
        const int scale = std::max(1, std::min(width() / fw, height() / fh));
        drawn = QSize(fw * scale, fh * scale);
    } else {
        drawn = frameSize_.scaled(size(), Qt::KeepAspectRatio);
    }
    return QRect(QPoint((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
}

void TAnimationWidget::paintEvent(QPaintEvent* event)
{
    const QRect frame = FrameRect();
    const bool haveFrame = !shown_.isNull() && shown_.size() == frame.size();
    const QRegion margins = haveFrame ? event->region() - frame : event->region();
    if (direct_) {
        if (!direct_->Prepare(this))
            return;
        for (const QRect& r : margins)
            XFillRectangle(direct_->Dpy, direct_->Win, direct_->Gc, r.x(), r.y(),
                           static_cast<unsigned>(r.width()), static_cast<unsigned>(r.height()));
        if (haveFrame && event->region().intersects(frame)) {
            if (XImage* image = direct_->ImageFor(shown_))
                XPutImage(direct_->Dpy, direct_->Win, direct_->Gc, image, 0, 0, frame.x(), frame.y(),
                          static_cast<unsigned>(frame.width()), static_cast<unsigned>(frame.height()));
        }
        XFlush(direct_->Dpy);
        return;
    }
    QPainter painter(this);
    for (const QRect& r : margins)
        painter.fillRect(r, QColor::fromRgb(Background));
    if (haveFrame && event->region().intersects(frame))
        painter.drawImage(frame.topLeft(), shown_);
}

void TAnimationWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RenderShown();
    update();
}
