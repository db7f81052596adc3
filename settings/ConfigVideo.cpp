/*
 * Builds the video page: four picture sliders whose moves go straight to the player, a reset
 * button, and an aspect tab with three shape radios and a ratio list. Sliders are held in one
 * field each and found by TPictureValue through Slider, so the field order there must follow that
 * enumeration. Fill shows PlayerInfo, Read stores the control states, and the reset button
 * restores the picture defaults.
 */
#include "ConfigVideo.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

void TfrmConfigVideo::Build()
{
    QWidget* video = AddTab("영상", "영상 출력에 관련된 사항을 설정합니다.");
    QGroupBox* picture = MakeGroup(video, "영상 조절", QRect(5, 28, 432, 200));
    // Indexed by each property's Which, so this order must match TPictureValue, as in Slider.
    QSlider** sliders[] = {&JvTrackBarBrightness, &JvTrackBarContrast, &JvTrackBarSaturation, &JvTrackBarHue};
    // The slider column starts after the width of the first property's label.
    const int sliderLeft = 12 + LabelWidth(picture, PictureProperties()[0].Label);
    for (const TPictureProperty& p : PictureProperties()) {
        const int i = static_cast<int>(p.Which);
        auto* slider = new QSlider(Qt::Horizontal, picture);
        slider->setRange(-PictureLimit, PictureLimit);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(10);
        // Rows are 36 pixels apart: the first at y 22, the fourth at y 130.
        MakeInColumn(picture, p.Label, 12, sliderLeft, 22 + i * 36, 356, slider)->setFixedHeight(28);
        *sliders[i] = slider;
    }
    JvXPButtonColorHome = new QPushButton(QString::fromUtf8("기본값"), picture);
    JvXPButtonColorHome->setGeometry(340, 166, 75, 24);

    // Each move, by the user or by filling, reaches the player at once.
    for (const TPictureProperty& p : PictureProperties())
        connect(Slider(p.Which), &QSlider::valueChanged, this,
                [which = p.Which](int value) { SetPictureValue(which, value); });
    connect(JvXPButtonColorHome, &QPushButton::clicked, this, [this] { JvXPButtonColorHomeClick(); });

    QWidget* aspect = AddTab("화면 비율", "영상 출력의 화면 비율을 설정합니다.");
    QGroupBox* shape = MakeGroup(aspect, "화면 비율", QRect(5, 28, 432, 150));
    JvRadioButtonAspectNo = new QRadioButton(QString::fromUtf8("영상의 비율 유지를 하지 않음"), shape);
    JvRadioButtonAspectDefault = new QRadioButton(QString::fromUtf8("화면의 영상 비율을 원본의 영상 비율로 유지(기본값)"), shape);
    JvRadioButtonAspectFull = new QRadioButton(QString::fromUtf8("원본의 영상 비율로 화면의 크기대로 꽉 채움"), shape);
    // Groups the three radios so that only one can be checked at a time; SetShape relies on
    // switching this off.
    shapes_ = new QButtonGroup(this);
    int y = 22;
    for (QRadioButton* radio : {JvRadioButtonAspectNo, JvRadioButtonAspectDefault, JvRadioButtonAspectFull}) {
        radio->move(15, y);
        radio->adjustSize();
        shapes_->addButton(radio);
        y += 26;
    }
    JvComboBoxAspectIndex = MakeLabelled(shape, "화면 비율 설정 : ", 15, 110, 100,
                                         MakeList(shape, {"기본 비율", "4 : 3", "16 : 9", "1.85 : 1", "2.35 : 1"}));
    // The ratio list is disabled while the no-ratio shape is chosen.
    connect(JvRadioButtonAspectNo, &QRadioButton::toggled, this,
            [this](bool on) { JvComboBoxAspectIndex->setEnabled(!on); });

    Tabs->setCurrentIndex(0);
}

// Same order as in Build; a value outside the four indexes past the array.
QSlider* TfrmConfigVideo::Slider(TPictureValue which) const
{
    QSlider* const sliders[] = {JvTrackBarBrightness, JvTrackBarContrast, JvTrackBarSaturation, JvTrackBarHue};
    return sliders[static_cast<int>(which)];
}

void TfrmConfigVideo::SetShape(int aspect)
{
    // Stored shapes map as 2 to no ratio, 0 to the default and 1 to full.
    QRadioButton* chosen = aspect == 2   ? JvRadioButtonAspectNo
                           : aspect == 0 ? JvRadioButtonAspectDefault
                           : aspect == 1 ? JvRadioButtonAspectFull
                                         : nullptr;
    // An unknown shape chooses none of the three.
    shapes_->setExclusive(false);
    // Exclusivity is off here because an exclusive group does not let its checked button be
    // cleared, which the unknown case needs.
    for (QAbstractButton* radio : shapes_->buttons())
        radio->setChecked(radio == chosen);
    shapes_->setExclusive(true);
}

void TfrmConfigVideo::Fill()
{
    for (const TPictureProperty& p : PictureProperties()) {
        const TPictureValue which = p.Which;
        const int stored = PictureSetting(which);
        Slider(which)->setValue(stored);
        // A value outside the range shows clamped; the slider's value then
        // counts as moved even when it already sat at that end.
        if (PictureSetting(which) != Slider(which)->value())
            SetPictureValue(which, Slider(which)->value());
    }
    // Shapes are set without signals from the group, so the ratio list is enabled directly below.
    SetShape(PlayerInfo.ASPECT);
    SetListIndex(JvComboBoxAspectIndex, PlayerInfo.ASPECTINDEX);
    // Matches the toggled connection: the list is disabled exactly when the stored shape is 2.
    JvComboBoxAspectIndex->setEnabled(PlayerInfo.ASPECT != 2);
}

void TfrmConfigVideo::Read(TPlayerSettings& values) const
{
    values.BRIGHTNESS = JvTrackBarBrightness->value();
    values.CONTRAST = JvTrackBarContrast->value();
    values.SATURATION = JvTrackBarSaturation->value();
    values.HUE = JvTrackBarHue->value();
    // The inverse of SetShape; when no radio is checked the shape is saved as 2.
    values.ASPECT = JvRadioButtonAspectDefault->isChecked() ? 0 : JvRadioButtonAspectFull->isChecked() ? 1 : 2;
    values.ASPECTINDEX = JvComboBoxAspectIndex->currentIndex();
}

// Each blocker lasts one pass of the loop, silencing only the slider it wraps.
void TfrmConfigVideo::JvXPButtonColorHomeClick()
{
    // The sliders move silently; the four values then go out in one batch.
    for (const TPictureProperty& p : PictureProperties()) {
        QSignalBlocker quiet(Slider(p.Which));
        Slider(p.Which)->setValue(PictureDefault(p.Which));
    }
    // Called once after all four sliders hold their defaults.
    ResetPictureValues();
}
