/*
 * Declares the General settings page: eleven check boxes, each shown from and read back into one
 * bool setting. Build creates the boxes, Fill shows the current values and Read stores the box
 * states into a settings record.
 */
#pragma once
#include "ConfigWidgets.h"

class QCheckBox;

// General page: the ten "CONFIGGENERAL" boxes.
class TfrmConfigGeneral : public TConfigPage {
public:
    // The boxes are created later by Build, so every box pointer stays null until then.
    explicit TfrmConfigGeneral(QWidget* parent) : TConfigPage(parent) {}

    void Fill() override;
    void Read(TPlayerSettings& values) const override;

    QCheckBox* JvCheckBoxGeneralAlwaysTop = nullptr;
    QCheckBox* JvCheckBoxGeneralPlayingTop = nullptr;
    QCheckBox* JvCheckBoxGeneralSubShow = nullptr;
    QCheckBox* JvCheckBoxGeneralMsgShow = nullptr;
    QCheckBox* JvCheckBoxGeneralAutoSort = nullptr;
    QCheckBox* JvCheckBoxGeneralNearFileAdd = nullptr;
    QCheckBox* JvCheckBoxGeneralStartPosition = nullptr;
    QCheckBox* JvCheckBoxGeneralLoadPlayList = nullptr;
    QCheckBox* JvCheckBoxGeneralMultiExecute = nullptr;
    QCheckBox* JvCheckBoxGeneralMinimizePause = nullptr;
    QCheckBox* JvCheckBoxGeneralSeekPreview = nullptr;

protected:
    void Build() override;

private:
    // Each Box pairs one check-box member of this page with the bool member of TPlayerSettings
    // that it shows.
    struct Box {
        QCheckBox* TfrmConfigGeneral::*Control;
        bool TPlayerSettings::*Setting;
    };
    // One entry per box field above, eleven in all.
    static const Box Boxes[11];
};
