#pragma once
#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QWidget;

// Moves a borderless top-level window by dragging any part of it. A left
// press only arms the move: the window starts to follow once the pointer has
// travelled the platform's drag distance, so a click or a double click never
// moves it. While moving, the point pressed stays under the pointer; on
// release the window snaps to the work area when it has a snap distance and
// its screen snapping is on.
//
// The window is moved by the program itself rather than by the window
// manager's move loop: the loop takes the pointer away from the program (a
// second click of a double click is lost) and places the window by its own
// rules, which under some window managers puts the corner at the pointer.
class TWindowMover : public QObject {
public:
    explicit TWindowMover(QWidget* window, int snapDistance = 0);
    ~TWindowMover() override;

    // A left press anywhere on the window; other buttons are ignored.
    void Press(const QMouseEvent* event);
    // A widget whose left presses arm the move by themselves (a title
    // picture of a window without a press handler of its own).
    void AddHandle(QWidget* handle);
    bool Armed() const { return phase_ != Phase::Idle; }
    bool Moving() const { return phase_ == Phase::Moving; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Phase { Idle, Armed, Moving };
    void Follow(const QPoint& global);
    void Finish();

    QPointer<QWidget> window_;
    int snapDistance_;
    Phase phase_ = Phase::Idle;
    QPoint pressGlobal_;
    QPoint pressFrame_;  // the window frame's position at the press
    QPoint target_;      // where the window was last asked to be
};
