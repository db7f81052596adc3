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
    explicit TfrmConfigVideo(QWidget* parent) : TConfigPage(parent) {}

    void Fill() override;
    void Read(TPlayerSettings& values) const override;

    QSlider* JvTrackBarBrightness = nullptr;
    QSlider* JvTrackBarContrast = nullptr;
    QSlider* JvTrackBarSaturation = nullptr;
    QSlider* JvTrackBarHue = nullptr;
    QPushButton* JvXPButtonColorHome = nullptr;

    QRadioButton* JvRadioButtonAspectNo = nullptr;
    QRadioButton* JvRadioButtonAspectDefault = nullptr;
    QRadioButton* JvRadioButtonAspectFull = nullptr;
    QComboBox* JvComboBoxAspectIndex = nullptr;

    void JvXPButtonColorHomeClick();

protected:
    void Build() override;

private:
    QSlider* Slider(TPictureValue which) const;
    void SetShape(int aspect);
    QButtonGroup* shapes_ = nullptr;
};
