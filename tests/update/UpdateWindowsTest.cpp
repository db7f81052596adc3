// The update notice and the "no update" dialog as the main window uses them;
// this program claims 1.2.0.0.
#include "FocusButton.h"
#include "SkinImage.h"
#include "SkinPaths.h"
#include "UpdateDialogForm.h"
#include "UpdateFixture.h"
#include "UpdateForm.h"
#include "UpdateWindows.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include <filesystem>
#include <functional>

namespace {

// Saves what a person would see when UPDATE_SCREENSHOT_DIR is set.
void saveScreenshot(QWidget* w, const char* name)
{
    const char* dir = std::getenv("UPDATE_SCREENSHOT_DIR");
    // Without the variable nothing is saved.
    if (!dir)
        return;
    w->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    // On X11 the whole screen is saved too, after 300 ms of event processing so the window has
    // been drawn.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // Let the X server draw the freshly mapped window first.
        QElapsedTimer drawn;
        drawn.start();
        while (drawn.elapsed() < 300)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        w->screen()->grabWindow(0).save(QString::fromUtf8(dir) + "/" + name + "_screen.png");
    }
}

// Watches for modal windows while the code under test runs and hands each one
// to the handler, which must close it.
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(QWidget*)> handler)
        : handler_(std::move(handler))
    {
        // Every 20 ms the timer checks the active modal widget. last_ keeps a modal that is still
        // open on the next tick from being handled twice. Seen lists the class names in the order
        // the modals appeared.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == last_)
                return;
            last_ = modal;
            seen_.push_back(modal->metaObject()->className());
            handler_(modal);
        });
        timer_.start(20);
    }
    const std::vector<std::string>& Seen() const { return seen_; }

private:
    std::function<void(QWidget*)> handler_;
    QTimer timer_;
    QWidget* last_ = nullptr;
    std::vector<std::string> seen_;
};

// Starts a check as the main window does and runs the event loop until the
// check has answered and every window it showed is closed again.
bool runCheck(QWidget* mainWindow, TUpdateCheckOrigin origin)
{
    // The QPointer clears once the check object is deleted. Deferred deletions are delivered
    // explicitly so a check removed with deleteLater is really destroyed. The function returns
    // false if the check is still alive after 60 s.
    QPointer<QObject> check = CheckForUpdate(mainWindow, origin);
    QElapsedTimer waited;
    waited.start();
    while (check && waited.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return !check;
}

class UpdateWindowsTest : public UpdateTest {
protected:
    QWidget mainWindow;

    void SetUp() override
    {
        UpdateTest::SetUp();
        std::filesystem::copy(SKINS_SOURCE_DIR "/Default", AppPath + "Skins/Default",
                              std::filesystem::copy_options::recursive);
        SetSkinFolders("Default");
        mainWindow.setGeometry(200, 150, 600, 350);
        mainWindow.show();
    }
};

TEST_F(UpdateWindowsTest, NoLaterVersionShowsNothingAtStartAndTheNoUpdateDialogFromTheMenu)
{
    const char* sections[] = {"MAJOR=1\r\nMINOR=2\r\nRELEASE=0\r\nBUILD=0\r\nDATE=2024-02-02\r\n",
                              "MAJOR=1\r\nMINOR=1\r\nRELEASE=0\r\nBUILD=0\r\nDATE=2024-01-15\r\n"};
    bool screenshotTaken = false;
    for (const char* section : sections) {
        SCOPED_TRACE(section);
        publishVersion(section);
        {
            // This watcher lives in the inner scope and is destroyed before the menu's watcher
            // starts, so only one watcher reacts to each run.
            ModalWatcher watcher([](QWidget* w) { w->close(); });
            ASSERT_TRUE(runCheck(&mainWindow, TUpdateCheckOrigin::Start));
            EXPECT_TRUE(watcher.Seen().empty());
        }
        ModalWatcher watcher([&](QWidget* w) {
            auto* dialog = qobject_cast<TfrmUpdateDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            // From the menu, the only modal must be the 250x150 frameless no-update dialog.
            // Clicking OK closes it and ends the check.
            EXPECT_EQ(dialog->size(), QSize(250, 150));
            EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
            EXPECT_EQ(dialog->FocusButtonOK->geometry(), QRect(161, 115, 68, 23));
            EXPECT_FALSE(dialog->Image->Picture().isNull()) << "the background carries the message";
            EXPECT_FALSE(dialog->FocusButtonOK->Hover().isNull());
            // The screenshot is taken only for the first section.
            if (!screenshotTaken) {
                saveScreenshot(dialog, "update_dialog");
                screenshotTaken = true;
            }
            dialog->FocusButtonOK->click();
        });
        ASSERT_TRUE(runCheck(&mainWindow, TUpdateCheckOrigin::Menu));
        EXPECT_EQ(watcher.Seen(), std::vector<std::string>{"TfrmUpdateDialog"});
        EXPECT_TRUE(mainWindow.isVisible());
    }
}

TEST_F(UpdateWindowsTest, UnreachableDescriptionShowsNothingAtStartAndTheNoUpdateDialogFromTheMenu)
{
    publishVersion("MAJOR=1\r\nMINOR=3\r\n");
    // A 404 folder and a refused connection are both treated as "no later version". One watcher
    // serves both runs, so Seen stays empty after the start check and holds one dialog after the
    // menu check.
    const std::string folders[] = {server->url("/missing/"),
                                   "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/files/"};
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        ConfigIni->UPDATE_PATH = folder;
        ModalWatcher watcher([](QWidget* w) { w->close(); });
        ASSERT_TRUE(runCheck(&mainWindow, TUpdateCheckOrigin::Start));
        EXPECT_TRUE(watcher.Seen().empty());
        ASSERT_TRUE(runCheck(&mainWindow, TUpdateCheckOrigin::Menu));
        EXPECT_EQ(watcher.Seen(), std::vector<std::string>{"TfrmUpdateDialog"});
    }
}

TEST_F(UpdateWindowsTest, LaterServerVersionIsAnnouncedWithItsNotesAndDecliningKeepsTheProgram)
{
    publishVersion("MAJOR=1\r\nMINOR=3\r\nRELEASE=0\r\nBUILD=0\r\nDATE=2024-01-15\r\n");
    publish("Update.txt", "1.3.0.0 변경사항\r\n- 재생 목록 저장 수정\r\n- 자막 글꼴 선택 추가\r\n");
    // The memo must show the notes with CRLF turned into LF and the final line break dropped.
    const QString lines = QStringLiteral("1.3.0.0 변경사항\n- 재생 목록 저장 수정\n- 자막 글꼴 선택 추가");
    using Press = TFocusButton* TfrmUpdate::*;
    // A pointer to member selects which button declines. Both Cancel and the close button must
    // keep the main window shown and start no updater.
    const std::pair<const char*, Press> declines[] = {{"cancel", &TfrmUpdate::FocusButtonCancel},
                                                      {"close", &TfrmUpdate::FocusButtonClose}};
    bool screenshotTaken = false;
    for (const auto& [name, press] : declines) {
        SCOPED_TRACE(name);
        ModalWatcher watcher([&, press = press](QWidget* w) {
            auto* form = qobject_cast<TfrmUpdate*>(w);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->size(), QSize(400, 345));
            EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
            EXPECT_EQ(form->windowTitle(), QStringLiteral("업데이트"));
            EXPECT_EQ(form->LabelTitle->text(), QStringLiteral("V 1.3.0.0 (2024-01-15) 변경사항 "));
            EXPECT_EQ(form->LabelTitle->pos(), QPoint(28, 115));
            EXPECT_EQ(form->MemoUpdateInfo->toPlainText(), lines);
            EXPECT_EQ(form->MemoUpdateInfo->geometry(), QRect(19, 136, 365, 124));
            EXPECT_TRUE(form->MemoUpdateInfo->isReadOnly());
            EXPECT_EQ(form->FocusButtonUpdate->geometry(), QRect(91, 312, 96, 22));
            EXPECT_EQ(form->FocusButtonCancel->geometry(), QRect(209, 312, 96, 22));
            EXPECT_EQ(form->FocusButtonClose->geometry(), QRect(355, 2, 43, 16));
            EXPECT_FALSE(form->Image->Picture().isNull());
            EXPECT_FALSE(form->FocusButtonUpdate->Hover().isNull());
            // The notice must be centred on the main window's frame.
            EXPECT_EQ(form->frameGeometry().center(), mainWindow.frameGeometry().center());
            if (!screenshotTaken) {
                saveScreenshot(form, "update_notice");
                screenshotTaken = true;
            }
            (form->*press)->click();
        });
        ASSERT_TRUE(runCheck(&mainWindow, TUpdateCheckOrigin::Start));
        EXPECT_EQ(watcher.Seen(), std::vector<std::string>{"TfrmUpdate"});
        EXPECT_TRUE(mainWindow.isVisible());
        EXPECT_TRUE(recordedArguments(std::chrono::milliseconds(200)).empty());
    }
}

TEST_F(UpdateWindowsTest, ServerDateOfMarkupShowsAsWritten)
{
    // The DATE value is HTML, and the label must show it literally.
    publishVersion("MAJOR=1\r\nMINOR=3\r\nRELEASE=0\r\nBUILD=0\r\nDATE=<font color=red size=7>X</font>\r\n");
    publish("Update.txt", "notes\r\n");
    ModalWatcher watcher([&](QWidget* w) {
        auto* form = qobject_cast<TfrmUpdate*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->LabelTitle->text(), QStringLiteral("V 1.3.0.0 (<font color=red size=7>X</font>) 변경사항 "));
        // The label's pixels are counted as strongly red when red is above 170 and green and blue
        // are below 90. Any such pixel means the font tag was rendered.
        const QImage title = form->LabelTitle->grab().toImage();
        int red = 0;
        for (int y = 0; y < title.height(); ++y)
            for (int x = 0; x < title.width(); ++x) {
                const QColor c = title.pixelColor(x, y);
                red += c.red() > 170 && c.green() < 90 && c.blue() < 90;
            }
        EXPECT_EQ(red, 0) << "the date was drawn as markup";
        form->FocusButtonCancel->click();
    });
    ASSERT_TRUE(runCheck(&mainWindow, TUpdateCheckOrigin::Start));
    EXPECT_EQ(watcher.Seen(), std::vector<std::string>{"TfrmUpdate"});
}

TEST_F(UpdateWindowsTest, UpdateButtonStartsTheSignedUpdaterFetchedAtStartAndClosesTheMainWindow)
{
    publishVersion("MAJOR=1\r\nMINOR=3\r\n");
    // The updater is published but not fetched here, so the check started at Start must fetch it.
    // The last argument is this test binary's file name, and choosing the update hides the main
    // window.
    publishSignedUpdater();
    ModalWatcher watcher([](QWidget* w) {
        auto* form = qobject_cast<TfrmUpdate*>(w);
        ASSERT_NE(form, nullptr);
        form->FocusButtonUpdate->click();
    });
    ASSERT_TRUE(runCheck(&mainWindow, TUpdateCheckOrigin::Start));
    const std::vector<std::string> expected = {"FULL", server->url("/files/"), "update_windows_test"};
    EXPECT_EQ(recordedArguments(), expected);
    EXPECT_FALSE(mainWindow.isVisible());
}

TEST_F(UpdateWindowsTest, AnUpdaterThatCannotTakeOverIsExplainedInAMessageBoxAndTheProgramStays)
{
    publishVersion("MAJOR=1\r\nMINOR=3\r\n");
    const std::string body = recordingUpdater();
    const struct {
        const char* Name;
        bool Publish;
        TUpdaterStart Outcome;
    } cases[] = {
        {"not fetched", false, TUpdaterStart::Missing},
        {"tampered", true, TUpdaterStart::NotVerified},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Publish) {
            // The published body gets an extra line after the original was signed, so verification
            // fails.
            publish("AutoUpdate", body + "# changed\n");
            publish("AutoUpdate.sig", key.sign(body));
        }
        QString shown;
        ModalWatcher watcher([&](QWidget* w) {
            // The watcher first presses Update on the notice. It then takes the message box that
            // follows, which must use plain text and carry the outcome's problem text.
            if (auto* form = qobject_cast<TfrmUpdate*>(w)) {
                form->FocusButtonUpdate->click();
                return;
            }
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            shown = box->text();
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            saveScreenshot(box, "update_problem");
            box->accept();
        });
        testing::internal::CaptureStderr();
        ASSERT_TRUE(runCheck(&mainWindow, TUpdateCheckOrigin::Start));
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
        EXPECT_EQ(watcher.Seen(), (std::vector<std::string>{"TfrmUpdate", "QMessageBox"}));
        EXPECT_EQ(shown.toStdString(), UpdaterProblemText(c.Outcome));
        EXPECT_FALSE(fileExists(UpdaterFileName()));
        EXPECT_TRUE(recordedArguments(std::chrono::milliseconds(300)).empty());
        EXPECT_TRUE(mainWindow.isVisible());
    }
}

// The menu command while the start-up check still waits joins that check:
// one answer, shown as the menu asks.
TEST_F(UpdateWindowsTest, AMenuRequestDuringTheStartCheckJoinsIt)
{
    publishVersion("MAJOR=1\r\nMINOR=2\r\nRELEASE=0\r\nBUILD=0\r\n");
    ConfigIni->UPDATE_PATH = server->url("/slow/");
    ModalWatcher watcher([](QWidget* w) { w->close(); });
    // /slow/ delays every file, so the start check is still pending when the menu asks. The menu
    // request gets the same object back. The watcher sees only the no-update dialog the menu asks
    // for, even though runCheck asks once more.
    QObject* atStart = CheckForUpdate(&mainWindow, TUpdateCheckOrigin::Start);
    EXPECT_EQ(CheckForUpdate(&mainWindow, TUpdateCheckOrigin::Menu), atStart);
    ASSERT_TRUE(runCheck(&mainWindow, TUpdateCheckOrigin::Start));
    EXPECT_EQ(watcher.Seen(), std::vector<std::string>{"TfrmUpdateDialog"});
}

// A server that trickles holds neither the window nor its closing: starting
// the check returns while the server is still sending, and closing the window
// ends the check in flight at once, long before the request's own time would.
TEST_F(UpdateWindowsTest, ASlowServerHoldsNeitherTheWindowNorItsClosing)
{
    ConfigIni->UPDATE_PATH = server->url("/trickle/");
    auto window = std::make_unique<QWidget>();
    window->show();
    QPointer<QObject> check = CheckForUpdate(window.get(), TUpdateCheckOrigin::Start);
    ASSERT_TRUE(check);

    QElapsedTimer waited;
    waited.start();
    // The loop waits up to 20 s until the server reports one answer being trickled.
    while (server->trickling() != 1 && waited.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(server->trickling(), 1) << "the server is trickling the answer";
    EXPECT_TRUE(check) << "the check is still waiting for the server";

    QElapsedTimer closing;
    closing.start();
    // Destroying the window must end the check within 5 s. check is null right after reset, with
    // no events processed, so the check is destroyed together with the window.
    window.reset();
    EXPECT_LT(closing.elapsed(), 5000) << "the updater's own time is five minutes";
    EXPECT_FALSE(check);
}

TEST_F(UpdateWindowsTest, PressingOnThePictureDragsTheWindow)
{
    TfrmUpdate update(&mainWindow);
    TfrmUpdateDialog notice(&mainWindow);
    const std::pair<QDialog*, TSkinImage*> windows[] = {{&update, update.Image}, {&notice, notice.Image}};
    for (const auto& [window, image] : windows) {
        window->show();
        QApplication::processEvents();
        const QPoint start = window->pos();
        const QPoint local(20, 20);
        const QPoint global = image->mapToGlobal(local);
        // send builds each event at the same offset in the picture's local and global coordinates
        // and delivers it synchronously.
        auto send = [&](QEvent::Type type, QPoint by, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent e(type, QPointF(local + by), QPointF(global + by), button, held, Qt::NoModifier);
            QApplication::sendEvent(image, &e);
        };
        // A left press sets the SizeAll override cursor. A 30,25 move then moves the window by
        // exactly that much. The release restores the cursor, and later moves no longer drag.
        send(QEvent::MouseButtonPress, {}, Qt::LeftButton, Qt::LeftButton);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
        // Less than the drag distance: a click, not a move.
        send(QEvent::MouseMove, {1, 0}, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(window->pos(), start);
        // Then the window keeps the pressed point under the pointer.
        const QPoint by(30, 25);
        send(QEvent::MouseMove, by, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(window->pos(), start + by);
        send(QEvent::MouseButtonRelease, by, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        send(QEvent::MouseMove, by + QPoint(40, 40), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(window->pos(), start + by) << "no move after the release";
        window->hide();
    }
}

} // namespace
