#pragma once
#include "ConfigWidgets.h"

class QCheckBox;

// General page: the ten "CONFIGGENERAL" boxes.
class TfrmConfigGeneral : public TConfigPage {
public:
    explicit TfrmConfigGeneral(QWidget* parent);

    void Fill() override;
    void Read(TPlayerSettings& values) const override;

    QCheckBox* JvCheckBoxGeneralAlwaysTop;
    QCheckBox* JvCheckBoxGeneralPlayingTop;
    QCheckBox* JvCheckBoxGeneralSubShow;
    QCheckBox* JvCheckBoxGeneralMsgShow;
    QCheckBox* JvCheckBoxGeneralAutoSort;
    QCheckBox* JvCheckBoxGeneralNearFileAdd;
    QCheckBox* JvCheckBoxGeneralStartPosition;
    QCheckBox* JvCheckBoxGeneralLoadPlayList;
    QCheckBox* JvCheckBoxGeneralMultiExecute;
    QCheckBox* JvCheckBoxGeneralMinimizePause;

private:
    struct Box {
        QCheckBox* TfrmConfigGeneral::*Control;
        bool TPlayerSettings::*Setting;
    };
    static const Box Boxes[10];
};
