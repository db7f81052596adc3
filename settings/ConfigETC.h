#pragma once
#include "ConfigApply.h"
#include "ConfigWidgets.h"

#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// File-association page: a tick per extension, rebuilt from the desktop's
// defaults each time it is shown; nothing changes before the dialog's apply.
class TfrmConfigETC : public TConfigPage {
public:
    explicit TfrmConfigETC(QWidget* parent) : TConfigPage(parent) {}

    // Empties the list, fills it again and ticks what the program owns.
    void Fill() override;
    void Read(TPlayerSettings&) const override {}
    // Every row's extension and tick, in list order.
    std::vector<TAssociationRow> Rows() const;

    QLabel* JvLabelFileExt = nullptr;
    QTreeWidget* JvListViewList = nullptr;
    QPushButton* JvXPButtonSelect = nullptr;
    QPushButton* JvXPButtonCancel = nullptr;

    void JvXPButtonSelectClick();
    void JvXPButtonCancelClick();

protected:
    void Build() override;

private:
    void TickAll(bool on);
    void TickSameType(QTreeWidgetItem* changed);
    bool mirroring_ = false;
};
