#include "AnimationWidget.h"

#include <QFile>
#include <QMovie>

#include "ControlsLogic.h"
#include "ProgramPaths.h"

TAnimationWidget::TAnimationWidget(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    // The video panel's own colour, so the animation's margins do not show.
    palette.setColor(QPalette::Window, QColor(1, 0, 0));
    setPalette(palette);
    hide();
}

TAnimationWidget::~TAnimationWidget() = default;

bool TAnimationWidget::SetAnimation(const std::string& baseName)
{
    const QString path = QString::fromStdString(AppPath + baseName + ".gif");
    setMovie(nullptr);
    movie_.reset();
    if (!QFile::exists(path))
        return false;
    auto movie = std::make_unique<QMovie>(path);
    if (!movie->isValid())
        return false;
    movie->setCacheMode(QMovie::CacheAll);
    movie_ = std::move(movie);
    setMovie(movie_.get());
    return true;
}

bool TAnimationWidget::IsPlaying() const
{
    return movie_ && movie_->state() == QMovie::Running;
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
    if (movie_)
        movie_->stop();
    hide();
}

void TAnimationWidget::ShowAndPlay()
{
    // Stacking stays with the panel's owner: its caption lies above the animation.
    show();
    if (movie_ && movie_->state() != QMovie::Running)
        movie_->start();
}

void TAnimationWidget::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // Scale the animation into the place it was given, keeping its shape.
    if (movie_) {
        QSize frame = movie_->currentImage().size();
        if (frame.isEmpty())
            frame = QSize(80, 80);
        movie_->setScaledSize(frame.scaled(size(), Qt::KeepAspectRatio));
    }
}
