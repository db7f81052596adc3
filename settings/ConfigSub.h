/*
 * Declares the subtitle and message page: thirty control pointers that Build fills and that the
 * tables in ConfigSub.cpp pair with settings.
 */
#pragma once
#include "ConfigWidgets.h"

// Forward declarations are enough because the page holds only pointers to these controls.
class QCheckBox;
class QSlider;

// Subtitle and message page: the nineteen style settings and the eleven
// message settings.
class TfrmConfigSub : public TConfigPage {
public:
    explicit TfrmConfigSub(QWidget* parent) : TConfigPage(parent) {}

    void Fill() override;
    void Read(TPlayerSettings& values) const override;

    // Tab "자막"
    TFontList* JvFontComboBoxSubFontName = nullptr;
    TNumberBox* JvSpinEditSubFontSize = nullptr;
    QCheckBox* JvCheckBoxSubFontBold = nullptr;
    QCheckBox* JvCheckBoxSubFontItalic = nullptr;
    TColourList* JvColorComboBoxSubFontColor = nullptr;
    // Range 0 to 255, set by AlphaSlider; the two other alpha sliders use the same range.
    QSlider* JvTrackBarSubFontAlpha = nullptr;
    TColourList* JvColorComboBoxSubFontBorderColor = nullptr;
    QSlider* JvTrackBarSubFontBorderAlpha = nullptr;
    TColourList* JvColorComboBoxSubFontShadowColor = nullptr;
    QSlider* JvTrackBarSubFontShadowAlpha = nullptr;
    // Its position, 0 or 1, is the stored border style.
    QComboBox* JvComboBoxSubFontBorderStyle = nullptr;
    TNumberBox* JvSpinEditSubFontOutline = nullptr;
    TNumberBox* JvSpinEditSubFontShadow = nullptr;
    QComboBox* JvComboBoxSubFontAlignHorizontal = nullptr;
    // Holds the subtitle vertical position as a list index.
    QComboBox* JvComboBoxSubFontVertical = nullptr;
    TNumberBox* JvSpinEditSubFontLineSpacing = nullptr;
    TNumberBox* JvSpinEditSubFontMarginsLeft = nullptr;
    TNumberBox* JvSpinEditSubFontMarginsRight = nullptr;
    TNumberBox* JvSpinEditSubFontMarginsVertical = nullptr;

    // Tab "메시지"
    TFontList* JvFontComboBoxSubMsgFontName = nullptr;
    // The message tab has no alpha sliders, border or shadow controls, which leaves it eleven
    // settings.
    TNumberBox* JvSpinEditSubMsgFontSize = nullptr;
    QCheckBox* JvCheckBoxSubMsgBold = nullptr;
    QCheckBox* JvCheckBoxSubMsgItalic = nullptr;
    TColourList* JvColorComboBoxSubMsgColor = nullptr;
    QComboBox* JvComboBoxSubMsgAlignHorizontal = nullptr;
    QComboBox* JvComboBoxSubMsgAlignVertical = nullptr;
    TNumberBox* JvSpinEditSubMsgLineSpacing = nullptr;
    TNumberBox* JvSpinEditSubMsgMarginsLeft = nullptr;
    TNumberBox* JvSpinEditSubMsgMarginsRight = nullptr;
    TNumberBox* JvSpinEditSubMsgMarginsVertical = nullptr;

protected:
    void Build() override;
};
