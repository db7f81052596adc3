/*
 * Tests the capture-settings form against the shared PlayerInfo record. Each test resets all
 * records, stores a known folder and format index, builds a TfrmConfigCapture, works its controls
 * and then checks what was written back. The Close button writes the folder, adding a trailing
 * slash if it lacks one, writes the chosen format index and accepts the form. Closing by the
 * window itself writes nothing. Open Folder hands the box's current text to the replaceable
 * OpenFolder callback, and ShowConfigCapture runs the form modally, so the modal test drives it
 * from a timer queued before the call.
 */
#include "ConfigCapture.h"
#include "Records.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Resetting every record first means no test sees values left by another, and each test starts
// from folder "/home/u/Caps/" and format index 2.
class ConfigCaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllRecords();
        PlayerInfo.CAPTURE_PATH = "/home/u/Caps/";
        PlayerInfo.CAPTURE_FORMAT = 2;
    }
};

TEST_F(ConfigCaptureTest, FillsItselfFromPlayerInfo)
{
    TfrmConfigCapture form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("화면 캡쳐 설정"));
    EXPECT_EQ(form.size(), QSize(534, 188));
    EXPECT_EQ(form.JvDirectoryEditCapturePath->text(), QStringLiteral("/home/u/Caps/"));
    ASSERT_EQ(form.JvComboBoxCaptureFormat->count(), 4);
    EXPECT_EQ(form.JvComboBoxCaptureFormat->itemText(0), "PNG");
    EXPECT_EQ(form.JvComboBoxCaptureFormat->itemText(3), "BMP");
    // The stored format is a combo position: index 2 selects the third entry, which is TGA between
    // PNG at 0 and BMP at 3.
    EXPECT_EQ(form.JvComboBoxCaptureFormat->currentText(), "TGA");
    EXPECT_EQ(form.JvXPButtonClose->text(), QStringLiteral("닫기"));
    EXPECT_EQ(form.JvXPButtonOpenFolder->text(), QStringLiteral("화면 저장 폴더 열기"));
}

TEST_F(ConfigCaptureTest, CloseButtonStoresFolderWithTrailingSlashAndFormat)
{
    struct Case {
        const char* typed;
        const char* stored;
    };
    // A typed folder with or without a trailing slash is stored with exactly one, so "/data/shots"
    // and "/data/shots/" both become "/data/shots/".
    const Case cases[] = {
        {"/data/shots", "/data/shots/"},
        {"/data/shots/", "/data/shots/"},
    };
    for (const Case& c : cases) {
        TfrmConfigCapture form;
        form.JvDirectoryEditCapturePath->setText(QString::fromUtf8(c.typed));
        // Index 3 is BMP, and it is stored as the plain integer 3.
        form.JvComboBoxCaptureFormat->setCurrentIndex(3);
        form.JvXPButtonClose->click();
        EXPECT_EQ(PlayerInfo.CAPTURE_PATH, c.stored) << c.typed;
        EXPECT_EQ(PlayerInfo.CAPTURE_FORMAT, 3);
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
}

TEST_F(ConfigCaptureTest, TitleBarCloseStoresNothing)
{
    TfrmConfigCapture form;
    form.show();
    form.JvDirectoryEditCapturePath->setText("/elsewhere");
    form.JvComboBoxCaptureFormat->setCurrentIndex(0);
    // close() on the shown form takes the window-close path rather than the Close button, so the
    // edits above must leave both values as SetUp stored them.
    form.close();
    EXPECT_EQ(PlayerInfo.CAPTURE_PATH, "/home/u/Caps/");
    EXPECT_EQ(PlayerInfo.CAPTURE_FORMAT, 2);
}

TEST_F(ConfigCaptureTest, UnknownStoredFormatIsKeptWhenNothingIsChosen)
{
    // Index 7 matches no entry, so the box shows no current item (-1), and a Close with nothing
    // chosen keeps 7 rather than storing -1.
    PlayerInfo.CAPTURE_FORMAT = 7;
    TfrmConfigCapture form;
    EXPECT_EQ(form.JvComboBoxCaptureFormat->currentIndex(), -1);
    form.JvXPButtonClose->click();
    EXPECT_EQ(PlayerInfo.CAPTURE_FORMAT, 7);
}

TEST_F(ConfigCaptureTest, OpenFolderButtonOpensTheFolderInTheBox)
{
    TfrmConfigCapture form;
    std::vector<std::string> opened;
    // The lambda takes the place of the form's folder opener and records each argument, and it
    // returns true to report that the folder opened.
    form.OpenFolder = [&](const std::string& folder) {
        opened.push_back(folder);
        return true;
    };
    form.JvDirectoryEditCapturePath->setText("/typed/not/stored");
    form.JvXPButtonOpenFolder->click();
    EXPECT_EQ(opened, std::vector<std::string>{"/typed/not/stored"});
    EXPECT_EQ(PlayerInfo.CAPTURE_PATH, "/home/u/Caps/");
}

TEST_F(ConfigCaptureTest, ShowRunsModallyAndReturnsWhenClosed)
{
    QWidget main;
    main.setGeometry(100, 100, 800, 600);
    main.show();
    QPoint centre;
    // ShowConfigCapture blocks until the form closes, so the checks run from a zero-delay timer
    // that fires inside its modal loop, where the form is found as the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TfrmConfigCapture*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isModal());
        centre = form->frameGeometry().center();
        form->JvDirectoryEditCapturePath->setText("/modal");
        form->JvXPButtonClose->click();
    });
    ShowConfigCapture(&main);
    EXPECT_EQ(PlayerInfo.CAPTURE_PATH, "/modal/");
    // The form must sit centred on its parent, with centres at most 4 pixels apart in Manhattan
    // distance.
    EXPECT_LE((centre - main.frameGeometry().center()).manhattanLength(), 4);
}

} // namespace
