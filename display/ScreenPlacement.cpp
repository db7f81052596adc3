/*
 * Gathers each screen's available geometry, which leaves out panels and docks, and passes it with
 * the window's minimum size to KeepOnScreen, converting QRect to TBounds and back.
 */
#include "ScreenPlacement.h"

#include "Geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QRect SavedBoundsOnScreen(const QRect& saved, const QWidget* window)
{
    std::vector<TBounds> areas;
    // The primary screen first: a window that overlaps no screen goes there.
    QList<QScreen*> screens = QGuiApplication::screens();
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        // With the primary first, it also wins ties in overlap.
        screens.removeAll(primary);
        screens.prepend(primary);
    }
    for (const QScreen* s : screens) {
        const QRect a = s->availableGeometry();
        areas.push_back({a.x(), a.y(), a.width(), a.height()});
    }
    const TBounds b = KeepOnScreen({saved.x(), saved.y(), saved.width(), saved.height()}, areas,
                                   window->minimumWidth(), window->minimumHeight());
    return {b.Left, b.Top, b.Width, b.Height};
}
