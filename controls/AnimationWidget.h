#pragma once
#include <QLabel>
#include <memory>
#include <string>

class QMovie;

// Plays one of the animations shipped beside the program (AppPath + base
// name + ".gif"), for the audio-only and loading animations of the video area.
class TAnimationWidget : public QLabel {
    Q_OBJECT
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

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void ShowAndPlay();
    std::unique_ptr<QMovie> movie_;
};
