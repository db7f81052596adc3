#pragma once
#include <QDialog>

// The subtitle window behind the hidden "자막 열기" item: an empty window.
class TfrmSelectSubTitle : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectSubTitle(QWidget* parent = nullptr);
};
