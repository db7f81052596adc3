/*
 * Builds a fixed-size address dialog from a label, one line edit and OK and Cancel buttons, all
 * placed by absolute geometry, and defines the centring helper that both dialogs use. OK ends the
 * dialog with Accepted and Cancel with Rejected, so whoever runs it reads the result code and
 * finds the typed text in the public JvEditURL.
 */
#include "SelectURL.h"

#include "MainWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmSelectURL::TfrmSelectURL(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("frmSelectURL");
    setWindowTitle(QString::fromUtf8("주소 열기"));
    setFixedSize(475, 73);

    Label = new QLabel(QString::fromUtf8("주소 : "), this);
    Label->setGeometry(8, 12, 56, 16);
    JvEditURL = new QLineEdit(this);
    JvEditURL->setObjectName("JvEditURL");
    JvEditURL->setGeometry(58, 8, 409, 22);
    JvXPButtonOK = new QPushButton(QString::fromUtf8("확인"), this);
    JvXPButtonOK->setObjectName("JvXPButtonOK");
    JvXPButtonOK->setGeometry(316, 40, 73, 25);
    // As the default button, OK is pressed by Enter in the line edit.
    JvXPButtonOK->setDefault(true);
    JvXPButtonCancel = new QPushButton(QString::fromUtf8("취소"), this);
    JvXPButtonCancel->setObjectName("JvXPButtonCancel");
    JvXPButtonCancel->setGeometry(394, 40, 73, 25);

    connect(JvXPButtonOK, &QPushButton::clicked, this, &TfrmSelectURL::JvXPButtonOKClick);
    connect(JvXPButtonCancel, &QPushButton::clicked, this, &TfrmSelectURL::JvXPButtonCancelClick);
    // Centring reads width() and height(), so it must follow setFixedSize.
    CentreOnMainWindow(this);
}

void TfrmSelectURL::JvXPButtonOKClick()
{
    done(QDialog::Accepted);
}

void TfrmSelectURL::JvXPButtonCancelClick()
{
    done(QDialog::Rejected);
}

void CentreOnMainWindow(QWidget* dialog)
{
    // MainWindow wins over the parent; with neither, the dialog keeps the position Qt gives it.
    const QWidget* over = MainWindow ? static_cast<QWidget*>(MainWindow) : dialog->parentWidget();
    if (!over)
        return;
    const QRect g = over->frameGeometry();
    // Example: a frame centred at (500, 400) puts this 475 by 73 dialog's corner at (263, 364),
    // after integer halving to 237 and 36.
    dialog->move(g.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}
