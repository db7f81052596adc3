// Every page laid out at its size with the Korean face: no caption wider than
// its control, no control outside its parent or over a sibling. Screenshots
// of every tab go to $TOVAN_CONFIG_SHOTS when it is set.
#include "ConfigFixture.h"

#include "Config.h"
#include "ConfigWidgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Text that needs more room than the control has.
std::string CutCaption(QWidget* w)
{
    int needed = 0;
    QString text;
    // Labels and buttons of every kind are measured by their size hint.
    if (auto* label = qobject_cast<QLabel*>(w)) {
        text = label->text();
        needed = label->sizeHint().width();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        text = button->text();
        needed = button->sizeHint().width();
        // A push button only needs its text's advance plus 8 pixels, not its full hint.
        if (qobject_cast<QPushButton*>(w))
            needed = button->fontMetrics().horizontalAdvance(text) + 8;
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        text = group->title();
        // A group box needs its title's advance plus 16 pixels.
        needed = group->fontMetrics().horizontalAdvance(text) + 16;
    } else if (auto* list = qobject_cast<QComboBox*>(w)) {
        // An entry must fit the closed box or, for the narrow lists, the drop-down.
        const int room = std::max(list->width(), list->view()->minimumWidth());
        // An icon on the first item adds its width plus 4 to every entry.
        const int icon = list->itemIcon(0).isNull() ? 0 : list->iconSize().width() + 4;
        // An entry fails when text + icon + 28 exceeds room. For example, a 100-pixel box whose
        // view has minimum width 0 and no icon fails an 80-pixel entry, since 80 + 28 = 108.
        for (int i = 0; i < list->count(); ++i)
            if (list->fontMetrics().horizontalAdvance(list->itemText(i)) + icon + 28 > room)
                return list->itemText(i).toStdString() + " in its list";
        return {};
    }
    // Widgets with empty text, and kinds not matched above, pass.
    if (!text.isEmpty() && needed > w->width())
        return text.toStdString() + " needs " + std::to_string(needed) + " has " + std::to_string(w->width());
    return {};
}

// Checks the visible, non-window children of parent, then recurses into them, adding a line to
// faults for each problem.
void CheckChildren(QWidget* parent, std::vector<std::string>& faults)
{
    std::vector<QWidget*> children;
    for (QObject* o : parent->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !w->isHidden())
            children.push_back(w);
    for (QWidget* w : children) {
        if (std::string cut = CutCaption(w); !cut.empty())
            faults.push_back("cut: " + cut);
        // Children of a tab widget are exempt from the inside-the-parent check.
        if (!parent->rect().contains(w->geometry()) && !qobject_cast<QTabWidget*>(parent))
            faults.push_back(std::string("outside its parent: ") + w->metaObject()->className() +
                             std::string(" ") + CutCaption(w) + " " + w->objectName().toStdString());
    }
    // Every pair of siblings is compared once, and touching rectangles count as overlapping if
    // they intersect.
    for (size_t i = 0; i < children.size(); ++i)
        for (size_t j = i + 1; j < children.size(); ++j)
            if (children[i]->geometry().intersects(children[j]->geometry()))
                faults.push_back(std::string("overlap: ") + children[i]->metaObject()->className() + " at " +
                                 std::to_string(children[i]->x()) + "," + std::to_string(children[i]->y()) +
                                 " and " + children[j]->metaObject()->className() + " at " +
                                 std::to_string(children[j]->x()) + "," + std::to_string(children[j]->y()));
    // Combo boxes and spin boxes are not entered, so their inner parts are never checked.
    for (QWidget* w : children)
        if (!qobject_cast<QComboBox*>(w) && !qobject_cast<QAbstractSpinBox*>(w))
            CheckChildren(w, faults);
}

class ConfigLayout : public ConfigFixture {};

} // namespace

TEST_F(ConfigLayout, NoCaptionCutOffAndNothingOverlaps)
{
    TfrmConfig dialog;
    dialog.show();
    const char* shots = std::getenv("TOVAN_CONFIG_SHOTS");
    QPushButton* buttons[] = {dialog.JvXPButtonGeneral, dialog.JvXPButtonPlay, dialog.JvXPButtonSub,
                              dialog.JvXPButtonVideo, dialog.JvXPButtonAudio, dialog.JvXPButtonETC};
    int shot = 0;
    for (QPushButton* button : buttons) {
        // Each button shows one page, and that page must be 450 by 300.
        button->click();
        TConfigPage* page = dialog.ShownPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->size(), QSize(450, 300));
        for (int tab = 0; tab < page->Tabs->count(); ++tab) {
            page->Tabs->setCurrentIndex(tab);
            // Events are processed so the new tab is laid out before its geometry is read.
            QCoreApplication::processEvents();
            std::vector<std::string> faults;
            CheckChildren(page->Tabs->currentWidget(), faults);
            for (const std::string& fault : faults)
                ADD_FAILURE() << button->text().toStdString() << " / " << page->Tabs->tabText(tab).toStdString()
                              << ": " << fault;
            if (shots)
                dialog.grab().save(QString("%1/page%2.png").arg(shots).arg(++shot));
        }
        // The first tab is restored before moving on to the next page.
        page->Tabs->setCurrentIndex(0);
    }
    std::vector<std::string> faults;
    // Finally the dialog itself is checked from the top down. Inside each page, only the tab left
    // current is visible.
    CheckChildren(&dialog, faults);
    for (const std::string& fault : faults)
        ADD_FAILURE() << "frame: " << fault;
}
