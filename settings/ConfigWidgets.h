#pragma once
#include "Records.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QTabWidget;

// The dialog's face: "굴림" with the installed Korean stand-ins.
QFont ConfigFont(int pixelSize = 12);

// An edit box with arrows holding an integer. Any text may be typed; reading
// takes the text as an integer and gives 0 when it is not one.
class TNumberBox : public QSpinBox {
public:
    explicit TNumberBox(QWidget* parent);
    int Value() const;
    void SetValue(int value);
    QLineEdit* Editor() const { return lineEdit(); }

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;
};

// Swatches of the twenty named colours; a colour outside them becomes one
// more entry "Custom" so that it survives an apply.
class TColourList : public QComboBox {
public:
    explicit TColourList(QWidget* parent);
    void SetColour(TColor colour);
    TColor Colour() const;
};

// The installed faces as fontconfig lists them.
class TFontList : public QComboBox {
public:
    explicit TFontList(QWidget* parent);
    // Chooses the face of exactly that name. A face that is not installed
    // keeps the entry shown (the face that stands in for it) and its own name
    // as the value, until another face is chosen: a stored setting never
    // changes by being shown.
    void SetFace(const std::string& face);
    std::string Face() const;

private:
    std::string missingFace_;
    int missingIndex_ = -1;
};

// A page of the settings dialog: a borderless 450 x 300 form holding a tab
// control. It fills itself from PlayerInfo whenever it becomes visible.
// Its controls are made the first time it is needed, not when the dialog is
// created hidden at start-up: measuring their Korean captions loads and maps
// most of the face's glyphs.
class TConfigPage : public QWidget {
public:
    explicit TConfigPage(QWidget* parent);

    int Tag = 0;   // the tag of the page button that showed it last

    void EnsureBuilt();
    // Controls made while the page is already visible would stay hidden:
    // the page is built before it shows.
    void setVisible(bool visible) override;

    virtual void Fill() = 0;
    virtual void Read(TPlayerSettings& values) const = 0;

    QTabWidget* Tabs = nullptr;

protected:
    virtual void Build() = 0;
    void showEvent(QShowEvent* event) override;

    // A tab with its one-line description at 5, 8.
    QWidget* AddTab(const char* caption, const char* description);

private:
    bool built_ = false;
};

// Layout helpers at design coordinates.
QGroupBox* MakeGroup(QWidget* parent, const char* caption, QRect rect);
QCheckBox* MakeCheck(QWidget* parent, const char* caption, int x, int y);
QLabel* MakeLabel(QWidget* parent, const char* text, int x, int y);
// A " : " label with its control right of it; returns the control.
template <class T>
T* MakeLabelled(QWidget* parent, const char* label, int x, int y, int width, T* control);
int LabelWidth(const QWidget* parent, const char* text);
// The same with the control at a column shared by several labels.
template <class T>
T* MakeInColumn(QWidget* parent, const char* label, int x, int controlX, int y, int width, T* control)
{
    MakeLabel(parent, label, x, y + 3);
    control->setGeometry(controlX, y, width, 21);
    return control;
}

template <class T>
T* MakeLabelled(QWidget* parent, const char* label, int x, int y, int width, T* control)
{
    MakeLabel(parent, label, x, y + 3);
    control->setGeometry(x + LabelWidth(parent, label), y, width, 21);
    return control;
}

// A fixed list of entries.
QComboBox* MakeList(QWidget* parent, std::initializer_list<const char*> entries);
// Chooses the entry of that index; none when there is no such entry.
void SetListIndex(QComboBox* list, int index);
