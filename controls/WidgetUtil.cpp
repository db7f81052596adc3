#include "WidgetUtil.h"

#include <QLabel>

#include "FocusButton.h"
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
    QFont font;
    font.setFamilies(families);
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
