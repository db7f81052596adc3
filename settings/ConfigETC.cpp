/*
 * Builds the file-association tab: a list of extensions with a tick each, plus buttons to tick all
 * or none. Fill rebuilds the rows from FileExtensions and ticks those that IsAssociated reports
 * for ProgramName. Rows hands every row back for the apply. A tick change in the first column
 * makes rows of the same MIME type follow through TickSameType, and mirroring_ keeps the changes
 * it makes from starting it again.
 */
#include "ConfigETC.h"

#include "Associations.h"
#include "ProgramPaths.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

void TfrmConfigETC::Build()
{
    auto* sheet = new QWidget;
    Tabs->addTab(sheet, QString::fromUtf8("파일 연결"));
    JvLabelFileExt = MakeLabel(sheet, "선택된 미디어 형식은 토반 플레이어를 기본으로 사용하게 됩니다.", 5, 8);

    JvListViewList = new QTreeWidget(sheet);
    JvListViewList->setGeometry(2, 27, 436, 212);
    JvListViewList->setRootIsDecorated(false);
    JvListViewList->setColumnCount(2);
    JvListViewList->setHeaderLabels({QString::fromUtf8("확장자"), QString::fromUtf8("설명")});
    JvListViewList->header()->setStretchLastSection(false);
    JvListViewList->setColumnWidth(0, 70);
    JvListViewList->setColumnWidth(1, 345);

    JvXPButtonSelect = new QPushButton(QString::fromUtf8("모두 선택"), sheet);
    JvXPButtonSelect->setGeometry(288, 245, 75, 24);
    JvXPButtonCancel = new QPushButton(QString::fromUtf8("모두 취소"), sheet);
    JvXPButtonCancel->setGeometry(365, 245, 75, 24);
    connect(JvXPButtonSelect, &QPushButton::clicked, this, [this] { JvXPButtonSelectClick(); });
    connect(JvXPButtonCancel, &QPushButton::clicked, this, [this] { JvXPButtonCancelClick(); });
    connect(JvListViewList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
        // itemChanged also fires for text edits. Only column 0, where the tick sits, starts the
        // mirroring.
        if (column == 0)
            TickSameType(row);
    });

    // Build fills the list once itself. TfrmConfig also calls Fill on every showing.
    Fill();
}

void TfrmConfigETC::Fill()
{
    // Clearing deletes the old rows, so ticks that were never applied are lost.
    JvListViewList->clear();
    for (const TFileExtension& ext : FileExtensions()) {
        auto* row = new QTreeWidgetItem(JvListViewList, {QString::fromStdString(ext.Extension),
                                                         QString::fromStdString(ext.Description)});
        const bool owned = IsAssociated(ext.Extension, ProgramName);
        row->setCheckState(0, owned ? Qt::Checked : Qt::Unchecked);
    }
}

// Column 0's text is returned as shown in the list, one entry per row.
std::vector<TAssociationRow> TfrmConfigETC::Rows() const
{
    std::vector<TAssociationRow> rows;
    for (int i = 0; i < JvListViewList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = JvListViewList->topLevelItem(i);
        rows.emplace_back(row->text(0).toStdString(), row->checkState(0) == Qt::Checked);
    }
    return rows;
}

// The desktop keeps one default per MIME type, so the rows of a type (".mpg",
// ".mpeg", ...) are ticked and unticked together.
void TfrmConfigETC::TickSameType(QTreeWidgetItem* changed)
{
    // Each setCheckState below emits itemChanged again, which would re-enter here. The flag makes
    // those nested calls return at once. For example, ticking a row ticks its same-type rows
    // without each of them starting its own pass.
    if (mirroring_)
        return;
    mirroring_ = true;
    const std::string type = MimeTypeOf(changed->text(0).toStdString());
    for (int i = 0; i < JvListViewList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = JvListViewList->topLevelItem(i);
        if (row != changed && MimeTypeOf(row->text(0).toStdString()) == type)
            row->setCheckState(0, changed->checkState(0));
    }
    mirroring_ = false;
}

void TfrmConfigETC::TickAll(bool on)
{
    // Each change also runs TickSameType, which sets the same value on matching rows, so the end
    // result is still all on or all off.
    for (int i = 0; i < JvListViewList->topLevelItemCount(); ++i)
        JvListViewList->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

void TfrmConfigETC::JvXPButtonSelectClick()
{
    TickAll(true);
}

void TfrmConfigETC::JvXPButtonCancelClick()
{
    TickAll(false);
}
