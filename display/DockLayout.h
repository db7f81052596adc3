#pragma once
#include <QLayout>
#include <vector>

// Docking as the forms were designed: children stick to the top, bottom,
// left or right edge at their own height or width, in the order added, and the
// client children take what is left. A child with no alignment keeps the
// geometry it was given (full screen lays the title bar over the video that
// way). Hidden children take no room.
enum class TAlign { None, Top, Bottom, Left, Right, Client };

class DockLayout : public QLayout {
public:
    explicit DockLayout(QWidget* parent = nullptr);
    ~DockLayout() override;

    void AddWidget(QWidget* widget, TAlign align);
    void SetAlign(QWidget* widget, TAlign align);
    TAlign Align(const QWidget* widget) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* Item;
        TAlign Align;
    };
    std::vector<Entry> entries_;
};
