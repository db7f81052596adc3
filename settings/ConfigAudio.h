#pragma once
#include "ConfigWidgets.h"

class QCheckBox;
class QSlider;

// Audio page: the equalizer switch and its ten bands, for the player's next start.
class TfrmConfigAudio : public TConfigPage {
public:
    explicit TfrmConfigAudio(QWidget* parent);

    void Fill() override;
    void Read(TPlayerSettings& values) const override;

    QCheckBox* JvCheckBoxAudioEQUse;
    QSlider* JvTrackBarAudioEQ31;
    QSlider* JvTrackBarAudioEQ62;
    QSlider* JvTrackBarAudioEQ125;
    QSlider* JvTrackBarAudioEQ250;
    QSlider* JvTrackBarAudioEQ500;
    QSlider* JvTrackBarAudioEQ1K;
    QSlider* JvTrackBarAudioEQ2K;
    QSlider* JvTrackBarAudioEQ4K;
    QSlider* JvTrackBarAudioEQ8K;
    QSlider* JvTrackBarAudioEQ16K;
};
