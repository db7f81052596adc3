/*
 * The general page: eleven check boxes tied to eleven bool settings through the Boxes table. Build
 * creates the boxes, and Fill and Read walk the table in both directions. Two toggled handlers
 * keep the two on-top boxes from both being ticked.
 */
#include "ConfigGeneral.h"

#include <QCheckBox>
#include <QGroupBox>

using G = TfrmConfigGeneral;
using S = TPlayerSettings;

// Order matters: Build labels entries 2 to 10 from its rows list by position, so rows[0], "화면에 자막
// 보이기", belongs to Boxes[2], the subtitle box.
const G::Box G::Boxes[11] = {
    {&G::JvCheckBoxGeneralAlwaysTop, &S::GENERALALWAYSTOP},
    {&G::JvCheckBoxGeneralPlayingTop, &S::GENERALPLAYINGTOP},
    {&G::JvCheckBoxGeneralSubShow, &S::GENERALSUBSHOW},
    {&G::JvCheckBoxGeneralMsgShow, &S::GENERALMSGSHOW},
    {&G::JvCheckBoxGeneralAutoSort, &S::GENERALAUTOSORT},
    {&G::JvCheckBoxGeneralNearFileAdd, &S::GENERALNEARFILEADD},
    {&G::JvCheckBoxGeneralStartPosition, &S::GENERALSTARTPOSITION},
    {&G::JvCheckBoxGeneralLoadPlayList, &S::GENERALLOADPLAYLIST},
    {&G::JvCheckBoxGeneralMultiExecute, &S::GENERALMULTIEXECUTE},
    {&G::JvCheckBoxGeneralMinimizePause, &S::GENERALMINIMIZEPAUSE},
    {&G::JvCheckBoxGeneralSeekPreview, &S::GENERALSEEKPREVIEW},
};

void TfrmConfigGeneral::Build()
{
    QWidget* sheet = AddTab("일반", "프로그램의 일반적인 사항을 설정합니다.");
    QGroupBox* group = MakeGroup(sheet, "일반 설정", QRect(5, 28, 432, 259));

    // The two on-top boxes share the first row, the others one per row.
    JvCheckBoxGeneralAlwaysTop = MakeCheck(group, "항상 위에", 20, 20);
    // Second column of the first row.
    JvCheckBoxGeneralPlayingTop = MakeCheck(group, "재생시만 위에", 236, 20);
    const char* const rows[] = {
        "화면에 자막 보이기", "화면에 메시지 보이기", "재생목록에 파일추가시 자동정렬",
        "비슷한 파일 열기", "파일 열때 최근 재생 위치부터 시작",
        "살행시 마지막으로 재생한 파일 목록 불러오기", "플레이어 다중 실행 허용",
        "최소화 버튼 클릭시 일시정지", "탐색바에 미리보기 화면 보이기"};
    // Rows are 23 apart from y = 44, so the ninth is at 228, inside the 259-high group.
    for (int i = 0; i < 9; ++i)
        this->*(Boxes[i + 2].Control) = MakeCheck(group, rows[i], 20, 44 + i * 23);

    // Only one of the two on-top modes at a time.
    connect(JvCheckBoxGeneralAlwaysTop, &QCheckBox::toggled, this, [this](bool on) {
        // Unticking one box never ticks the other, so both may be off.
        if (on)
            JvCheckBoxGeneralPlayingTop->setChecked(false);
    });
    connect(JvCheckBoxGeneralPlayingTop, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            JvCheckBoxGeneralAlwaysTop->setChecked(false);
    });
}

void TfrmConfigGeneral::Fill()
{
    // Fill goes in table order. If both on-top values are stored true, ticking the second box
    // unticks the first, and only playing-on-top ends up shown.
    for (const Box& box : Boxes)
        (this->*box.Control)->setChecked(PlayerInfo.*box.Setting);
}

void TfrmConfigGeneral::Read(TPlayerSettings& values) const
{
    // Only the eleven general fields are written; the rest of the record is untouched.
    for (const Box& box : Boxes)
        values.*box.Setting = (this->*box.Control)->isChecked();
}
