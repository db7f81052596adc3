/*
 * Declares the play page, whose seven control pointers are null until Build creates them and are
 * then used by Fill and Read.
 */
#pragma once
#include "ConfigWidgets.h"

class QCheckBox;

// Play page: priority, screen saver, repeat and random, window size.
class TfrmConfigPlay : public TConfigPage {
public:
    explicit TfrmConfigPlay(QWidget* parent) : TConfigPage(parent) {}

    void Fill() override;
    void Read(TPlayerSettings& values) const override;

    QComboBox* JvComboBoxPriority = nullptr;
    QCheckBox* JvCheckBoxScreenSaver = nullptr;
    QCheckBox* JvCheckBoxRandom = nullptr;
    QCheckBox* JvCheckBoxLoop = nullptr;
    QCheckBox* JvCheckBoxFullScreen = nullptr;
    QCheckBox* JvCheckBoxWindowSize = nullptr;
    QComboBox* JvComboBoxWindowSize = nullptr;

protected:
    void Build() override;
};
