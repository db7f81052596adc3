#pragma once
#include "ConfigWidgets.h"

class QCheckBox;

// Play page: priority, screen saver, repeat and random, window size.
class TfrmConfigPlay : public TConfigPage {
public:
    explicit TfrmConfigPlay(QWidget* parent);

    void Fill() override;
    void Read(TPlayerSettings& values) const override;

    QComboBox* JvComboBoxPriority;
    QCheckBox* JvCheckBoxScreenSaver;
    QCheckBox* JvCheckBoxRandom;
    QCheckBox* JvCheckBoxLoop;
    QCheckBox* JvCheckBoxFullScreen;
    QCheckBox* JvCheckBoxWindowSize;
    QComboBox* JvComboBoxWindowSize;
};
