#pragma once
#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <QImageReader>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

// Plays one of the animations shipped beside the program (AppPath + base
// name + ".gif"), for the audio-only and loading animations of the video area.
//
// It runs for as long as a file plays, so each frame has to be cheap. Frames
// are decoded once, together with the rectangle that differs from the frame
// before, and drawn at the largest whole-number scale that fits, centred.
// On X11 with the render extension each frame is handed to the X server once
// as a picture at its own size; a tick then only asks the server to draw the
// changed rectangle of the next one, scaled, into the widget's own window.
// Without it, frames are kept with their palette (a byte a pixel) and each
// tick expands the changed rectangle into a reused buffer, which goes
// straight to the window on X11 or is painted as usual elsewhere.
class TAnimationWidget : public QWidget {
public:
    explicit TAnimationWidget(QWidget* parent = nullptr);
    ~TAnimationWidget() override;

    // "glimmet_radio" or "loading"; false when the file cannot be played.
    bool SetAnimation(const std::string& baseName);
    bool IsPlaying() const;

    // Place for the audio animation in a W x H panel, then show and play.
    void PlaceAudio(int panelWidth, int panelHeight);
    // 80 x 80 centred in the panel, then show and play.
    void PlaceLoading(int panelWidth, int panelHeight);
    // Hide and stop.
    void Stop();

    // Where the current frame is drawn inside the widget.
    QRect FrameRect() const;
    // The current frame as drawn (at FrameRect's size); read back from the
    // window when the X server draws it.
    QImage ShownFrame() const;
    int CurrentFrame() const { return static_cast<int>(current_); }
    // Frames decoded so far (all of them after the first pass).
    int DecodedFrames() const { return static_cast<int>(frames_.size()); }

    QPaintEngine* paintEngine() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Frame {
        // A palette frame is kept packed (its index bytes compressed, a few
        // kilobytes instead of one a pixel) and unpacked when shown; one with
        // too many colours stays a 32-bit picture.
        QImage Pixels;        // 32-bit frames only
        QByteArray Packed;    // palette frames: the index bytes, row after row
        QList<QRgb> Colours;  // palette frames: their palette
        QSize Size;
        int DelayMs = 0;
        // What differs from the frame played before it, in the picture's
        // pixels; known for the first frame once the last one is decoded.
        QRect Changed;
        bool ChangedKnown = false;
        // Held by the X server instead: a pixmap at the picture's size and
        // a render picture over it, scaled to TransformFor when drawn.
        unsigned long ServerPixmap = 0;
        unsigned long ServerPicture = 0;
        QSize TransformFor;
    };
    struct DirectTarget;
    struct Inflater;
    // Drawn straight to its own X window (from its first play on).
    bool Direct() const;
    // The frames go to the X server as they are decoded.
    bool OnServer() const;
    // The current frame is one the X server holds.
    bool CurrentOnServer() const;
    // Hands a decoded frame (palette or 32-bit pixels) to the X server.
    bool Upload(Frame& frame, const QImage& pixels);
    // Draws `part` of the current server-held frame (in its own pixels),
    // scaled into place.
    void DrawOnServer(QRect part);
    // Frees what the X server holds for the frames.
    void ReleaseFrames();
    // A decoded frame's pixels, to compare the next one with.
    const QImage& ComparableFrame(size_t index);
    void ShowAndPlay();
    void NextFrame();
    bool DecodeNext();
    void ShowFrame(size_t index);
    // The frame's pixels; a palette frame is unpacked into one buffer that
    // the next call reuses.
    const QImage& FramePixels(size_t index);
    // Expands `part` of the current frame (in its own pixels) into shown_;
    // all of it when shown_ has just been made.
    void RenderShown(QRect part);
    // A part of the picture where it lies in shown_.
    QRect Scaled(const QRect& part) const;

    QString path_;
    QSize frameSize_;
    std::unique_ptr<QImageReader> reader_;   // until every frame is decoded
    std::vector<Frame> frames_;
    QImage unpacked_;
    std::unique_ptr<Inflater> inflater_;
    std::vector<uchar> unpackRows_;   // when the picture's rows are padded
    size_t unpackedFrame_ = SIZE_MAX;
    size_t current_ = 0;
    QImage shown_;   // the current frame at its drawn size, 32 bits, reused
    size_t shownFrame_ = 0;
    bool shownValid_ = false;   // shown_ holds frame shownFrame_ in full
    // The window holds this frame in full (nothing known: SIZE_MAX).
    size_t drawnFrame_ = SIZE_MAX;
    // While the first pass decodes frames held by the server: the first
    // frame and the one decoded last, for the rectangles that changed.
    QImage first_;
    QImage previous_;
    QTimer timer_;
    std::unique_ptr<DirectTarget> direct_;
};
