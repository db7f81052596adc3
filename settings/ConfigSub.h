#pragma once
#include "ConfigWidgets.h"

class QCheckBox;
class QSlider;

// Subtitle and message page: the nineteen style settings and the eleven
// message settings.
class TfrmConfigSub : public TConfigPage {
public:
    explicit TfrmConfigSub(QWidget* parent);

    void Fill() override;
    void Read(TPlayerSettings& values) const override;

    // Tab "자막"
    TFontList* JvFontComboBoxSubFontName;
    TNumberBox* JvSpinEditSubFontSize;
    QCheckBox* JvCheckBoxSubFontBold;
    QCheckBox* JvCheckBoxSubFontItalic;
    TColourList* JvColorComboBoxSubFontColor;
    QSlider* JvTrackBarSubFontAlpha;
    TColourList* JvColorComboBoxSubFontBorderColor;
    QSlider* JvTrackBarSubFontBorderAlpha;
    TColourList* JvColorComboBoxSubFontShadowColor;
    QSlider* JvTrackBarSubFontShadowAlpha;
    QComboBox* JvComboBoxSubFontBorderStyle;
    TNumberBox* JvSpinEditSubFontOutline;
    TNumberBox* JvSpinEditSubFontShadow;
    QComboBox* JvComboBoxSubFontAlignHorizontal;
    QComboBox* JvComboBoxSubFontVertical;
    TNumberBox* JvSpinEditSubFontLineSpacing;
    TNumberBox* JvSpinEditSubFontMarginsLeft;
    TNumberBox* JvSpinEditSubFontMarginsRight;
    TNumberBox* JvSpinEditSubFontMarginsVertical;

    // Tab "메시지"
    TFontList* JvFontComboBoxSubMsgFontName;
    TNumberBox* JvSpinEditSubMsgFontSize;
    QCheckBox* JvCheckBoxSubMsgBold;
    QCheckBox* JvCheckBoxSubMsgItalic;
    TColourList* JvColorComboBoxSubMsgColor;
    QComboBox* JvComboBoxSubMsgAlignHorizontal;
    QComboBox* JvComboBoxSubMsgAlignVertical;
    TNumberBox* JvSpinEditSubMsgLineSpacing;
    TNumberBox* JvSpinEditSubMsgMarginsLeft;
    TNumberBox* JvSpinEditSubMsgMarginsRight;
    TNumberBox* JvSpinEditSubMsgMarginsVertical;
};
