#pragma once
#include "ConfigApply.h"
#include "ConfigWidgets.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;
class QSlider;

// Video page: the four picture sliders, which act on the player at once, and
// the picture shape and ratio, which wait for the player's next start.
class TfrmConfigVideo : public TConfigPage {
public:
    explicit TfrmConfigVideo(QWidget* parent);

    void Fill() override;
    void Read(TPlayerSettings& values) const override;

    QSlider* JvTrackBarBrightness;
    QSlider* JvTrackBarContrast;
    QSlider* JvTrackBarSaturation;
    QSlider* JvTrackBarHue;
    QPushButton* JvXPButtonColorHome;

    QRadioButton* JvRadioButtonAspectNo;
    QRadioButton* JvRadioButtonAspectDefault;
    QRadioButton* JvRadioButtonAspectFull;
    QComboBox* JvComboBoxAspectIndex;

    void JvXPButtonColorHomeClick();

private:
    QSlider* Slider(TPictureValue which) const;
    void SetShape(int aspect);
    QButtonGroup* shapes_;
};
