/*
 * Gives the settings pages their shared font, three input controls, the page base class and
 * helpers that place captions and controls at fixed coordinates. A page is created hidden, builds
 * its controls once when it is first made visible, and then fills them from the settings on every
 * show. The colour and font lists keep a stored value they cannot offer, as an extra Custom entry
 * or a remembered face name, so showing and applying a page leaves that value unchanged.
 */
#include "ConfigWidgets.h"

#include "ConfigIni.h"
#include "WidgetUtil.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QAbstractItemView>
#include <QTabWidget>

#include <algorithm>
#include <climits>

QFont ConfigFont(int pixelSize)
{
    return ChromeFont({QString::fromUtf8("굴림"), "Gulim", "NanumGothic", "NanumBarunGothic"}, pixelSize,
                      false);
}

// ---------------------------------------------------------------------------

TNumberBox::TNumberBox(QWidget* parent) : QSpinBox(parent)
{
    setRange(INT_MIN, INT_MAX);
    setAccelerated(true);
}

int TNumberBox::Value() const
{
    // Reads the shown text, not value(): validate accepts anything, so the text can hold what the
    // spin box never parsed; " 42 " gives 42 and "abc" gives 0.
    return TextToInt(lineEdit()->text().trimmed().toStdString(), 0);
}

void TNumberBox::SetValue(int value)
{
    setValue(value);
    // The text is rewritten as well, so the editor shows exactly the number stored, whatever was
    // typed there before.
    lineEdit()->setText(QString::number(value));
}

QValidator::State TNumberBox::validate(QString&, int&) const
{
    // Every keystroke is accepted; valueFromText and Value turn the text into a number when it is
    // read.
    return QValidator::Acceptable;
}

int TNumberBox::valueFromText(const QString& text) const
{
    return TextToInt(text.trimmed().toStdString(), 0);
}

// ---------------------------------------------------------------------------

namespace {

QIcon Swatch(TColor colour)
{
    QPixmap pixmap(24, 12);
    // TColor keeps red in the low byte, then green, then blue: 0x0000FF paints pure red and
    // 0xFF0000 pure blue.
    pixmap.fill(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    return QIcon(pixmap);
}

const char* const CustomColourText = "Custom";

} // namespace

TColourList::TColourList(QWidget* parent) : QComboBox(parent)
{
    setIconSize(QSize(24, 12));
    // Named entries have no text; each carries its colour as item data, which SetColour finds and
    // Colour reads.
    for (const NamedColour& named : NamedColours())
        addItem(Swatch(named.Value), QString(), named.Value);
    // The box is narrow; its drop-down is wide enough for the "Custom" entry.
    view()->setMinimumWidth(iconSize().width() + fontMetrics().horizontalAdvance(CustomColourText) + 40);
}

void TColourList::SetColour(TColor colour)
{
    int index = findData(colour);
    if (index < 0) {
        // Only one custom entry: the latest colour outside the twenty.
        const int custom = findText(CustomColourText);
        if (custom >= 0)
            removeItem(custom);
        addItem(Swatch(colour), CustomColourText, colour);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

TColor TColourList::Colour() const
{
    return static_cast<TColor>(currentData().toInt());
}

// ---------------------------------------------------------------------------

TFontList::TFontList(QWidget* parent) : QComboBox(parent)
{
    const QStringList faces = QFontDatabase::families();
    addItems(faces);
    // Long face names show in full in the drop-down.
    int widest = 0;
    for (const QString& face : faces)
        widest = std::max(widest, fontMetrics().horizontalAdvance(face));
    view()->setMinimumWidth(widest + 40);
    // Start on the face that stands in for "굴림", so a setting naming a
    // missing Windows face keeps the face the player would have used.
    const int standIn = findText(QFontInfo(ConfigFont()).family(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (standIn >= 0)
        setCurrentIndex(standIn);
}

void TFontList::SetFace(const std::string& face)
{
    const int index = findText(QString::fromStdString(face), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        setCurrentIndex(index);
        missingFace_.clear();
        return;
    }
    // The entry shown stays put; its index is remembered so Face can tell whether the user has
    // moved off it.
    missingFace_ = face;
    missingIndex_ = currentIndex();
}

std::string TFontList::Face() const
{
    // Example: SetFace("X") with no such face while index 3 is current; Face gives "X" while index
    // 3 stays chosen, and the chosen entry's name once another is picked.
    if (!missingFace_.empty() && currentIndex() == missingIndex_)
        return missingFace_;
    return currentText().toStdString();
}

// ---------------------------------------------------------------------------

TConfigPage::TConfigPage(QWidget* parent) : QWidget(parent)
{
    setFont(ConfigFont());
    setGeometry(0, 0, 450, 300);
    Tabs = new QTabWidget(this);
    Tabs->setGeometry(0, 0, 450, 300);
    // A page starts hidden, so its controls are not built until it is first shown.
    hide();
}

void TConfigPage::EnsureBuilt()
{
    if (built_)
        return;
    // The flag is set before Build, so a show triggered while building does not build a second
    // time.
    built_ = true;
    Build();
}

void TConfigPage::setVisible(bool visible)
{
    if (visible)
        EnsureBuilt();
    QWidget::setVisible(visible);
}

void TConfigPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Fill runs after every show, not only the first, so a reopened page reflects the current
    // settings.
    Fill();
}

QWidget* TConfigPage::AddTab(const char* caption, const char* description)
{
    auto* sheet = new QWidget;
    Tabs->addTab(sheet, QString::fromUtf8(caption));
    MakeLabel(sheet, description, 5, 8);
    return sheet;
}

QGroupBox* MakeGroup(QWidget* parent, const char* caption, QRect rect)
{
    auto* group = new QGroupBox(QString::fromUtf8(caption), parent);
    group->setGeometry(rect);
    return group;
}

int LabelWidth(const QWidget* parent, const char* text)
{
    // Two pixels beyond the caption's advance separate it from the control MakeLabelled places
    // after it.
    return parent->fontMetrics().horizontalAdvance(QString::fromUtf8(text)) + 2;
}

QLabel* MakeLabel(QWidget* parent, const char* text, int x, int y)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QCheckBox* MakeCheck(QWidget* parent, const char* caption, int x, int y)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->move(x, y);
    box->adjustSize();
    return box;
}

QComboBox* MakeList(QWidget* parent, std::initializer_list<const char*> entries)
{
    auto* list = new QComboBox(parent);
    for (const char* entry : entries)
        list->addItem(QString::fromUtf8(entry));
    return list;
}

void SetListIndex(QComboBox* list, int index)
{
    // An index outside the entries chooses none, as the stored value says.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}
