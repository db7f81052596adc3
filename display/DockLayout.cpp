/*
 * Lays out a form's children by docking: setGeometry makes five passes, Top, Bottom, Left, Right,
 * then Client, each in the order entries were added. Every docked child shrinks a working
 * rectangle that starts as the layout's own. SetAlign changes an entry and reapplies the parent's
 * rectangle at once.
 */
#include "DockLayout.h"

#include <QWidget>

DockLayout::DockLayout(QWidget* parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // The layout never puts a minimum or maximum size on the parent window.
    setSizeConstraint(QLayout::SetNoConstraint);
}

DockLayout::~DockLayout()
{
    // Only entries still held are deleted; an item handed out by takeAt belongs to the caller.
    for (auto& e : entries_)
        delete e.Item;
}

void DockLayout::AddWidget(QWidget* widget, TAlign align)
{
    addChildWidget(widget);
    entries_.push_back({new QWidgetItem(widget), align});
    invalidate();
}

void DockLayout::SetAlign(QWidget* widget, TAlign align)
{
    for (auto& e : entries_)
        if (e.Item->widget() == widget)
            e.Align = align;
    invalidate();
    if (parentWidget())
        setGeometry(parentWidget()->rect());
}

TAlign DockLayout::Align(const QWidget* widget) const
{
    for (const auto& e : entries_)
        if (e.Item->widget() == widget)
            return e.Align;
    return TAlign::None;
}

void DockLayout::addItem(QLayoutItem* item)
{
    // Items added through Qt get no alignment, so setGeometry leaves them where they are.
    entries_.push_back({item, TAlign::None});
}

QLayoutItem* DockLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? entries_[index].Item : nullptr;
}

QLayoutItem* DockLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = entries_[index].Item;
    entries_.erase(entries_.begin() + index);
    return item;
}

int DockLayout::count() const
{
    return static_cast<int>(entries_.size());
}

QSize DockLayout::sizeHint() const
{
    return parentWidget() ? parentWidget()->size() : QSize();
}

QSize DockLayout::minimumSize() const
{
    return {0, 0};
}

void DockLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    QRect r = rect;
    static constexpr TAlign order[] = {TAlign::Top, TAlign::Bottom, TAlign::Left, TAlign::Right,
                                       TAlign::Client};
    // With a 640 x 480 rectangle, a 23 high Top child and a 39 high Bottom child: the top sits at
    // y 0 and r starts at 23; the bottom sits at y 480 - 39 = 441 and r ends at row 440, so a
    // Client child gets 640 x 418.
    for (TAlign align : order) {
        for (auto& e : entries_) {
            QWidget* w = e.Item->widget();
            if (e.Align != align || !w || w->isHidden())
                continue;
            switch (align) {
            case TAlign::Top:
                w->setGeometry(r.left(), r.top(), r.width(), w->height());
                r.setTop(r.top() + w->height());
                break;
            case TAlign::Bottom:
                w->setGeometry(r.left(), r.bottom() + 1 - w->height(), r.width(), w->height());
                r.setBottom(r.bottom() - w->height());
                break;
            case TAlign::Left:
                w->setGeometry(r.left(), r.top(), w->width(), r.height());
                r.setLeft(r.left() + w->width());
                break;
            case TAlign::Right:
                w->setGeometry(r.right() + 1 - w->width(), r.top(), w->width(), r.height());
                r.setRight(r.right() - w->width());
                break;
            case TAlign::Client:
                // r is not shrunk here, so every Client child gets the same remaining rectangle.
                w->setGeometry(r);
                break;
            case TAlign::None:
                break;
            }
        }
    }
}
