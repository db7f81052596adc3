#pragma once
#include <QAbstractListModel>
#include <QListView>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "PlayList.h"
#include "PlayListView.h"

class TWindowMover;
class TSkinImage;
class TFocusButton;
class TfrmPlayList;

// The texts of the list control, kept as UTF-8 end to end in one buffer and
// made into QStrings only for the rows the view asks about: a list of
// 100,000 entries holds neither an item object nor a string per entry.
class TFileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    std::string_view Text(int row) const;
    // Takes a text while the views wait; Commit shows the taken ones as rows.
    void Add(std::string_view text);
    int Pending() const { return static_cast<int>(pending_.size()); }
    void Commit();
    void RemoveRow(int row);
    // Keeps the rows not marked gone (selection and current row are dropped).
    void Keep(const std::vector<char>& gone);
    // No rows, nothing pending.
    void Clear();
    void Swap(int a, int b);

private:
    struct Span {
        uint32_t Start;
        uint32_t Size;
    };
    // Removed rows leave their bytes here until the next Keep or Clear.
    std::string bytes_;
    std::vector<Span> rows_;
    std::vector<Span> pending_;
};

// The list control: draws its own items (black, yellow text, 18 px per line,
// long names wrapped), several items selectable.
class TFileListBox : public QListView, public PlayListView {
    Q_OBJECT
public:
    explicit TFileListBox(QWidget* parent = nullptr);
    ~TFileListBox() override;

    // The focused row becomes this one, the only one selected.
    void setCurrentRow(int row);

    int ItemCount() const override;
    std::string ItemText(int index) const override;
    void AppendItem(const std::string& text) override;
    void RemoveItems(const std::vector<int>& ascending) override;
    void ClearItems() override;
    void SwapItems(int a, int b) override;
    bool IsSelected(int index) const override;
    // -1 selects or deselects every item.
    void SetSelected(int index, bool selected) override;
    void SelectAllItems() override;
    std::vector<int> SelectedIndexes() const override;
    int FocusedItem() const override;
    void BeginUpdate() override;
    void EndUpdate() override;

    // Pixel height of one wrapped line.
    static constexpr int LineHeight = 18;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void flush() const;
    TFileListModel* model_;   // holds what is appended while updates are held
    int depth_ = 0;
};

// Docked parts of the playlist form: a press on them (or on a picture of
// theirs) is the form's window drag.
class TPlayListDock : public QWidget {
    Q_OBJECT
public:
    explicit TPlayListDock(TfrmPlayList* owner);

protected:
    void mousePressEvent(QMouseEvent*) override;
    TfrmPlayList* owner_;
};

class TfrmPlayListTitle : public TPlayListDock {
    Q_OBJECT
public:
    explicit TfrmPlayListTitle(TfrmPlayList* owner);
    ~TfrmPlayListTitle() override;
    TSkinImage* ImageLeft;
    TSkinImage* ImageCenter;
    TSkinImage* ImageRight;
    TFocusButton* FocusButtonClose;
    void FocusButtonCloseClick();

protected:
    void resizeEvent(QResizeEvent*) override;
};

class TfrmPlayListWindow : public TPlayListDock {
    Q_OBJECT
public:
    explicit TfrmPlayListWindow(TfrmPlayList* owner);
    ~TfrmPlayListWindow() override;
    TSkinImage* ImageLeft;
    TSkinImage* ImageRight;
    TFileListBox* JvListBoxFileList;

    // The playlist of the run, which this list control shows.
    TPlayList& List() { return PlayListModel(); }

    void ClearList() { List().ClearList(); }
    void RemoveSelected() { List().RemoveSelected(); }
    void SelectAll() { List().SelectAll(); }
    void SetAddress(const std::string& address) { List().SetAddress(address); }
    void AddPaths(const std::vector<std::string>& paths) { List().AddPaths(paths); }
    void AddFile(const std::string& path) { List().AddFile(path); }
    // Asks for a file name and writes the playlist file; an error is shown.
    void SaveList();
    void JvListBoxFileListDblClick();
    void JvListBoxFileListMouseMove();

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class TfrmPlayListControl : public TPlayListDock {
    Q_OBJECT
public:
    explicit TfrmPlayListControl(TfrmPlayList* owner);
    ~TfrmPlayListControl() override;
    TSkinImage* ImageLeft;
    TSkinImage* ImageCenter;
    TSkinImage* ImageRight;
    TFocusButton* FocusButtonInsert;
    TFocusButton* FocusButtonDelete;
    TFocusButton* FocusButtonSave;
    TFocusButton* FocusButtonUp;
    TFocusButton* FocusButtonDown;
    TFocusButton* FocusButtonRandom;
    TFocusButton* FocusButtonLoop;

    void FocusButtonInsertClick();
    void FocusButtonDeleteClick();
    void FocusButtonSaveClick();
    void FocusButtonUpClick();
    void FocusButtonDownClick();
    void FocusButtonRandomClick();
    void FocusButtonLoopClick();

protected:
    void resizeEvent(QResizeEvent*) override;
};

// The playlist window: borderless, made of the three docked forms, moved by
// dragging its pictures, resized from its edges, snapping to the work area.
class TfrmPlayList : public QWidget {
    Q_OBJECT
public:
    TfrmPlayList();
    ~TfrmPlayList() override;

    TfrmPlayListTitle* Title;
    TfrmPlayListWindow* Window;
    TfrmPlayListControl* Control;

    // Window drag from a docked form or picture.
    void FormMouseDown(QMouseEvent* event);
    // Ctrl+A and Delete; true when the key was taken.
    bool FormKeyDown(QKeyEvent* event);
    void JvDragDropPlayListDrop(const std::vector<std::string>& paths);

    // Work-area snapping distance in pixels.
    static constexpr int SnapDistance = 30;

protected:
    void closeEvent(QCloseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void showEvent(QShowEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dropEvent(QDropEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TWindowMover* mover_;
};

// The one playlist form of the run: created on first use and only hidden
// afterwards.
TfrmPlayList* EnsurePlayListForm();
// The form if it was created, else nullptr.
TfrmPlayList* PlayListForm();
// Writes the form's bounds and visibility into the settings object.
void StorePlayListBounds();
