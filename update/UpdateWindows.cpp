#include "UpdateWindows.h"

#include "UpdateCheck.h"
#include "UpdateDialogForm.h"
#include "UpdateForm.h"

#include <QApplication>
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
        TfrmUpdate form(mainWindow_);
        form.exec();
        return form.UpdateChosen();
    }

    void CloseMainWindow() override
    {
        if (mainWindow_)
            mainWindow_->close();
    }

private:
    QWidget* mainWindow_;
};

QWidget* orActiveWindow(QWidget* mainWindow)
{
    return mainWindow ? mainWindow : QApplication::activeWindow();
}

} // namespace

bool CheckForUpdate(QWidget* mainWindow)
{
    TUpdateWindows windows(orActiveWindow(mainWindow));
    return CheckForUpdate(static_cast<TUpdateUi&>(windows));
}

void ShowNoUpdateDialog(QWidget* mainWindow)
{
    TfrmUpdateDialog dialog(orActiveWindow(mainWindow));
    dialog.exec();
}

void CheckForUpdateFromMenu(QWidget* mainWindow)
{
    if (!CheckForUpdate(mainWindow))
        ShowNoUpdateDialog(mainWindow);
}
