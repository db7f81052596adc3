#pragma once
#include <QAbstractButton>
#include <QPixmap>

// Image button with a picture and normal, hover, pressed and disabled images.
// It takes the size of its picture; without one it keeps its design size.
class TFocusButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TFocusButton(QWidget* parent = nullptr);

    void SetPicture(const QPixmap& p);
    void SetNormal(const QPixmap& p) { normal_ = p; update(); }
    void SetHover(const QPixmap& p) { hover_ = p; update(); }
    void SetPressed(const QPixmap& p) { pressed_ = p; update(); }
    void SetDisabledImage(const QPixmap& p) { disabled_ = p; update(); }

    const QPixmap& Picture() const { return picture_; }
    const QPixmap& Normal() const { return normal_; }
    const QPixmap& Hover() const { return hover_; }
    const QPixmap& Pressed() const { return pressed_; }
    const QPixmap& DisabledImage() const { return disabled_; }

    // The image painted in the current state.
    const QPixmap& CurrentImage() const;
    bool IsHovered() const { return hovered_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QPixmap picture_, normal_, hover_, pressed_, disabled_;
    bool hovered_ = false;
};
