#include "WidgetUtil.h"

#include <QLabel>
#include <QPointer>

#include "FocusButton.h"
#include "FontFiles.h"
#include "SkinImage.h"

TSkinImage* MakeImage(QWidget* parent, QRect geometry, bool stretch)
{
    auto* image = new TSkinImage(parent);
    image->setGeometry(geometry);
    image->SetStretch(stretch);
    return image;
}

TFocusButton* MakeButton(QWidget* parent, QRect geometry)
{
    auto* button = new TFocusButton(parent);
    button->setGeometry(geometry);
    button->setProperty("designLeft", geometry.x());
    return button;
}

QFont ChromeFont(const QStringList& families, int pixelSize, bool bold)
{
    // Qt asks fontconfig for a full sorted list for every face it does not
    // hold before it moves on to the next; the Windows faces named first are
    // seldom installed here. Those missing are left out (all of them kept
    // when none is there, for fontconfig to choose).
    QStringList present;
    for (const QString& family : families)
        if (FontFamilyInstalled(family.toStdString()))
            present << family;
    QFont font;
    font.setFamilies(present.isEmpty() ? families : present);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void SetTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

namespace {
QMessageBox* MakeMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                            QMessageBox::StandardButtons buttons)
{
    auto* box = new QMessageBox(icon, title, text, buttons, parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}
} // namespace

QMessageBox::StandardButton AskMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                          const QString& text, QMessageBox::StandardButtons buttons)
{
    // The parent may go away while the box waits (the program is told to end).
    QPointer<QMessageBox> box = MakeMessageBox(parent, icon, title, text, buttons);
    const auto answer = static_cast<QMessageBox::StandardButton>(box->exec());
    delete box.data();
    return answer;
}

void PostMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox* box = MakeMessageBox(parent, icon, title, text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}
