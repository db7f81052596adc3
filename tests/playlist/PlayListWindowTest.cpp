/*
 * Drives the play-list window TfrmPlayList, made of docked Title, Window and Control forms,
 * through Qt events. The tests cover skin strips whose edges resize the window, the list box, file
 * drops, double clicks and drags of the title picture. The fixture reuses the form
 * EnsurePlayListForm returns, empties it, and sets it to 400 by 200 at (100,100), so geometry
 * checks start from known values. Events go straight to widgets through QApplication::sendEvent,
 * so results can be checked right after each one. The shared ResizeCursorKind, PlayListPaths,
 * PlayIndex and PlayingIndex globals hold what the tests read. One table test checks the strip hit
 * zones with no window at all.
 */
#include "FakeEngine.h"
#include "FocusButton.h"
#include "PlayListForms.h"
#include "PlayListStrips.h"
#include "ProgramPaths.h"
#include "Records.h"
#include "SkinImage.h"
#include "Skins.h"
#include "TempHome.h"

#include <QApplication>
#include <QCursor>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>
#include <sys/stat.h>

namespace {

class PlayListWindowTest : public ::testing::Test {
protected:
    TempHome home;
    EngineFixtureScope scope;
    TfrmPlayList* form = nullptr;
    TFileListBox* list = nullptr;

    void SetUp() override
    {
        form = EnsurePlayListForm();
        list = form->Window->JvListBoxFileList;
        // ClearList closes the player, so the engine's calls are cleared afterwards to keep only
        // those each test causes.
        form->Window->ClearList();
        scope.engine.calls.clear();
        form->setGeometry(100, 100, 400, 200);
        form->show();
        // Lets the show and the layout finish before a test reads any geometry.
        QApplication::processEvents();
    }
    // Appends the same name to PlayListPaths (under /v/) and to the list box, keeping both lists
    // aligned by position.
    void fill(std::initializer_list<const char*> names)
    {
        for (const char* n : names) {
            PlayListPaths.push_back(std::string("/v/") + n);
            list->AppendItem(n);
        }
    }
    // Hover a strip at (x, y), then hold the left button and move the pointer
    // to the global point `to`.
    // Returns the sizing cursor the hover chose.
    short dragStrip(TSkinImage* strip, QPoint at, QPoint to)
    {
        // The hover with no button held is what picks the sizing cursor; its kind is read before
        // the drag.
        QMouseEvent hover(QEvent::MouseMove, at, strip->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &hover);
        const short kind = ResizeCursorKind;
        QCursor::setPos(to);
        // The drag carries the target as its global position, with the left button held, and is
        // sent to the same strip that was hovered.
        QMouseEvent drag(QEvent::MouseMove, strip->mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(strip, &drag);
        return kind;
    }
};

struct HitCase {
    // A strip table, a point inside it, the strip's size, the expected cursor, and the edge code
    // (-1 when there is no cursor).
    const TEdgeStrip* strip;
    int x, y, w, h;
    TCursorKind cursor;
    int edge;
};

TEST(PlayListStrips, ZonesFollowTheStripTable)
{
    // On the 82-wide title-left strip, (2,2) is the top-left corner but (3,2) is only the top
    // edge. On the 146 by 28 control-right strip, (137,19) is 9 pixels from both the right and
    // bottom edges and so lies in the corner, while (136,5) hits nothing. On the 6-wide side-right
    // strip, x 4 is the right edge and x 3 is not.
    const HitCase cases[] = {
        {&PlayListTitleLeftStrip, 2, 2, 82, 26, ckSizeNWSE, ecTopLeft},
        {&PlayListTitleLeftStrip, 3, 2, 82, 26, ckSizeNS, ecTop},
        {&PlayListTitleLeftStrip, 1, 10, 82, 26, ckSizeWE, ecLeft},
        {&PlayListTitleLeftStrip, 10, 10, 82, 26, ckNone, -1},
        {&PlayListTitleCenterStrip, 50, 1, 200, 26, ckSizeNS, ecTop},
        {&PlayListTitleRightStrip, 34, 4, 38, 26, ckSizeNESW, ecTopRight},
        {&PlayListTitleRightStrip, 36, 10, 38, 26, ckSizeWE, ecRight},
        {&PlayListTitleRightStrip, 20, 2, 38, 26, ckSizeNS, ecTop},
        {&PlayListSideLeftStrip, 2, 50, 6, 100, ckSizeWE, ecLeft},
        {&PlayListSideRightStrip, 4, 50, 6, 100, ckSizeWE, ecRight},
        {&PlayListSideRightStrip, 3, 50, 6, 100, ckNone, -1},
        {&PlayListControlLeftStrip, 2, 26, 60, 28, ckSizeNESW, ecBottomLeft},
        {&PlayListControlLeftStrip, 2, 10, 60, 28, ckSizeWE, ecLeft},
        {&PlayListControlLeftStrip, 30, 27, 60, 28, ckSizeNS, ecBottom},
        {&PlayListControlCenterStrip, 30, 25, 194, 28, ckNone, -1},
        {&PlayListControlRightStrip, 137, 19, 146, 28, ckSizeNWSE, ecBottomRight},
        {&PlayListControlRightStrip, 100, 26, 146, 28, ckSizeNS, ecBottom},
        {&PlayListControlRightStrip, 144, 5, 146, 28, ckSizeWE, ecRight},
        {&PlayListControlRightStrip, 136, 5, 146, 28, ckNone, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EdgeHitTest(*c.strip, c.x, c.y, c.w, c.h), c.cursor) << c.x << "," << c.y;
        // An edge code exists only where a cursor was chosen.
        if (c.cursor != ckNone) {
            EXPECT_EQ(EdgeCodeFor(*c.strip, c.cursor), c.edge);
        }
    }
}

TEST(PlayListWindowModel, AddingMakesNoWindowAndTheWindowShowsTheList)
{
    TempHome home;
    EngineFixtureScope scope;
    // A form an earlier test left goes, and hands its entries back.
    delete PlayListForm();
    PlayListModel().ClearList();
    PlayListModel().AddLocations({"/v/one.avi", "/v/two.avi"});
    PlayListModel().View().SetSelected(1, true);
    // Adding entries and selecting one in the model must not create a window.
    EXPECT_EQ(PlayListForm(), nullptr);

    TfrmPlayList* form = EnsurePlayListForm();
    TFileListBox* list = form->Window->JvListBoxFileList;
    ASSERT_EQ(list->ItemCount(), 2);
    EXPECT_EQ(list->ItemText(0), "one.avi");
    EXPECT_EQ(list->ItemText(1), "two.avi");
    EXPECT_EQ(list->SelectedIndexes(), std::vector<int>{1});
    // The Control's delete button removes the selected entry, two.avi, from the shared paths.
    form->Control->FocusButtonDeleteClick();
    EXPECT_EQ(PlayListPaths, std::vector<std::string>{"/v/one.avi"});

    // Destroying the form hands its entries back to the model's own view, which then still holds
    // one.avi.
    delete form;
    EXPECT_EQ(PlayListForm(), nullptr);
    ASSERT_EQ(PlayListModel().View().ItemCount(), 1);
    EXPECT_EQ(PlayListModel().View().ItemText(0), "one.avi");
}

TEST_F(PlayListWindowTest, OneFormForTheWholeRunAndClosingHides)
{
    EXPECT_EQ(EnsurePlayListForm(), form);
    EXPECT_TRUE(form->isVisible());
    // Closing hides the form but keeps it, so EnsurePlayListForm returns the same object
    // afterwards.
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(EnsurePlayListForm(), form);
    form->show();
    form->Title->FocusButtonCloseClick();
    EXPECT_FALSE(form->isVisible());
    // The minimum size equals the 400 by 200 geometry set in SetUp.
    EXPECT_EQ(form->minimumSize(), QSize(400, 200));
}

TEST_F(PlayListWindowTest, LayoutPlacesTheDockedFormsAndButtons)
{
    form->resize(500, 300);
    QApplication::processEvents();
    // Title takes the top 26 pixels and Control the bottom 28 (300 − 28 = 272), so Window gets 300
    // − 26 − 28 = 246.
    EXPECT_EQ(form->Title->geometry(), QRect(0, 0, 500, 26));
    EXPECT_EQ(form->Control->geometry(), QRect(0, 272, 500, 28));
    EXPECT_EQ(form->Window->geometry(), QRect(0, 26, 500, 246));
    EXPECT_EQ(form->Title->FocusButtonClose->geometry(), QRect(475, 5, 16, 16));
    EXPECT_EQ(form->Control->FocusButtonInsert->geometry(), QRect(14, 3, 37, 20));
    EXPECT_EQ(form->Control->FocusButtonDown->geometry(), QRect(165, 4, 19, 20));
    EXPECT_EQ(form->Control->FocusButtonRandom->geometry(), QRect(342, 5, 68, 20));
    EXPECT_EQ(form->Control->FocusButtonLoop->geometry(), QRect(418, 5, 68, 20));
    // The list is inset 6 pixels on each side: 500 − 12 = 488 wide.
    EXPECT_EQ(list->geometry(), QRect(6, 0, 488, 246));
}

TEST_F(PlayListWindowTest, BottomRightCornerResizesAndTheMinimumHolds)
{
    // The corner zone of the bottom-right strip is 9 pixels deep.
    TSkinImage* corner = form->Control->ImageRight;
    // Eight pixels from the right and bottom edges lies inside the 9-pixel corner zone.
    const QPoint at(corner->width() - 8, corner->height() - 8);
    const QPoint to = corner->mapToGlobal(at) + QPoint(60, 40);
    EXPECT_EQ(dragStrip(corner, at, to), ckSizeNWSE);
    // The edge follows the pointer.
    EXPECT_EQ(form->geometry(), QRect(100, 100, to.x() - 100, to.y() - 100));
    const QSize grown = form->size();
    EXPECT_GT(grown.width(), 450);

    // Smaller than 400 x 200 is refused.
    EXPECT_EQ(dragStrip(corner, at, QPoint(300, 200)), ckSizeNWSE);
    EXPECT_EQ(form->size(), grown);

    // The top-left corner zone is 2 pixels: it moves the left and top edges.
    TSkinImage* topLeft = form->Title->ImageLeft;
    const QRect before = form->geometry();
    const QPoint target = topLeft->mapToGlobal(QPoint(1, 1)) - QPoint(30, 20);
    EXPECT_EQ(dragStrip(topLeft, QPoint(1, 1), target), ckSizeNWSE);
    // Dragging the top-left corner moves only the top-left point; the bottom-right stays fixed.
    EXPECT_EQ(form->geometry().topLeft(), target);
    EXPECT_EQ(form->geometry().bottomRight(), before.bottomRight());
    EXPECT_EQ(dragStrip(topLeft, QPoint(3, 3), target), ckNone) << "3 px in is no longer the corner";

    // Moving onto the list resets the sizing cursor.
    dragStrip(form->Control->ImageRight, at, QCursor::pos());
    QMouseEvent over(QEvent::MouseMove, QPointF(20, 20), list->viewport()->mapToGlobal(QPoint(20, 20)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &over);
    // A move over the list's viewport must set ResizeCursorKind back to 0.
    EXPECT_EQ(ResizeCursorKind, 0);
}

TEST_F(PlayListWindowTest, CtrlAAndDeleteWorkWhileTheListHasFocus)
{
    fill({"a.avi", "b.avi", "c.avi"});
    PlayIndex = 2;
    list->setFocus();
    // Ctrl+A reaches the list while it has focus and selects every entry.
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list->SelectedIndexes(), (std::vector<int>{0, 1, 2}));
    list->SetSelected(-1, false);
    list->SetSelected(1, true);
    // Delete removes the selected entry even with Shift held. PlayIndex 2 becomes 1 because c.avi
    // moves from position 2 to position 1.
    QTest::keyClick(list, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(list->ItemCount(), 2);
    EXPECT_EQ(list->ItemText(1), "c.avi");
    EXPECT_EQ(PlayListPaths, (std::vector<std::string>{"/v/a.avi", "/v/c.avi"}));
    EXPECT_EQ(PlayIndex, 1);
}

TEST_F(PlayListWindowTest, DropAddsWithoutClearingOrPlaying)
{
    // This flag is turned off so only the dropped files are added.
    PlayerInfo.GENERALNEARFILEADD = false;
    fill({"kept.avi"});
    PlayIndex = 0;
    PlayingIndex = 0;
    QList<QUrl> urls;
    for (const char* n : {"one.avi", "two.mp3", "three.mkv"}) {
        std::string p = home.path() + "/" + n;
        std::ofstream(p) << "x";
        urls.append(QUrl::fromLocalFile(QString::fromStdString(p)));
    }
    // A name in code page 949 ("영상.avi") arrives percent-escaped and keeps its bytes.
    const std::string korean = home.path() + "/\xBF\xB5\xBB\xF3.avi";
    std::ofstream(korean) << "x";
    // The path's bytes are percent-encoded, leaving slashes as they are, so the URL carries the
    // raw bytes.
    urls.append(QUrl::fromEncoded("file://" + QByteArray::fromStdString(korean).toPercentEncoding("/")));
    QMimeData mime;
    mime.setUrls(urls);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Calls the form's event handler directly with the drop, skipping the drag-enter step.
    static_cast<QObject*>(form)->event(&drop);
    EXPECT_EQ(list->ItemCount(), 5);
    EXPECT_EQ(list->ItemText(3), "three.mkv");
    EXPECT_EQ(list->ItemText(4), "영상.avi");
    ASSERT_EQ(PlayListPaths.size(), 5u);
    // The display text is converted for the list, while the stored path keeps the original bytes.
    EXPECT_EQ(PlayListPaths[4], korean);
    // The last added entry becomes the one to play, but nothing starts: PlayingIndex stays 0 and
    // the engine gets no calls.
    EXPECT_EQ(PlayIndex, 4);
    EXPECT_EQ(PlayingIndex, 0);
    EXPECT_TRUE(scope.engine.calls.empty());
}

TEST_F(PlayListWindowTest, DoubleClickPlaysTheClickedEntry)
{
    fill({"a.avi", "b.avi"});
    list->setCurrentRow(1);
    // The double click plays the current row, so the engine opens /v/b.avi and PlayIndex becomes
    // 1.
    form->Window->JvListBoxFileListDblClick();
    EXPECT_EQ(scope.engine.opened(), std::vector<std::string>{"/v/b.avi"});
    EXPECT_EQ(PlayIndex, 1);
}

TEST_F(PlayListWindowTest, DragOfThePictureMovesAndSnaps)
{
    TSkinImage* picture = form->Title->ImageCenter;
    const QRect area = form->screen()->availableGeometry();
    const QPoint start = picture->mapToGlobal(QPoint(40, 12));
    QMouseEvent hover(QEvent::MouseMove, QPointF(40, 12), start, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &hover);
    // The picture passes the press on to its docked form, which then gets
    // the moves of the held button.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 12), start, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(picture, &press);
    // Moves and the release are sent to Title, which took over the press from the picture.
    auto moveTo = [&](QPoint global) {
        QMouseEvent move(QEvent::MouseMove, form->Title->mapFromGlobal(global), global, Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->Title, &move);
    };
    auto release = [&](QPoint global) {
        QMouseEvent up(QEvent::MouseButtonRelease, form->Title->mapFromGlobal(global), global, Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form->Title, &up);
    };
    moveTo(start + QPoint(50, 30));
    // A 50 by 30 move from the SetUp position (100,100) puts the form at (150,130).
    EXPECT_EQ(form->pos(), QPoint(150, 130));
    // While held the window follows the pointer exactly, also near an edge.
    const QPoint nearEdge = start + QPoint(area.left() - 100 + 25, 0);
    moveTo(nearEdge);
    EXPECT_EQ(form->x(), area.left() + 25);
    // Ending within 30 pixels of the work area's left edge: it snaps there.
    release(nearEdge);
    EXPECT_EQ(form->x(), area.left());
    moveTo(start);
    EXPECT_EQ(form->x(), area.left()) << "no drag after the release";

    // A drag ending 31 pixels away stays where it ends.
    const QPoint from = picture->mapToGlobal(QPoint(40, 12));
    QMouseEvent again(QEvent::MouseButtonPress, QPointF(40, 12), from, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(picture, &again);
    // The form is now at area.left(), so a 31-pixel move leaves it at area.left() + 31, just
    // outside the 30-pixel snap range.
    moveTo(from + QPoint(31, 0));
    release(from + QPoint(31, 0));
    EXPECT_EQ(form->x(), area.left() + 31);
}

TEST_F(PlayListWindowTest, ScreenshotWithEntriesAndThePlayingEntry)
{
    // The skins as they lie beside the program.
    ::symlink(TOVAN_SOURCE_DIR "/skins", (home.path() + "/Skins").c_str());
    // AppPath ends in a slash so the linked Skins folder is found under it.
    AppPath = home.path() + "/";
    SetSkinFolders("Default");
    LoadSkin();
    form->resize(400, 260);
    fill({"Show.E01.avi", "Show.E02.avi", "Show.E03.avi",
          "아주 긴 이름의 다큐멘터리 시리즈 제1부 - 바다와 하늘과 산과 강의 이야기 (고화질 완전판).mkv",
          "Music - 01 - Track.mp3", "Other.avi"});
    PlayIndex = 1;
    // Play starts entry 1, which sets PlayingIndex, and the list then selects that entry.
    PlayOrder().Play();
    list->SetSelected(PlayingIndex, true);
    QApplication::processEvents();
    EXPECT_EQ(list->SelectedIndexes(), std::vector<int>{1});
    // The long name wraps onto more lines than one.
    EXPECT_GT(list->visualRect(list->model()->index(3, 0)).height(), TFileListBox::LineHeight);
    EXPECT_EQ(list->visualRect(list->model()->index(0, 0)).height(), TFileListBox::LineHeight);
    const QImage shot = form->grab().toImage();
    ASSERT_TRUE(shot.save("/tmp/playlist_window.png"));
    // Black list, blue selection.
    const QPoint inList = list->mapTo(form, QPoint(list->width() - 40, list->visualRect(list->model()->index(5, 0)).center().y()));
    EXPECT_EQ(shot.pixelColor(inList), QColor(0, 0, 0));
    const QPoint inPlaying = list->mapTo(form, QPoint(list->width() - 40, list->visualRect(list->model()->index(1, 0)).center().y()));
    EXPECT_EQ(shot.pixelColor(inPlaying), QColor(0, 0, 128));
}

} // namespace
