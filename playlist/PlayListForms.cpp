/*
 * Builds the playlist window and its list control. TFileListModel keeps every entry text as a
 * UTF-8 span in one byte buffer. Add queues spans in pending_ and Commit turns them into rows, so
 * TFileListBox commits before any read that uses row indexes, and nested BeginUpdate/EndUpdate
 * calls gather appends into one insert. FileItemDelegate measures and paints wrapped rows at
 * LineHeight pixels per line. TfrmPlayList stacks the title, list window and control bar with
 * DockLayout: presses on the docks reach FormMouseDown, keys on the list pass through the form's
 * event filter, and buttons forward to the shared TPlayList and PlayOrder.
 */
#include "PlayListForms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>

#include "ConfigIni.h"
#include "DockLayout.h"
#include "OpenDialog.h"
#include "EdgeResize.h"
#include "FilePaths.h"
#include "FocusButton.h"
#include "PlayListStrips.h"
#include "PlayOrder.h"
#include "ScreenPlacement.h"
#include "SkinImage.h"
#include "Skins.h"
#include "WidgetUtil.h"
#include "WindowRegion.h"
#include "WindowMover.h"

namespace {

// Filter for the save dialog. It offers only .pls names, but WritePlayListFile receives whatever
// name the user picks.
const char* const SaveFilter = "리스트 (*.pls)";

const QColor ListBackground(0, 0, 0);
const QColor ListText(255, 255, 0);
const QColor SelectedBackground(0, 0, 128);
const QColor SelectedText(255, 255, 255);
// Padding in pixels on each side of a row's text; it is taken twice from the viewport width.
constexpr int TextIndent = 2;

// Line count of a text wrapped to the given width.
int wrappedLines(const QString& text, const QFont& font, int width)
{
    // A text that fits on one line, or a width of zero or less (a viewport not yet laid out),
    // counts as one line without building a layout.
    QFontMetrics metrics(font);
    if (width <= 0 || metrics.horizontalAdvance(text) <= width)
        return 1;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    // Every line gets the full width, so the number of valid lines is the wrapped count. With
    // breaks allowed anywhere, a 250-pixel text in a 100-pixel width takes at least 3 lines.
    while (layout.createLine().isValid()) {
        layout.lineAt(lines).setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    // Keeps the count at one or more, so a row never gets zero height.
    return std::max(lines, 1);
}

// Draws one entry: yellow on black, white on blue when selected, wrapped,
// 18 pixels per line.
class FileItemDelegate : public QStyledItemDelegate {
public:
    explicit FileItemDelegate(QListView* list) : QStyledItemDelegate(list), list_(list) {}

    // Row height is wrapped lines times LineHeight, so a name on 2 lines gets 36 pixels. The width
    // follows the viewport, which is why a resize must lay the items out again.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int width = textWidth();
        const int lines = wrappedLines(index.data().toString(), list_->font(), width);
        return {width + 2 * TextIndent, lines * TFileListBox::LineHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        // The selection state alone chooses the background and the pen.
        painter->fillRect(option.rect, selected ? SelectedBackground : ListBackground);
        painter->setPen(selected ? SelectedText : ListText);
        painter->setFont(list_->font());
        QTextLayout layout(index.data().toString(), list_->font());
        QTextOption textOption;
        textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(textOption);
        layout.beginLayout();
        const QFontMetrics metrics(list_->font());
        // Centres the font inside each 18-pixel line: a font 14 pixels high gives a shift of 2.
        const int baselineShift = (TFileListBox::LineHeight - metrics.height()) / 2;
        // Uses the same wrap mode and width as wrappedLines, so the painted lines fill exactly the
        // height sizeHint reported.
        for (int y = 0;; y += TFileListBox::LineHeight) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(textWidth());
            line.setPosition(QPointF(0, y + baselineShift));
        }
        layout.endLayout();
        layout.draw(painter, QPointF(option.rect.left() + TextIndent, option.rect.top()));
        // The focused row gets a dotted frame in its own text colour.
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(selected ? SelectedText : ListText, 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

private:
    // Room left for text once the indent is taken on both sides.
    int textWidth() const { return list_->viewport()->width() - 2 * TextIndent; }
    QListView* list_;
};

// The single form. EnsurePlayListForm sets it and the form's destructor clears it.
TfrmPlayList* theForm = nullptr;

} // namespace

// ---- list control ---------------------------------------------------------

int TFileListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant TFileListModel::data(const QModelIndex& index, int role) const
{
    // Only display text is served. Pending texts are not counted by rowCount, so their indexes are
    // rejected here.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    const std::string_view text = Text(index.row());
    // A QString is made per request; the model never stores one.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string_view TFileListModel::Text(int row) const
{
    // The row must be below rowCount; the span is indexed without a check.
    const Span s = rows_[static_cast<size_t>(row)];
    return std::string_view(bytes_).substr(s.Start, s.Size);
}

void TFileListModel::Add(std::string_view text)
{
    // A span starts at the buffer's current size. After "ab" and then "cde", the spans are {0,2}
    // and {2,3}.
    pending_.push_back({static_cast<uint32_t>(bytes_.size()), static_cast<uint32_t>(text.size())});
    bytes_.append(text);
}

void TFileListModel::Commit()
{
    if (pending_.empty())
        return;
    const int first = rowCount();
    // All pending texts become rows after the existing ones in one insert: 10 rows and 3 pending
    // give an insert of rows 10 to 12.
    beginInsertRows(QModelIndex(), first, first + Pending() - 1);
    rows_.insert(rows_.end(), pending_.begin(), pending_.end());
    endInsertRows();
    pending_.clear();
    // Releases the capacity left by a large batch.
    pending_.shrink_to_fit();
}

void TFileListModel::RemoveRow(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    // Only the span goes; its bytes stay in the buffer.
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void TFileListModel::Keep(const std::vector<char>& gone)
{
    beginResetModel();
    std::string bytes;
    std::vector<Span> rows;
    // Copies only surviving texts into a new buffer, so the bytes of removed rows are dropped
    // here. Rows past the end of gone are kept.
    for (size_t i = 0; i < rows_.size(); ++i)
        if (i >= gone.size() || !gone[i]) {
            const std::string_view text = Text(static_cast<int>(i));
            rows.push_back({static_cast<uint32_t>(bytes.size()), static_cast<uint32_t>(text.size())});
            bytes.append(text);
        }
    bytes_.swap(bytes);
    rows_.swap(rows);
    endResetModel();
}

void TFileListModel::Clear()
{
    beginResetModel();
    // Swapping with empty containers frees their memory, which clear would keep.
    std::string().swap(bytes_);
    std::vector<Span>().swap(rows_);
    std::vector<Span>().swap(pending_);
    endResetModel();
}

void TFileListModel::Swap(int a, int b)
{
    // Only the spans are exchanged; the bytes do not move. Both rows are then reported changed so
    // they repaint.
    std::swap(rows_[static_cast<size_t>(a)], rows_[static_cast<size_t>(b)]);
    emit dataChanged(index(a), index(a));
    emit dataChanged(index(b), index(b));
}

TFileListBox::TFileListBox(QWidget* parent) : QListView(parent), model_(new TFileListModel(this))
{
    setModel(model_);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows wrap to different heights, so sizes are not uniform and a resize lays them out again.
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(false);
    setWordWrap(true);
    setItemDelegate(new FileItemDelegate(this));
    setFont(ChromeFont({"굴림", "Gulim", "NanumGothic", "NanumBarunGothic"}, 13, false));
    QPalette p = palette();
    p.setColor(QPalette::Base, ListBackground);
    p.setColor(QPalette::Window, ListBackground);
    p.setColor(QPalette::Text, ListText);
    setPalette(p);
    setAutoFillBackground(true);
    // The platform's light scroll bar would be the one bright patch on the
    // dark skin; draw it in the skin's colours instead.
    verticalScrollBar()->setStyleSheet(
        "QScrollBar:vertical { background: #161618; width: 10px; margin: 0; border: none; }"
        "QScrollBar::handle:vertical { background: #4a4a50; min-height: 24px; border-radius: 4px; margin: 1px; }"
        "QScrollBar::handle:vertical:hover { background: #cd8c21; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }");
    // Move events without a pressed button reach the viewport, where TfrmPlayListWindow's filter
    // resets the resize cursor.
    setMouseTracking(true);
}

TFileListBox::~TFileListBox() = default;

void TFileListBox::flush() const
{
    // Can be const because only the model behind the pointer changes.
    model_->Commit();
}

void TFileListBox::setCurrentRow(int row)
{
    setCurrentIndex(model_->index(row));
}

int TFileListBox::ItemCount() const
{
    // Pending texts are counted, so code appending inside BeginUpdate sees the new entries before
    // they are shown.
    return model_->rowCount() + model_->Pending();
}

std::string TFileListBox::ItemText(int index) const
{
    // Commits first so the index matches the rows. An index out of range yields an empty string.
    flush();
    return index >= 0 && index < model_->rowCount() ? std::string(model_->Text(index)) : std::string();
}

void TFileListBox::AppendItem(const std::string& text)
{
    // The model hands over display text (UTF-8); the path itself is kept
    // byte for byte in PlayListPaths.
    model_->Add(text);
    // Outside an update each text is shown at once; inside one it waits for the outermost
    // EndUpdate.
    if (depth_ == 0)
        flush();
}

void TFileListBox::RemoveItems(const std::vector<int>& ascending)
{
    flush();
    const int count = model_->rowCount();
    // Up to 32 removals go one row at a time from the highest index, so lower indexes stay valid:
    // removing 2 and 5 removes 5 first. Indexes out of range are skipped.
    if (ascending.size() <= 32) {
        for (auto it = ascending.rbegin(); it != ascending.rend(); ++it)
            if (*it >= 0 && *it < count)
                model_->RemoveRow(*it);
        return;
    }
    // Taking many rows one by one costs a model update each; rebuild instead.
    std::vector<char> gone(static_cast<size_t>(count), 0);
    for (int i : ascending)
        if (i >= 0 && i < count)
            gone[static_cast<size_t>(i)] = 1;
    model_->Keep(gone);
}

void TFileListBox::ClearItems()
{
    model_->Clear();
}

void TFileListBox::SwapItems(int a, int b)
{
    flush();
    const int count = model_->rowCount();
    // Any index out of range makes the swap do nothing.
    if (a < 0 || b < 0 || a >= count || b >= count)
        return;
    model_->Swap(a, b);
}

bool TFileListBox::IsSelected(int index) const
{
    flush();
    return selectionModel()->isRowSelected(index, QModelIndex());
}

void TFileListBox::SetSelected(int index, bool selected)
{
    flush();
    const auto flag = selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
    // A negative index acts on every row.
    if (index < 0) {
        if (selected)
            selectAll();
        else
            clearSelection();
        return;
    }
    // Rows past the end are ignored.
    if (index >= model_->rowCount())
        return;
    selectionModel()->select(model()->index(index, 0), flag);
}

void TFileListBox::SelectAllItems()
{
    flush();
    selectAll();
}

std::vector<int> TFileListBox::SelectedIndexes() const
{
    flush();
    std::vector<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        rows.push_back(i.row());
    // Sorted ascending and without repeats, the order RemoveItems expects.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int TFileListBox::FocusedItem() const
{
    flush();
    // -1 when there is no current row.
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void TFileListBox::BeginUpdate()
{
    // Updates nest. Only the first level stops painting.
    if (depth_++ == 0)
        setUpdatesEnabled(false);
}

void TFileListBox::EndUpdate()
{
    // Only the outermost EndUpdate commits pending texts and repaints. An EndUpdate at depth 0 is
    // ignored.
    if (depth_ > 0 && --depth_ == 0) {
        flush();
        setUpdatesEnabled(true);
    }
}

void TFileListBox::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Wrapped heights depend on the width.
    scheduleDelayedItemsLayout();
}

// ---- docked forms ---------------------------------------------------------

TPlayListDock::TPlayListDock(TfrmPlayList* owner) : QWidget(owner), owner_(owner) {}

void TPlayListDock::mousePressEvent(QMouseEvent* event)
{
    // A press anywhere on a dock goes to the form's drag handling.
    owner_->FormMouseDown(event);
}

TfrmPlayListTitle::TfrmPlayListTitle(TfrmPlayList* owner) : TPlayListDock(owner)
{
    resize(320, 26);
    ImageLeft = MakeImage(this, {0, 0, 82, 26}, false);
    ImageCenter = MakeImage(this, {82, 0, 200, 26}, true);
    ImageRight = MakeImage(this, {282, 0, 38, 26}, false);
    ImageLeft->SetEdgeStrip(&PlayListTitleLeftStrip);
    ImageCenter->SetEdgeStrip(&PlayListTitleCenterStrip);
    ImageRight->SetEdgeStrip(&PlayListTitleRightStrip);
    FocusButtonClose = MakeButton(this, {295, 5, 16, 16});
    connect(FocusButtonClose, &QAbstractButton::clicked, this, [this] { FocusButtonCloseClick(); });
    // Hands the pictures and button to the skin code so a skin can be applied to them.
    SkinTargets.PlayListTitle = {ImageLeft, ImageCenter, ImageRight, FocusButtonClose};
}

TfrmPlayListTitle::~TfrmPlayListTitle()
{
    // Clears the skin entry only while it still points at this title, so another form's entry
    // survives.
    if (SkinTargets.PlayListTitle.ImageLeft == ImageLeft)
        SkinTargets.PlayListTitle = {};
}

void TfrmPlayListTitle::FocusButtonCloseClick()
{
    // Hides the whole form, not just the title.
    owner_->hide();
}

void TfrmPlayListTitle::resizeEvent(QResizeEvent*)
{
    const int w = width(), h = height();
    ImageLeft->setGeometry(0, 0, ImageLeft->width(), h);
    ImageRight->setGeometry(w - ImageRight->width(), 0, ImageRight->width(), h);
    // The centre fills the space between the two ends, clamped at zero.
    ImageCenter->setGeometry(ImageLeft->width(), 0, std::max(0, w - ImageLeft->width() - ImageRight->width()), h);
    // Anchored to the right edge of the 320-pixel design.
    FocusButtonClose->move(w - (320 - 295), FocusButtonClose->y());
    // Keeps the close button stacked above the pictures just placed.
    FocusButtonClose->raise();
}

TfrmPlayListWindow::TfrmPlayListWindow(TfrmPlayList* owner) : TPlayListDock(owner)
{
    ImageLeft = MakeImage(this, {0, 0, 6, 46}, true);
    ImageRight = MakeImage(this, {314, 0, 6, 46}, true);
    ImageLeft->SetEdgeStrip(&PlayListSideLeftStrip);
    ImageRight->SetEdgeStrip(&PlayListSideRightStrip);
    JvListBoxFileList = new TFileListBox(this);
    // Filters the viewport because mouse moves arrive there, not at the list view.
    JvListBoxFileList->viewport()->installEventFilter(this);
    // Makes this list box a view of the shared playlist; the destructor's LeaveView undoes it
    // before the box is destroyed.
    List().ShowIn(*JvListBoxFileList);
    connect(JvListBoxFileList, &QAbstractItemView::doubleClicked, this, [this] { JvListBoxFileListDblClick(); });
    SkinTargets.PlayListWindow = {ImageLeft, ImageRight};
}

TfrmPlayListWindow::~TfrmPlayListWindow()
{
    List().LeaveView(*JvListBoxFileList);
    if (SkinTargets.PlayListWindow.ImageLeft == ImageLeft)
        SkinTargets.PlayListWindow = {};
}

void TfrmPlayListWindow::resizeEvent(QResizeEvent*)
{
    const int w = width(), h = height();
    const int lw = ImageLeft->width(), rw = ImageRight->width();
    ImageLeft->setGeometry(0, 0, lw, h);
    ImageRight->setGeometry(w - rw, 0, rw, h);
    // The list fills the space between the two side strips.
    JvListBoxFileList->setGeometry(lw, 0, std::max(0, w - lw - rw), h);
}

bool TfrmPlayListWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Reacts only to viewport moves and still passes each event on.
    if (watched == JvListBoxFileList->viewport() && event->type() == QEvent::MouseMove)
        JvListBoxFileListMouseMove();
    return TPlayListDock::eventFilter(watched, event);
}

void TfrmPlayListWindow::JvListBoxFileListMouseMove()
{
    // Over the list no edge resize applies, so the kind returns to 0 and a press here will not
    // start a resize.
    ResizeCursorKind = 0;
    JvListBoxFileList->viewport()->unsetCursor();
}

void TfrmPlayListWindow::JvListBoxFileListDblClick()
{
    PlayOrder().PlayEntry(JvListBoxFileList->FocusedItem());
}

void TfrmPlayListWindow::SaveList()
{
    // An empty list opens no dialog.
    if (List().Count() == 0)
        return;
    const QString chosen = QFileDialog::getSaveFileName(
        window(), QString(), QString(), QString::fromUtf8(SaveFilter), nullptr,
        QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
    if (chosen.isEmpty())
        return;
    std::string written, error;
    // The writer's error text is shown as it is.
    if (!List().WritePlayListFile(chosen.toStdString(), written, error))
        AskMessageBox(window(), QMessageBox::Critical, QStringLiteral("Error"), QString::fromStdString(error));
}

TfrmPlayListControl::TfrmPlayListControl(TfrmPlayList* owner) : TPlayListDock(owner)
{
    resize(400, 28);
    ImageLeft = MakeImage(this, {0, 0, 60, 28}, false);
    ImageCenter = MakeImage(this, {60, 0, 194, 28}, true);
    ImageRight = MakeImage(this, {254, 0, 146, 28}, false);
    ImageLeft->SetEdgeStrip(&PlayListControlLeftStrip);
    ImageCenter->SetEdgeStrip(&PlayListControlCenterStrip);
    ImageRight->SetEdgeStrip(&PlayListControlRightStrip);
    FocusButtonInsert = MakeButton(this, {14, 3, 37, 20});
    FocusButtonDelete = MakeButton(this, {52, 3, 37, 20});
    FocusButtonSave = MakeButton(this, {91, 3, 37, 20});
    FocusButtonUp = MakeButton(this, {145, 4, 19, 20});
    FocusButtonDown = MakeButton(this, {165, 4, 19, 20});
    FocusButtonRandom = MakeButton(this, {242, 5, 68, 20});
    FocusButtonLoop = MakeButton(this, {318, 5, 68, 20});

    // Pairs each button with its handler so one loop connects them all.
    const std::pair<TFocusButton*, void (TfrmPlayListControl::*)()> clicks[] = {
        {FocusButtonInsert, &TfrmPlayListControl::FocusButtonInsertClick},
        {FocusButtonDelete, &TfrmPlayListControl::FocusButtonDeleteClick},
        {FocusButtonSave, &TfrmPlayListControl::FocusButtonSaveClick},
        {FocusButtonUp, &TfrmPlayListControl::FocusButtonUpClick},
        {FocusButtonDown, &TfrmPlayListControl::FocusButtonDownClick},
        {FocusButtonRandom, &TfrmPlayListControl::FocusButtonRandomClick},
        {FocusButtonLoop, &TfrmPlayListControl::FocusButtonLoopClick},
    };
    for (auto [button, handler] : clicks)
        connect(button, &QAbstractButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
    SkinTargets.PlayListControl = {ImageLeft, ImageCenter, ImageRight, FocusButtonInsert, FocusButtonDelete,
                                   FocusButtonSave, FocusButtonUp, FocusButtonDown, FocusButtonRandom,
                                   FocusButtonLoop};
}

TfrmPlayListControl::~TfrmPlayListControl()
{
    if (SkinTargets.PlayListControl.ImageLeft == ImageLeft)
        SkinTargets.PlayListControl = {};
}

void TfrmPlayListControl::resizeEvent(QResizeEvent*)
{
    const int w = width(), h = height();
    ImageLeft->setGeometry(0, 0, ImageLeft->width(), h);
    ImageRight->setGeometry(w - ImageRight->width(), 0, ImageRight->width(), h);
    ImageCenter->setGeometry(ImageLeft->width(), 0, std::max(0, w - ImageLeft->width() - ImageRight->width()), h);
    // The two switches keep their distance to the right edge of the design.
    for (TFocusButton* b : {FocusButtonRandom, FocusButtonLoop}) {
        // Moves the switch by the width beyond 400: at width 500, a designLeft of 242 puts it at
        // 342.
        b->move(b->property("designLeft").toInt() + w - 400, b->y());
        b->raise();
    }
    // The buttons on the left keep their place and are only raised above the pictures.
    for (TFocusButton* b : {FocusButtonInsert, FocusButtonDelete, FocusButtonSave, FocusButtonUp, FocusButtonDown})
        b->raise();
}

void TfrmPlayListControl::FocusButtonInsertClick()
{
    // A cancelled chooser returns nothing and adds nothing.
    const QStringList chosen = ChooseMediaFiles(window(), QString::fromUtf8(OpenDialogFilter()));
    if (chosen.isEmpty())
        return;
    // Chosen files take the same path as files dropped on the form.
    owner_->JvDragDropPlayListDrop(FileSystemPaths(chosen));
}

void TfrmPlayListControl::FocusButtonDeleteClick()
{
    owner_->Window->RemoveSelected();
}

void TfrmPlayListControl::FocusButtonSaveClick()
{
    owner_->Window->SaveList();
}

void TfrmPlayListControl::FocusButtonUpClick()
{
    owner_->Window->List().MoveSelectionUp();
}

void TfrmPlayListControl::FocusButtonDownClick()
{
    owner_->Window->List().MoveSelectionDown();
}

void TfrmPlayListControl::FocusButtonRandomClick()
{
    PlayOrder().ToggleRandom();
    // Reloads the switch picture so it shows the new state.
    LoadRandomSwitchImage();
}

void TfrmPlayListControl::FocusButtonLoopClick()
{
    PlayOrder().ToggleLoop();
    LoadLoopSwitchImage();
}

// ---- the playlist form ----------------------------------------------------

TfrmPlayList::TfrmPlayList()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), mover_(new TWindowMover(this, SnapDistance))
{
    setWindowTitle(QStringLiteral("재생목록"));
    resize(400, 200);
    setMinimumSize(400, 200);
    // Saved bounds are fitted to a screen. Without settings the form stays 400 by 200.
    if (ConfigIni)
        setGeometry(SavedBoundsOnScreen(
            {ConfigIni->PLAYLIST_LEFT, ConfigIni->PLAYLIST_TOP, ConfigIni->PLAYLIST_WIDTH, ConfigIni->PLAYLIST_HEIGHT},
            this));
    setAcceptDrops(true);
    SetScreenSnap(this, true);

    auto* layout = new DockLayout(this);
    Title = new TfrmPlayListTitle(this);
    Control = new TfrmPlayListControl(this);
    Window = new TfrmPlayListWindow(this);
    layout->AddWidget(Title, TAlign::Top);
    layout->AddWidget(Control, TAlign::Bottom);
    // The title sits on top and the control bar at the bottom; the list window fills the space
    // left between them.
    layout->AddWidget(Window, TAlign::Client);
    for (QWidget* dock : {static_cast<QWidget*>(Title), static_cast<QWidget*>(Control), static_cast<QWidget*>(Window)})
        dock->setAttribute(Qt::WA_NoSystemBackground, false);
    // Keys reach the form before the list, as Ctrl+A and Delete belong to it.
    Window->JvListBoxFileList->installEventFilter(this);
}

TfrmPlayList::~TfrmPlayList()
{
    // Clears the global only when it points at this form.
    if (theForm == this)
        theForm = nullptr;
}

void TfrmPlayList::FormMouseDown(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A non-zero kind means the press is on a resize edge, so the cursor shows that and no drag
    // starts.
    setCursor(CursorForKind(ResizeCursorKind));
    if (ResizeCursorKind != 0)
        return;
    mover_->Press(event);
}

void TfrmPlayList::mousePressEvent(QMouseEvent* event)
{
    FormMouseDown(event);
}

bool TfrmPlayList::FormKeyDown(QKeyEvent* event)
{
    // Ctrl+A selects every entry; Delete removes the selected ones, the same as the delete button.
    if (event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier)) {
        Window->SelectAll();
        return true;
    }
    if (event->key() == Qt::Key_Delete) {
        Control->FocusButtonDeleteClick();
        return true;
    }
    return false;
}

void TfrmPlayList::keyPressEvent(QKeyEvent* event)
{
    // Keys the form does not take go to the base class.
    if (!FormKeyDown(event))
        QWidget::keyPressEvent(event);
}

bool TfrmPlayList::eventFilter(QObject* watched, QEvent* event)
{
    // A key the form takes is swallowed, so the list view never handles it itself.
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TfrmPlayList::JvDragDropPlayListDrop(const std::vector<std::string>& paths)
{
    Window->AddPaths(paths);
}

void TfrmPlayList::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags carrying URLs are accepted.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmPlayList::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> paths = LocalFilePaths(event->mimeData()->urls());
    // A drop with no local file paths is refused.
    if (paths.empty())
        return;
    event->acceptProposedAction();
    JvDragDropPlayListDrop(paths);
}

void TfrmPlayList::closeEvent(QCloseEvent* event)
{
    // The one form of the run: closing only hides it.
    event->ignore();
    hide();
}

void TfrmPlayList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The rounded region depends on the size, so it is set again on show and on each resize.
    SetRoundedRegion(this);
}

void TfrmPlayList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    SetRoundedRegion(this);
}

TfrmPlayList* EnsurePlayListForm()
{
    // Created on first call and never deleted here; closing only hides it.
    if (!theForm)
        theForm = new TfrmPlayList();
    return theForm;
}

TfrmPlayList* PlayListForm()
{
    return theForm;
}

void StorePlayListBounds()
{
    // Does nothing until both the form and the settings exist.
    if (!theForm || !ConfigIni)
        return;
    const QRect g = theForm->geometry();
    ConfigIni->PLAYLIST_LEFT = g.x();
    ConfigIni->PLAYLIST_TOP = g.y();
    ConfigIni->PLAYLIST_WIDTH = g.width();
    ConfigIni->PLAYLIST_HEIGHT = g.height();
    // Visibility is stored along with the bounds.
    ConfigIni->PLAYLIST_VISIBLE = theForm->isVisible();
}
