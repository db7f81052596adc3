/*
 * Builds the audio page's equalizer, a use switch and ten vertical sliders, and moves values
 * between those controls and PlayerInfo. The Bands table ties each slider member to its label and
 * its int setting. Build, Fill and Read therefore walk the same ten entries in the same order.
 */
#include "ConfigAudio.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>

namespace {

using A = TfrmConfigAudio;
using S = TPlayerSettings;

// Two member pointers let one loop reach both the page's slider and the record's matching band.
struct Band {
    const char* Label;
    QSlider* A::*Control;
    int S::*Setting;
};

constexpr Band Bands[] = {
    {"31", &A::JvTrackBarAudioEQ31, &S::AUDIOEQ31},    {"62", &A::JvTrackBarAudioEQ62, &S::AUDIOEQ62},
    {"125", &A::JvTrackBarAudioEQ125, &S::AUDIOEQ125}, {"250", &A::JvTrackBarAudioEQ250, &S::AUDIOEQ250},
    {"500", &A::JvTrackBarAudioEQ500, &S::AUDIOEQ500}, {"1K", &A::JvTrackBarAudioEQ1K, &S::AUDIOEQ1K},
    {"2K", &A::JvTrackBarAudioEQ2K, &S::AUDIOEQ2K},    {"4K", &A::JvTrackBarAudioEQ4K, &S::AUDIOEQ4K},
    {"8K", &A::JvTrackBarAudioEQ8K, &S::AUDIOEQ8K},    {"16K", &A::JvTrackBarAudioEQ16K, &S::AUDIOEQ16K},
};

} // namespace

void TfrmConfigAudio::Build()
{
    QWidget* sheet = AddTab("소리", "소리 출력에 관련된 사항을 설정합니다.");
    QGroupBox* group = MakeGroup(sheet, "이퀄라이저", QRect(5, 28, 432, 236));
    JvCheckBoxAudioEQUse = MakeCheck(group, "사용하기", 15, 20);

    auto* frame = new QFrame(group);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(10, 46, 412, 180);
    int x = 12;
    for (const Band& band : Bands) {
        auto* slider = new QSlider(Qt::Vertical, frame);
        // Ticks every 3 across -12..12 give nine tick marks. Read can only return values in this
        // range.
        slider->setRange(-12, 12);
        slider->setTickPosition(QSlider::TicksBothSides);
        slider->setTickInterval(3);
        slider->setGeometry(x, 8, 30, 140);
        auto* label = new QLabel(QString::fromUtf8(band.Label), frame);
        label->setAlignment(Qt::AlignHCenter);
        label->setGeometry(x - 4, 152, 38, 16);
        // Stores the new slider in its named member, which Fill and Read then use.
        this->*band.Control = slider;
        // Sliders sit 40 apart from x = 12, so the tenth is at 372 and ends at 402, inside the
        // 412-wide frame.
        x += 40;
    }
}

void TfrmConfigAudio::Fill()
{
    JvCheckBoxAudioEQUse->setChecked(PlayerInfo.AUDIOEQUSE);
    for (const Band& band : Bands)
        (this->*band.Control)->setValue(PlayerInfo.*band.Setting);   // clamps to -12..12
}

// Writes only AUDIOEQUSE and the ten bands. A stored band of 15 shows as 12 after Fill and comes
// back as 12.
void TfrmConfigAudio::Read(TPlayerSettings& values) const
{
    values.AUDIOEQUSE = JvCheckBoxAudioEQUse->isChecked();
    for (const Band& band : Bands)
        values.*band.Setting = (this->*band.Control)->value();
}
