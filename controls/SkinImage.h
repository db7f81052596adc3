#pragma once
#include <QPixmap>
#include <QWidget>
#include <functional>

#include "EdgeHitTest.h"

class QMouseEvent;

// A picture control of the chrome. Paints its picture at the top-left or
// stretched over the whole control. A strip with edge zones shows the sizing
// cursors and resizes its window; other presses go on to the parent form, so
// the form (and so the main window) can start a window drag.
class TSkinImage : public QWidget {
    Q_OBJECT
public:
    explicit TSkinImage(QWidget* parent = nullptr);

    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }
    void SetStretch(bool stretch);
    bool Stretch() const { return stretch_; }
    // Sizes the control to its picture (the skin's "fit" rule); an empty
    // picture keeps the current size.
    void FitToPicture();

    // The strip's edge zones; the resized window is this control's window().
    void SetEdgeStrip(const TEdgeStrip* strip);

    // Own handlers (the "tag 999" controls); a control without a press
    // handler passes presses on to its parent.
    std::function<void(QMouseEvent*)> OnMouseDown;
    std::function<void(QMouseEvent*)> OnMouseMove;
    std::function<void()> OnDblClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    QPixmap picture_;
    bool stretch_ = false;
    const TEdgeStrip* strip_ = nullptr;
};
