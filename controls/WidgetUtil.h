#pragma once
#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QRect>
#include <QStringList>

class QWidget;
class QLabel;
class TSkinImage;
class TFocusButton;

// A picture control at its design geometry.
TSkinImage* MakeImage(QWidget* parent, QRect geometry, bool stretch);
// An image button at its design geometry; the design left is kept for
// controls anchored to the right.
TFocusButton* MakeButton(QWidget* parent, QRect geometry);
// A font by its Windows face name, with fallbacks that exist on Linux.
QFont ChromeFont(const QStringList& families, int pixelSize, bool bold);
void SetTextColour(QLabel* label, const QColor& colour);

// Message boxes whose text shows as written, whatever markup a file name or a
// server's answer holds. The first waits for the answer; the second lets the
// program go on and deletes itself when closed.
QMessageBox::StandardButton AskMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                          const QString& text,
                                          QMessageBox::StandardButtons buttons = QMessageBox::Ok);
void PostMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);
