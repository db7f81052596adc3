/*
 * Declares the audio page, a TConfigPage whose Build creates the equalizer controls and whose Fill
 * and Read move their values to and from a settings record.
 */
#pragma once
#include "ConfigWidgets.h"

class QCheckBox;
class QSlider;

// Audio page: the equalizer switch and its ten bands, for the player's next start.
class TfrmConfigAudio : public TConfigPage {
public:
    explicit TfrmConfigAudio(QWidget* parent) : TConfigPage(parent) {}

    void Fill() override;
    void Read(TPlayerSettings& values) const override;

    // Null until Build sets them.
    QCheckBox* JvCheckBoxAudioEQUse = nullptr;
    QSlider* JvTrackBarAudioEQ31 = nullptr;
    QSlider* JvTrackBarAudioEQ62 = nullptr;
    QSlider* JvTrackBarAudioEQ125 = nullptr;
    QSlider* JvTrackBarAudioEQ250 = nullptr;
    QSlider* JvTrackBarAudioEQ500 = nullptr;
    QSlider* JvTrackBarAudioEQ1K = nullptr;
    QSlider* JvTrackBarAudioEQ2K = nullptr;
    QSlider* JvTrackBarAudioEQ4K = nullptr;
    QSlider* JvTrackBarAudioEQ8K = nullptr;
    QSlider* JvTrackBarAudioEQ16K = nullptr;

protected:
    void Build() override;
};
