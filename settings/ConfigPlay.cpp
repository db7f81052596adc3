/*
 * Builds the play settings page and moves values between its controls and the settings. Build
 * creates one tab with a priority list, screen-saver, random and loop boxes, and a window-size box
 * that enables its size list. Fill shows PlayerInfo in the controls and Read stores the control
 * states into a given record, so both need Build to have run first.
 */
#include "ConfigPlay.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

void TfrmConfigPlay::Build()
{
    QWidget* sheet = AddTab("재생", "재생에 관련된 사항을 설정합니다.");

    QGroupBox* play = MakeGroup(sheet, "재생 설정", QRect(5, 28, 432, 134));
    // The position of the chosen entry is stored as PLAYPRIORITY, so reordering these texts
    // changes what saved numbers mean.
    JvComboBoxPriority = MakeLabelled(play, "작업 우선권 : ", 15, 22, 120,
                                      MakeList(play, {"실시간", "높음", "보통 이상", "보통", "보통 이하", "매우 낮음"}));
    MakeLabel(play, "작업 우선권을 설정하여서 동영상 재생시의 끊김 현상을 줄일 수 있습니다.", 15, 52);
    JvCheckBoxScreenSaver = MakeCheck(play, "동영상 재생 중 화면 보호기 작동 금지", 15, 78);
    JvCheckBoxRandom = MakeCheck(play, "목록 랜덤재생", 15, 104);
    JvCheckBoxLoop = MakeCheck(play, "목록 반복재생", 200, 104);

    QGroupBox* size = MakeGroup(sheet, "화면 크기", QRect(5, 168, 432, 96));
    JvCheckBoxFullScreen = MakeCheck(size, "플레이어 실행 시 전체 화면으로 자동 전환", 15, 22);
    JvCheckBoxWindowSize = MakeCheck(size, "동영상 재생시 화면 크기 변경", 15, 48);
    // The list position is stored as PLAYWINDOWSIZEINDEX, so the order of these five entries is
    // part of the saved format.
    JvComboBoxWindowSize = MakeList(size, {" x 0.5 (50%)  로 변경", " x 1.0 (100%) 로 변경",
                                           " x 2.0 (200%) 로 변경", "바탕화면에 맞추기", "전체 화면"});
    JvComboBoxWindowSize->setGeometry(200, 46, 150, 21);

    // Keeps the size list usable only while its box is checked.
    connect(JvCheckBoxWindowSize, &QCheckBox::toggled, JvComboBoxWindowSize, &QWidget::setEnabled);
}

void TfrmConfigPlay::Fill()
{
    SetListIndex(JvComboBoxPriority, PlayerInfo.PLAYPRIORITY);
    JvCheckBoxScreenSaver->setChecked(PlayerInfo.PLAYSCREENSAVER);
    JvCheckBoxRandom->setChecked(PlayerInfo.PLAYRANDOM);
    JvCheckBoxLoop->setChecked(PlayerInfo.PLAYLOOP);
    JvCheckBoxFullScreen->setChecked(PlayerInfo.PLAYFULLSCREEN);
    JvCheckBoxWindowSize->setChecked(PlayerInfo.PLAYWINDOWSIZE);
    SetListIndex(JvComboBoxWindowSize, PlayerInfo.PLAYWINDOWSIZEINDEX);
    // Set directly because setChecked emits toggled only when the state changes, so the connection
    // alone may leave the list in the wrong state.
    JvComboBoxWindowSize->setEnabled(PlayerInfo.PLAYWINDOWSIZE);
}

void TfrmConfigPlay::Read(TPlayerSettings& values) const
{
    // Lists are stored by position; a list with no current entry gives -1.
    values.PLAYPRIORITY = JvComboBoxPriority->currentIndex();
    values.PLAYSCREENSAVER = JvCheckBoxScreenSaver->isChecked();
    values.PLAYRANDOM = JvCheckBoxRandom->isChecked();
    values.PLAYLOOP = JvCheckBoxLoop->isChecked();
    values.PLAYFULLSCREEN = JvCheckBoxFullScreen->isChecked();
    values.PLAYWINDOWSIZE = JvCheckBoxWindowSize->isChecked();
    values.PLAYWINDOWSIZEINDEX = JvComboBoxWindowSize->currentIndex();
}
