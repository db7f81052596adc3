/*
 * Connects the update check to Qt windows. TUpdateWindows is the interface OfferUpdate drives: the
 * notice, closing the main window and a warning box. TUpdateCheckJob owns one check thread as a
 * child of the main window, or of the application. It shows the answer when it arrives and then
 * deletes itself. CheckForUpdate reuses a still-waiting job found among the owner's children,
 * raising it to a menu request, rather than starting a second thread.
 */
#include "UpdateWindows.h"

#include "UpdateCheck.h"
#include "UpdateCheckThread.h"
#include "UpdateDialogForm.h"
#include "UpdateForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace {

class TUpdateWindows : public TUpdateUi {
public:
    explicit TUpdateWindows(QWidget* mainWindow)
        : mainWindow_(mainWindow)
    {
    }

    bool ShowUpdateNotice() override
    {
        // The form lives on the stack; its choice is read after exec returns and before the form
        // is destroyed.
        TfrmUpdate form(mainWindow_);
        form.exec();
        return form.UpdateChosen();
    }

    void CloseMainWindow() override
    {
        if (mainWindow_)
            mainWindow_->close();
    }

    void ShowUpdateProblem(const std::string& message) override
    {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("업데이트"), QString::fromStdString(message),
                        QMessageBox::Ok, mainWindow_);
        // Plain text, so the message is shown exactly as given rather than as markup.
        box.setTextFormat(Qt::PlainText);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("확인"));
        box.exec();
    }

private:
    // QPointer turns null when the main window is destroyed, which the null checks and the box's
    // parent rely on.
    QPointer<QWidget> mainWindow_;
};

QWidget* orActiveWindow(QWidget* mainWindow)
{
    return mainWindow ? mainWindow : QApplication::activeWindow();
}

// One running check, a child of the main window so that it ends with it.
class TUpdateCheckJob : public QObject {
public:
    TUpdateCheckJob(QWidget* mainWindow, TUpdateCheckOrigin origin)
        : QObject(mainWindow ? static_cast<QObject*>(mainWindow) : qApp),
          mainWindow_(mainWindow),
          fromMenu_(origin == TUpdateCheckOrigin::Menu),
          thread_(RunningProgramQuery(), [this](const TUpdateAnswer& answer) { Answered(answer); })
    {
    }

    void TakeMenuRequest() { fromMenu_ = true; }
    // Once its answer is being shown, a new request needs a new check.
    bool Waiting() const { return !answered_; }

private:
    void Answered(const TUpdateAnswer& answer)
    {
        // Set before any dialog opens, so while this answer is shown runningCheck skips the job
        // and a new request starts a fresh check.
        answered_ = true;
        TUpdateWindows windows(mainWindow_);
        // The "no update" dialog appears only when nothing was offered and a menu request reached
        // this job, including one taken over after it started.
        if (!OfferUpdate(windows, answer) && fromMenu_)
            ShowNoUpdateDialog(mainWindow_);
        // deleteLater rather than delete, because this method is still running inside the job.
        deleteLater();
    }

    QPointer<QWidget> mainWindow_;
    bool fromMenu_;
    bool answered_ = false;
    TUpdateCheckThread thread_;   // last: its answer needs the members above
};

TUpdateCheckJob* runningCheck(QWidget* mainWindow)
{
    const QObject* owner = mainWindow ? static_cast<QObject*>(mainWindow) : qApp;
    for (QObject* child : owner->children())
        if (auto* job = dynamic_cast<TUpdateCheckJob*>(child); job && job->Waiting())
            return job;
    return nullptr;
}

} // namespace

QObject* CheckForUpdate(QWidget* mainWindow, TUpdateCheckOrigin origin)
{
    mainWindow = orActiveWindow(mainWindow);
    TUpdateCheckJob* running = runningCheck(mainWindow);
    if (!running)
        return new TUpdateCheckJob(mainWindow, origin);
    // A start-up request joining a running check leaves that check's origin unchanged.
    if (origin == TUpdateCheckOrigin::Menu)
        running->TakeMenuRequest();
    return running;
}

void ShowNoUpdateDialog(QWidget* mainWindow)
{
    TfrmUpdateDialog dialog(orActiveWindow(mainWindow));
    dialog.exec();
}

void CheckForUpdateFromMenu(QWidget* mainWindow)
{
    CheckForUpdate(mainWindow, TUpdateCheckOrigin::Menu);
}
