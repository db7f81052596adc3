#include "AnimationWidget.h"

#include <QFile>
#include <QPaintEvent>
#include <QPainter>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrender.h>
#include <malloc.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "ControlsLogic.h"
#include "ProgramPaths.h"
#include "X11Window.h"

namespace {
// The video panel's own colour, so the animation's margins do not show.
constexpr QRgb Background = 0xFF010000u;
// A GIF frame without a delay of its own.
constexpr int DefaultDelayMs = 100;

// One row of a frame as colours.
void RowColours(const QImage& image, const QList<QRgb>& table, int y, std::vector<QRgb>& row)
{
    const int w = image.width();
    row.resize(static_cast<size_t>(w));
    if (image.format() == QImage::Format_Indexed8) {
        const uchar* in = image.constScanLine(y);
        const QRgb* colours = table.constData();
        const qsizetype count = table.size();
        for (int x = 0; x < w; ++x)
            row[static_cast<size_t>(x)] = in[x] < count ? colours[in[x]] : 0;
    } else {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::copy(in, in + w, row.begin());
    }
}

// The frame with a palette of its own colours, a byte a pixel; a null image
// when it has more than 256.
QImage Indexed(const QImage& frame)
{
    const QImage rgb = frame.format() == QImage::Format_RGB32 || frame.format() == QImage::Format_ARGB32
        ? frame
        : frame.convertToFormat(QImage::Format_ARGB32);
    QImage out(rgb.size(), QImage::Format_Indexed8);
    QList<QRgb> table;
    // Colour to palette index, open addressing; 1024 slots for 256 colours.
    constexpr size_t Slots = 1024;
    std::array<QRgb, Slots> keys{};
    std::array<int, Slots> indices;
    indices.fill(-1);
    const int w = rgb.width(), h = rgb.height();
    QRgb last = 0;
    uchar lastIndex = 0;
    bool haveLast = false;
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* to = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const QRgb c = in[x];
            // Runs of one colour are the common case.
            if (haveLast && c == last) {
                to[x] = lastIndex;
                continue;
            }
            size_t slot = (c * 2654435761u) >> 22 & (Slots - 1);
            while (indices[slot] >= 0 && keys[slot] != c)
                slot = (slot + 1) & (Slots - 1);
            if (indices[slot] < 0) {
                if (table.size() == 256)
                    return {};
                keys[slot] = c;
                indices[slot] = static_cast<int>(table.size());
                table.append(c);
            }
            last = c;
            lastIndex = static_cast<uchar>(indices[slot]);
            haveLast = true;
            to[x] = lastIndex;
        }
    }
    out.setColorTable(table);
    return out;
}

// The smallest rectangle holding every pixel where `after` differs from
// `before`; empty when they are the same.
QRect ChangedRect(const QImage& before, const QImage& after)
{
    if (before.size() != after.size())
        return QRect(QPoint(0, 0), after.size());
    const int w = after.width(), h = after.height();
    int left = w, right = -1, top = h, bottom = -1;
    std::vector<QRgb> a, b;
    const QList<QRgb> beforeTable = before.colorTable(), afterTable = after.colorTable();
    for (int y = 0; y < h; ++y) {
        RowColours(before, beforeTable, y, a);
        RowColours(after, afterTable, y, b);
        int x = 0;
        while (x < w && a[static_cast<size_t>(x)] == b[static_cast<size_t>(x)])
            ++x;
        if (x == w)
            continue;
        int last = w - 1;
        while (a[static_cast<size_t>(last)] == b[static_cast<size_t>(last)])
            --last;
        left = std::min(left, x);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Expands `part` of a palette picture (in its own pixels) into `to`, each
// pixel a scale x scale block, straight from the palette; an index past the
// picture's colours shows as the panel.
void ExpandIndexed(const QImage& pixels, QRect part, int scale, QImage& to)
{
    const QList<QRgb> table = pixels.colorTable();
    std::array<QRgb, 256> palette;
    palette.fill(Background);
    for (qsizetype i = 0; i < std::min<qsizetype>(table.size(), 256); ++i)
        palette[static_cast<size_t>(i)] = table[i] | 0xFF000000u;
    const qsizetype inStride = pixels.bytesPerLine();
    const qsizetype outStride = to.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const QRect r = part & pixels.rect();
    const uchar* in = pixels.constBits() + r.y() * inStride + r.x();
    auto* out = reinterpret_cast<QRgb*>(to.bits()) + r.y() * scale * outStride + r.x() * scale;
    const int rowPixels = r.width() * scale;
    for (int y = 0; y < r.height(); ++y, in += inStride) {
        QRgb* row = out;
        if (scale == 1) {
            for (int x = 0; x < r.width(); ++x)
                row[x] = palette[in[x]];
        } else {
            for (int x = 0; x < r.width(); ++x) {
                const QRgb c = palette[in[x]];
                for (int k = 0; k < scale; ++k)
                    *row++ = c;
            }
        }
        for (int k = 1; k < scale; ++k)
            std::copy(out, out + rowPixels, out + k * outStride);
        out += scale * outStride;
    }
}

// A frame's index bytes as raw deflate: no header and no checksum, since the
// bytes never leave memory. Empty when it fails.
QByteArray Pack(const uchar* data, size_t size)
{
    z_stream s{};
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(static_cast<qsizetype>(deflateBound(&s, static_cast<uLong>(size))), Qt::Uninitialized);
    s.next_in = const_cast<Bytef*>(data);
    s.avail_in = static_cast<uInt>(size);
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    const bool done = deflate(&s, Z_FINISH) == Z_STREAM_END;
    out.resize(done ? static_cast<qsizetype>(s.total_out) : 0);
    deflateEnd(&s);
    out.squeeze();
    return out;
}

} // namespace

// One inflate stream kept for the widget's life: each frame resets it rather
// than setting up its tables and window again.
struct TAnimationWidget::Inflater {
    z_stream Stream{};
    bool Ready = false;

    Inflater() { Ready = inflateInit2(&Stream, -15) == Z_OK; }
    ~Inflater()
    {
        if (Ready)
            inflateEnd(&Stream);
    }
    // Exactly `size` bytes out of `packed` into `to`.
    bool Unpack(const QByteArray& packed, uchar* to, size_t size)
    {
        if (!Ready || inflateReset(&Stream) != Z_OK)
            return false;
        Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
        Stream.avail_in = static_cast<uInt>(packed.size());
        Stream.next_out = to;
        Stream.avail_out = static_cast<uInt>(size);
        return inflate(&Stream, Z_FINISH) == Z_STREAM_END && Stream.avail_out == 0;
    }
};

// The widget's X window, a GC for it and an image header over a buffer's
// pixels. Used only with a 24-bit true-colour default visual, whose pixels
// are laid out as QImage's 32-bit ones. With the render extension (0.10 on:
// transforms, filters and padded edges), also a render picture of the window.
struct TAnimationWidget::DirectTarget {
    Display* Dpy = nullptr;
    Visual* Vis = nullptr;
    GC Gc = nullptr;
    Window Win = 0;
    XImage* Image = nullptr;
    const uchar* ImageBits = nullptr;   // which buffer Image describes
    XRenderPictFormat* WindowFormat = nullptr;   // set when render is there
    XRenderPictFormat* FrameFormat = nullptr;
    Picture WindowPicture = 0;

    ~DirectTarget()
    {
        DropImage();
        if (WindowPicture)
            XRenderFreePicture(Dpy, WindowPicture);
        if (Gc)
            XFreeGC(Dpy, Gc);
    }
    bool Render() const { return WindowFormat && FrameFormat; }
    void FindRender()
    {
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XRenderQueryExtension(Dpy, &event, &error) || !XRenderQueryVersion(Dpy, &major, &minor)
            || (major == 0 && minor < 10))
            return;
        WindowFormat = XRenderFindVisualFormat(Dpy, Vis);
        FrameFormat = XRenderFindStandardFormat(Dpy, PictStandardRGB24);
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
            if (Gc && Render())
                WindowPicture = XRenderCreatePicture(Dpy, Win, WindowFormat, 0, nullptr);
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
    // `part` of the buffer to the window (or another drawable of its depth),
    // with the buffer's origin at `at`.
    void Put(QImage& pixels, const QRect& part, QPoint at, Drawable to = 0)
    {
        if (XImage* image = ImageFor(pixels))
            XPutImage(Dpy, to ? to : Win, Gc, image, part.x(), part.y(), at.x() + part.x(), at.y() + part.y(),
                      static_cast<unsigned>(part.width()), static_cast<unsigned>(part.height()));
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
        }
    }
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { NextFrame(); });
    hide();
}

TAnimationWidget::~TAnimationWidget()
{
    ReleaseFrames();
}

QPaintEngine* TAnimationWidget::paintEngine() const
{
    return Direct() ? nullptr : QWidget::paintEngine();
}

bool TAnimationWidget::Direct() const
{
    return direct_ && testAttribute(Qt::WA_PaintOnScreen);
}

bool TAnimationWidget::OnServer() const
{
    return Direct() && direct_->Render();
}

bool TAnimationWidget::CurrentOnServer() const
{
    return current_ < frames_.size() && frames_[current_].ServerPicture;
}

void TAnimationWidget::ReleaseFrames()
{
    for (Frame& frame : frames_) {
        if (frame.ServerPicture)
            XRenderFreePicture(direct_->Dpy, frame.ServerPicture);
        if (frame.ServerPixmap)
            XFreePixmap(direct_->Dpy, frame.ServerPixmap);
        frame.ServerPicture = frame.ServerPixmap = 0;
    }
    frames_.clear();
    first_ = previous_ = QImage();
    drawnFrame_ = SIZE_MAX;
}

bool TAnimationWidget::Upload(Frame& frame, const QImage& pixels)
{
    if (!direct_->Prepare(this))
        return false;
    QImage rgb;
    if (pixels.format() == QImage::Format_Indexed8) {
        rgb = QImage(pixels.size(), QImage::Format_RGB32);
        ExpandIndexed(pixels, pixels.rect(), 1, rgb);
    } else {
        rgb = pixels.convertToFormat(QImage::Format_RGB32);
    }
    Display* dpy = direct_->Dpy;
    const Pixmap pixmap = XCreatePixmap(dpy, direct_->Win, static_cast<unsigned>(rgb.width()),
                                        static_cast<unsigned>(rgb.height()), 24);
    direct_->Put(rgb, rgb.rect(), QPoint(0, 0), pixmap);
    direct_->DropImage();   // the header describes rgb, which goes now
    // Edges padded, so a picture shrunk smoothly does not darken at its rim.
    XRenderPictureAttributes attributes{};
    attributes.repeat = RepeatPad;
    frame.ServerPixmap = pixmap;
    frame.ServerPicture = XRenderCreatePicture(dpy, pixmap, direct_->FrameFormat, CPRepeat, &attributes);
    frame.TransformFor = frame.Size;   // drawn at its own size until told otherwise
    return true;
}

void TAnimationWidget::DrawOnServer(QRect part)
{
    Frame& frame = frames_[current_];
    const QRect area = FrameRect();
    if (!frame.ServerPicture || area.isEmpty() || !direct_->Prepare(this))
        return;
    Display* dpy = direct_->Dpy;
    // Whole-number scales keep each pixel a sharp block; a picture shrunk
    // to fit is smoothed.
    const bool blocks = area.width() % frame.Size.width() == 0 && area.height() % frame.Size.height() == 0;
    if (frame.TransformFor != area.size()) {
        XTransform transform{{{XDoubleToFixed(double(frame.Size.width()) / area.width()), 0, 0},
                              {0, XDoubleToFixed(double(frame.Size.height()) / area.height()), 0},
                              {0, 0, XDoubleToFixed(1)}}};
        XRenderSetPictureTransform(dpy, frame.ServerPicture, &transform);
        XRenderSetPictureFilter(dpy, frame.ServerPicture, blocks ? FilterNearest : FilterBilinear, nullptr, 0);
        frame.TransformFor = area.size();
    }
    const QRect drawn = blocks ? Scaled(part) : QRect(QPoint(0, 0), area.size());
    XRenderComposite(dpy, PictOpSrc, frame.ServerPicture, None, direct_->WindowPicture, drawn.x(), drawn.y(), 0, 0,
                     area.x() + drawn.x(), area.y() + drawn.y(), static_cast<unsigned>(drawn.width()),
                     static_cast<unsigned>(drawn.height()));
    XFlush(dpy);
    // Either the whole frame, or what changed over the frame before it.
    drawnFrame_ = current_;
}

const QImage& TAnimationWidget::ComparableFrame(size_t index)
{
    if (frames_[index].ServerPicture)
        return index == 0 ? first_ : previous_;
    return FramePixels(index);
}

QImage TAnimationWidget::ShownFrame() const
{
    if (!CurrentOnServer())
        return shown_;
    const QRect area = FrameRect();
    XImage* image = XGetImage(direct_->Dpy, direct_->Win, area.x(), area.y(), static_cast<unsigned>(area.width()),
                              static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage out(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < area.width(); ++x)
            row[x] = static_cast<QRgb>(XGetPixel(image, x, y)) | 0xFF000000u;
    }
    XDestroyImage(image);
    return out;
}

bool TAnimationWidget::SetAnimation(const std::string& baseName)
{
    timer_.stop();
    reader_.reset();
    ReleaseFrames();
    unpacked_ = QImage();
    unpackedFrame_ = SIZE_MAX;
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
    drawnFrame_ = SIZE_MAX;
}

void TAnimationWidget::ShowAndPlay()
{
    if (direct_ && !Direct()) {
        // A window of its own that Qt leaves to this widget, made when the
        // animation first plays rather than with the panel.
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        // Asked of the server here, not with the window: a start that plays
        // no animation makes none of its round trips.
        direct_->FindRender();
    }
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
    const QImage indexed = Indexed(image);
    Frame frame;
    frame.Size = image.size();
    frame.DelayMs = delay > 0 ? delay : DefaultDelayMs;
    // What the frame is compared with: its palette bytes, or else its colours.
    const QImage pixels = indexed.isNull() ? image.convertToFormat(QImage::Format_RGB32) : indexed;
    if (OnServer() && Upload(frame, pixels)) {
        // Only what the next frame is compared with stays here.
        if (frames_.empty())
            first_ = pixels;
    } else if (!indexed.isNull()) {
        const int w = indexed.width(), h = indexed.height();
        std::vector<uchar> bytes(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            std::memcpy(bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(w), indexed.constScanLine(y),
                        static_cast<size_t>(w));
        frame.Packed = Pack(bytes.data(), bytes.size());
        frame.Colours = indexed.colorTable();
    }
    if (frame.Packed.isEmpty() && !frame.ServerPicture)
        frame.Pixels = indexed.isNull() ? pixels : image.convertToFormat(QImage::Format_RGB32);
    if (!frames_.empty()) {
        frame.Changed = ChangedRect(ComparableFrame(frames_.size() - 1), pixels);
        frame.ChangedKnown = true;
    }
    previous_ = frame.ServerPicture ? pixels : QImage();
    frames_.push_back(std::move(frame));
    return true;
}

const QImage& TAnimationWidget::FramePixels(size_t index)
{
    const Frame& frame = frames_[index];
    if (frame.Packed.isEmpty())
        return frame.Pixels;
    if (unpackedFrame_ == index)
        return unpacked_;
    const size_t w = static_cast<size_t>(frame.Size.width()), h = static_cast<size_t>(frame.Size.height());
    if (unpacked_.size() != frame.Size || unpacked_.format() != QImage::Format_Indexed8)
        unpacked_ = QImage(frame.Size, QImage::Format_Indexed8);
    if (!inflater_)
        inflater_ = std::make_unique<Inflater>();
    // Writing detaches a copy someone still holds.
    uchar* bits = unpacked_.bits();
    const size_t stride = static_cast<size_t>(unpacked_.bytesPerLine());
    if (stride == w) {
        // Rows without padding: straight into the picture.
        inflater_->Unpack(frame.Packed, bits, w * h);
    } else {
        unpackRows_.resize(w * h);
        if (inflater_->Unpack(frame.Packed, unpackRows_.data(), w * h))
            for (size_t y = 0; y < h; ++y)
                std::memcpy(bits + y * stride, unpackRows_.data() + y * w, w);
    }
    unpacked_.setColorTable(frame.Colours);
    unpackedFrame_ = index;
    return unpacked_;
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
            const QImage last = ComparableFrame(frames_.size() - 1);
            frames_.front().Changed = ChangedRect(last, ComparableFrame(0));
            frames_.front().ChangedKnown = true;
            first_ = previous_ = QImage();
            // The decoder's buffers are gone; their heap goes back too.
            ::malloc_trim(0);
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
    if (frame.ServerPicture) {
        current_ = index;
        // Only what changed, when the window holds the frame before in full.
        if (isVisible())
            DrawOnServer(drawnFrame_ == previous && frame.ChangedKnown ? frame.Changed
                                                                         : QRect(QPoint(0, 0), frame.Size));
        timer_.start(frame.DelayMs);
        return;
    }
    const QRect area = FrameRect();
    // Only what changed, when the buffer holds the frame before in full.
    const bool partial = shownValid_ && shownFrame_ == previous && frame.ChangedKnown
        && shown_.size() == area.size() && !frame.Packed.isEmpty() && area.width() % frame.Size.width() == 0;
    current_ = index;
    RenderShown(partial ? frame.Changed : QRect(QPoint(0, 0), frame.Size));
    const QRect part = partial ? Scaled(frame.Changed) : QRect(QPoint(0, 0), area.size());
    if (isVisible() && !part.isEmpty()) {
        if (Direct()) {
            if (direct_->Prepare(this)) {
                direct_->Put(shown_, part, area.topLeft());
                XFlush(direct_->Dpy);
                drawnFrame_ = SIZE_MAX;
            }
        } else {
            update(part.translated(area.topLeft()));
        }
    }
    timer_.start(frame.DelayMs);
}

QRect TAnimationWidget::Scaled(const QRect& part) const
{
    const int scale = frameSize_.isEmpty() ? 1 : std::max(1, FrameRect().width() / frameSize_.width());
    return QRect(part.x() * scale, part.y() * scale, part.width() * scale, part.height() * scale);
}

void TAnimationWidget::RenderShown(QRect part)
{
    shownValid_ = false;
    if (current_ >= frames_.size())
        return;
    const QImage& pixels = FramePixels(current_);
    const QSize drawn = FrameRect().size();
    if (drawn.isEmpty())
        return;
    const int w = pixels.width(), h = pixels.height();
    if (shown_.size() != drawn) {
        shown_ = QImage(drawn, QImage::Format_RGB32);
        part = QRect(0, 0, w, h);
    }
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
    ExpandIndexed(pixels, part, drawn.width() / w, shown_);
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
    const bool onServer = CurrentOnServer();
    const bool haveFrame = onServer || (!shown_.isNull() && shown_.size() == frame.size());
    const QRegion margins = haveFrame ? event->region() - frame : event->region();
    if (Direct()) {
        if (!direct_->Prepare(this))
            return;
        for (const QRect& r : margins)
            XFillRectangle(direct_->Dpy, direct_->Win, direct_->Gc, r.x(), r.y(),
                           static_cast<unsigned>(r.width()), static_cast<unsigned>(r.height()));
        if (haveFrame && event->region().intersects(frame)) {
            if (onServer)
                DrawOnServer(QRect(QPoint(0, 0), frameSize_));
            else
                direct_->Put(shown_, QRect(QPoint(0, 0), frame.size()), frame.topLeft());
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
    drawnFrame_ = SIZE_MAX;
    if (!CurrentOnServer())
        RenderShown(QRect(QPoint(0, 0), frameSize_));
    update();
}
