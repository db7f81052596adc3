/*
 * Builds an empty titled dialog of 400 by 120 pixels and centres it over the main window when one
 * exists.
 */
#include "SelectSubTitle.h"

#include "SelectURL.h"

TfrmSelectSubTitle::TfrmSelectSubTitle(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("frmSelectSubTitle");
    setWindowTitle(QString::fromUtf8("자막 열기"));
    resize(400, 120);
    CentreOnMainWindow(this);
}
