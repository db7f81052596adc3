/*
 * Builds the subtitle and message pages and moves their thirty settings with six tables instead of
 * one statement per control. Each table row pairs a control member of TfrmConfigSub with the
 * TPlayerSettings member it shows, grouped by control kind. Fill loops over all rows copying from
 * PlayerInfo into the controls, and Read loops over them copying the other way, so a new control
 * needs its field, its creation in Build and one row in the table of its kind. Fill and Read
 * dereference the control pointers, so Build must run first.
 */
#include "ConfigSub.h"


#include <QCheckBox>
#include <QGroupBox>
#include <QSlider>

namespace {

using F = TfrmConfigSub;
using S = TPlayerSettings;

// Which control shows which setting, by kind of control.
struct FontRow { TFontList* F::*Control; std::string S::*Setting; };
// The row types differ only in control and setting type, which lets each loop call the matching
// getter and setter without casts.
struct NumberRow { TNumberBox* F::*Control; int S::*Setting; };
struct CheckRow { QCheckBox* F::*Control; bool S::*Setting; };
struct ColourRow { TColourList* F::*Control; TColor S::*Setting; };
struct SliderRow { QSlider* F::*Control; int S::*Setting; };
struct ListRow { QComboBox* F::*Control; int S::*Setting; };

// Together the six tables hold thirty rows: two fonts, twelve numbers, four checks, four colours,
// three sliders and five lists.
constexpr FontRow Fonts[] = {
    {&F::JvFontComboBoxSubFontName, &S::SUBFONTNAME},
    {&F::JvFontComboBoxSubMsgFontName, &S::SUBMSGFONTNAME},
};
constexpr NumberRow Numbers[] = {
    {&F::JvSpinEditSubFontSize, &S::SUBFONTSIZE},
    {&F::JvSpinEditSubFontOutline, &S::SUBFONTOUTLINE},
    {&F::JvSpinEditSubFontShadow, &S::SUBFONTSHADOW},
    {&F::JvSpinEditSubFontLineSpacing, &S::SUBFONTLINESPACING},
    {&F::JvSpinEditSubFontMarginsLeft, &S::SUBFONTMARGINSLEFT},
    {&F::JvSpinEditSubFontMarginsRight, &S::SUBFONTMARGINSRIGHT},
    {&F::JvSpinEditSubFontMarginsVertical, &S::SUBFONTMARGINSVERTICAL},
    {&F::JvSpinEditSubMsgFontSize, &S::SUBMSGFONTSIZE},
    {&F::JvSpinEditSubMsgLineSpacing, &S::SUBMSGLINESPACING},
    {&F::JvSpinEditSubMsgMarginsLeft, &S::SUBMSGMARGINSLEFT},
    {&F::JvSpinEditSubMsgMarginsRight, &S::SUBMSGMARGINSRIGHT},
    {&F::JvSpinEditSubMsgMarginsVertical, &S::SUBMSGMARGINSVERTICAL},
};
constexpr CheckRow Checks[] = {
    {&F::JvCheckBoxSubFontBold, &S::SUBFONTBOLD},
    {&F::JvCheckBoxSubFontItalic, &S::SUBFONTITALIC},
    {&F::JvCheckBoxSubMsgBold, &S::SUBMSGBOLD},
    {&F::JvCheckBoxSubMsgItalic, &S::SUBMSGITALIC},
};
constexpr ColourRow Colours[] = {
    {&F::JvColorComboBoxSubFontColor, &S::SUBFONTCOLOR},
    {&F::JvColorComboBoxSubFontBorderColor, &S::SUBFONTBORDERCOLOR},
    {&F::JvColorComboBoxSubFontShadowColor, &S::SUBFONTSHADOWCOLOR},
    {&F::JvColorComboBoxSubMsgColor, &S::SUBMSGCOLOR},
};
constexpr SliderRow Sliders[] = {
    {&F::JvTrackBarSubFontAlpha, &S::SUBFONTALPHA},
    {&F::JvTrackBarSubFontBorderAlpha, &S::SUBFONTBORDERALPHA},
    {&F::JvTrackBarSubFontShadowAlpha, &S::SUBFONTSHADOWALPHA},
};
// These store list positions, so the order of entries given to MakeList in Build is the saved
// meaning of each number.
constexpr ListRow Lists[] = {
    {&F::JvComboBoxSubFontBorderStyle, &S::SUBFONTBORDERSTYLE},
    {&F::JvComboBoxSubFontAlignHorizontal, &S::SUBFONTALIGNHORIZONTAL},
    {&F::JvComboBoxSubFontVertical, &S::SUBFONTALIGNVERTICAL},
    {&F::JvComboBoxSubMsgAlignHorizontal, &S::SUBMSGALIGNHORIZONTAL},
    {&F::JvComboBoxSubMsgAlignVertical, &S::SUBMSGALIGNVERTICAL},
};

// The stored alpha values use the same 0 to 255 range the slider allows.
QSlider* AlphaSlider(QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, 255);
    return slider;
}

// The font group of both tabs: face, size, Bold, Italic on one row.
void FontRowControls(QWidget* group, TFontList*& face, TNumberBox*& size, QCheckBox*& bold,
                     QCheckBox*& italic)
{
    face = MakeLabelled(group, "글꼴 : ", 10, 20, 150, new TFontList(group));
    size = MakeLabelled(group, "크기 : ", 215, 20, 55, new TNumberBox(group));
    bold = MakeCheck(group, "Bold", 320, 22);
    italic = MakeCheck(group, "Italic", 370, 22);
}

} // namespace

// Creates both tabs and every control the tables name; a table row whose control is not made here
// would be dereferenced as null by Fill and Read.
void TfrmConfigSub::Build()
{
    // Tab "자막"
    QWidget* sub = AddTab("자막", "자막의 출력 방식과 글꼴등을 설정할 수 있습니다.");
    QGroupBox* font = MakeGroup(sub, "자막 글꼴", QRect(5, 26, 432, 50));
    FontRowControls(font, JvFontComboBoxSubFontName, JvSpinEditSubFontSize, JvCheckBoxSubFontBold,
                    JvCheckBoxSubFontItalic);

    QGroupBox* colour = MakeGroup(sub, "자막 색상 && 투명도", QRect(5, 80, 432, 100));
    // The colour column starts at x 10 plus the width of this label text, so the three colour
    // lists share one left edge.
    const int colourX = 10 + LabelWidth(colour, "윤곽선 : ");
    JvColorComboBoxSubFontColor = MakeInColumn(colour, "자막 : ", 10, colourX, 20, 50, new TColourList(colour));
    JvColorComboBoxSubFontBorderColor = MakeInColumn(colour, "윤곽선 : ", 10, colourX, 46, 50, new TColourList(colour));
    JvColorComboBoxSubFontShadowColor = MakeInColumn(colour, "그림자 : ", 10, colourX, 72, 50, new TColourList(colour));
    JvTrackBarSubFontAlpha = AlphaSlider(colour);
    JvTrackBarSubFontBorderAlpha = AlphaSlider(colour);
    JvTrackBarSubFontShadowAlpha = AlphaSlider(colour);
    // The sliders sit 54 pixels after the colour column, just past the 50-pixel-wide colour lists.
    JvTrackBarSubFontAlpha->setGeometry(colourX + 54, 20, 100, 21);
    JvTrackBarSubFontBorderAlpha->setGeometry(colourX + 54, 46, 100, 21);
    JvTrackBarSubFontShadowAlpha->setGeometry(colourX + 54, 72, 100, 21);
    // The second column starts at x 232 plus the width of its label text.
    const int styleX = 232 + LabelWidth(colour, "윤곽선 종류 : ");
    // The chosen position is stored as SUBFONTBORDERSTYLE.
    JvComboBoxSubFontBorderStyle = MakeInColumn(colour, "윤곽선 종류 : ", 232, styleX, 20, 100,
                                                MakeList(colour, {"Outline", "Qpaque box"}));
    JvSpinEditSubFontOutline = MakeInColumn(colour, "윤곽선 두께 : ", 232, styleX, 46, 60, new TNumberBox(colour));
    JvSpinEditSubFontShadow = MakeInColumn(colour, "그림자 깊이 : ", 232, styleX, 72, 60, new TNumberBox(colour));

    QGroupBox* place = MakeGroup(sub, "자막 위치 && 여백", QRect(5, 184, 432, 78));
    const int alignX = 10 + LabelWidth(place, "가로 위치 : ");
    JvComboBoxSubFontAlignHorizontal = MakeInColumn(place, "가로 위치 : ", 10, alignX, 20, 70,
                                                    MakeList(place, {"왼쪽", "가운데", "오른쪽"}));
    JvComboBoxSubFontVertical = MakeInColumn(place, "세로 위치 : ", 10, alignX, 48, 70,
                                             MakeList(place, {"아래", "중간", "위"}));
    // Each of the two number columns takes its left edge from one label's width plus its own fixed
    // start.
    const int leftX = 162 + LabelWidth(place, "줄간 여백 : ");
    JvSpinEditSubFontLineSpacing = MakeInColumn(place, "줄간 여백 : ", 162, leftX, 20, 52, new TNumberBox(place));
    JvSpinEditSubFontMarginsLeft = MakeInColumn(place, "왼쪽 여백 : ", 162, leftX, 48, 52, new TNumberBox(place));
    const int rightX = 294 + LabelWidth(place, "오른쪽 여백 : ");
    JvSpinEditSubFontMarginsRight = MakeInColumn(place, "오른쪽 여백 : ", 294, rightX, 20, 52, new TNumberBox(place));
    JvSpinEditSubFontMarginsVertical = MakeInColumn(place, "상하 여백 : ", 294, rightX, 48, 52, new TNumberBox(place));

    // Tab "메시지"
    QWidget* msg = AddTab("메시지", "메시지의 출력 방식과 글꼴등을 설정할 수 있습니다.");
    QGroupBox* msgFont = MakeGroup(msg, "메시지 글꼴", QRect(5, 26, 432, 50));
    FontRowControls(msgFont, JvFontComboBoxSubMsgFontName, JvSpinEditSubMsgFontSize, JvCheckBoxSubMsgBold,
                    JvCheckBoxSubMsgItalic);

    QGroupBox* msgColour = MakeGroup(msg, "메시지 색상", QRect(5, 80, 432, 48));
    JvColorComboBoxSubMsgColor = MakeLabelled(msgColour, "메시지 : ", 10, 18, 50, new TColourList(msgColour));

    QGroupBox* msgPlace = MakeGroup(msg, "메시지 위치 && 여백", QRect(5, 132, 432, 78));
    // Reuses the x positions measured on the subtitle tab, so the message controls line up with
    // the subtitle ones.
    JvComboBoxSubMsgAlignHorizontal = MakeInColumn(msgPlace, "가로 위치 : ", 10, alignX, 20, 70,
                                                   MakeList(msgPlace, {"왼쪽", "가운데", "오른쪽"}));
    JvComboBoxSubMsgAlignVertical = MakeInColumn(msgPlace, "세로 위치 : ", 10, alignX, 48, 70,
                                                 MakeList(msgPlace, {"아래", "중간", "위"}));
    JvSpinEditSubMsgLineSpacing = MakeInColumn(msgPlace, "줄간 여백 : ", 162, leftX, 20, 52, new TNumberBox(msgPlace));
    JvSpinEditSubMsgMarginsLeft = MakeInColumn(msgPlace, "왼쪽 여백 : ", 162, leftX, 48, 52, new TNumberBox(msgPlace));
    JvSpinEditSubMsgMarginsRight = MakeInColumn(msgPlace, "오른쪽 여백 : ", 294, rightX, 20, 52, new TNumberBox(msgPlace));
    JvSpinEditSubMsgMarginsVertical = MakeInColumn(msgPlace, "상하 여백 : ", 294, rightX, 48, 52, new TNumberBox(msgPlace));

    // Opens on the subtitle tab.
    Tabs->setCurrentIndex(0);
}

// Always reads the global PlayerInfo, not a record passed in.
void TfrmConfigSub::Fill()
{
    for (const FontRow& r : Fonts)
        (this->*r.Control)->SetFace(PlayerInfo.*r.Setting);
    for (const NumberRow& r : Numbers)
        (this->*r.Control)->SetValue(PlayerInfo.*r.Setting);
    for (const CheckRow& r : Checks)
        (this->*r.Control)->setChecked(PlayerInfo.*r.Setting);
    for (const ColourRow& r : Colours)
        (this->*r.Control)->SetColour(PlayerInfo.*r.Setting);
    for (const SliderRow& r : Sliders)
        (this->*r.Control)->setValue(PlayerInfo.*r.Setting);   // clamps to 0..255
    for (const ListRow& r : Lists)
        SetListIndex(this->*r.Control, PlayerInfo.*r.Setting);
}

// Only the thirty settings in the tables are written; every other member of values is left as it
// was.
void TfrmConfigSub::Read(TPlayerSettings& values) const
{
    for (const FontRow& r : Fonts)
        values.*r.Setting = (this->*r.Control)->Face();
    for (const NumberRow& r : Numbers)
        values.*r.Setting = (this->*r.Control)->Value();
    for (const CheckRow& r : Checks)
        values.*r.Setting = (this->*r.Control)->isChecked();
    for (const ColourRow& r : Colours)
        values.*r.Setting = (this->*r.Control)->Colour();
    for (const SliderRow& r : Sliders)
        values.*r.Setting = (this->*r.Control)->value();
    for (const ListRow& r : Lists)
        values.*r.Setting = (this->*r.Control)->currentIndex();
}
