#pragma once
#include <QWidget>

// Hosts the seek bar and the volume strip side by side: the volume keeps its
// width at the right, the seek bar takes the rest.
class TfrmPlayerControlBar : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPlayerControlBar(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent*) override;
    void childEvent(QChildEvent*) override;

private:
    void Relayout();
};
