/*
 * Builds the fixed-size program information dialog: a tab control with a logo and contact tab and
 * three read-only text boxes. The constructor lays out every widget, then FormCreate loads the
 * logo skin, sets the titles, copies any missing text files into TextPath and reads the three
 * texts into their boxes. Each programmatic show returns to the logo tab, and ShowPlayerInfoWindow
 * makes, centres and runs a new dialog modally for each opening.
 */
#include "PlayerInfoWindow.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "ProgramPaths.h"
#include "SkinImage.h"
#include "Skins.h"
#include "TextFiles.h"
#include "WidgetUtil.h"

namespace {

constexpr const char* ProductName = "토반 플레이어";

QString fromUtf8(const std::string& text)
{
    // The size is passed, so the text is taken by its length rather than up to a zero byte.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString joinLines(const std::vector<std::string>& lines)
{
    QStringList list;
    list.reserve(qsizetype(lines.size()));
    for (const std::string& line : lines)
        list << fromUtf8(line);
    // An empty list gives empty text; no newline follows the last line.
    return list.join(QLatin1Char('\n'));
}

QPlainTextEdit* makeMemo(QWidget* tab)
{
    auto* memo = new QPlainTextEdit(tab);
    memo->setReadOnly(true);
    // Only a vertical scroll bar: long lines wrap at the box's width.
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The shortcut list puts one tab between a key and its command.
    memo->setTabStopDistance(130);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo);
    return memo;
}

QLabel* makeLabel(QWidget* parent, const QString& text, QRect geometry,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    return label;
}

}  // namespace

TfrmPlayerInfo::TfrmPlayerInfo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setFixedSize(387, 277);
    setFont(ChromeFont({"굴림", "Gulim", "NanumGothic"}, 12, false));

    JvgPageProgramInfo = new QTabWidget(this);
    JvgPageProgramInfo->setGeometry(0, 0, 387, 277);

    // The sheets have no parent until addTab below takes them.
    TabSheetLogo = new QWidget;
    ImageLogo = MakeImage(TabSheetLogo, QRect(15, 16, 347, 100), true);
    LabelQuestion = makeLabel(TabSheetLogo, QStringLiteral("프로그램 관련 문의"),
                              QRect(120, 128, 147, 16));
    const QString mail = QString::fromLatin1(ContactMailAddress);
    // The address is both the link target and its visible text, hence the two %1.
    LabelMail = makeLabel(TabSheetLogo,
                          QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(mail),
                          QRect(82, 148, 185, 26), Qt::AlignCenter);
    LabelMail->setTextFormat(Qt::RichText);
    LabelMail->setCursor(Qt::PointingHandCursor);
    // The link text is ignored; LabelMailClick builds the address again.
    connect(LabelMail, &QLabel::linkActivated, this, [this] { LabelMailClick(); });

    auto* notice = new QGroupBox(TabSheetLogo);
    notice->setGeometry(16, 176, 347, 65);
    LabelNotice1 = makeLabel(notice, QStringLiteral("Copyright (C) 2009 Tovan Soft. All rights reserved."),
                             QRect(8, 12, 331, 18), Qt::AlignCenter);
    LabelNotice2 = makeLabel(notice,
                             QStringLiteral("이 프로그램은 저작권법의 보호를 받습니다."),
                             QRect(8, 36, 331, 18), Qt::AlignCenter);

    TabSheetProgramInfo = new QWidget;
    MemoProgramInfo = makeMemo(TabSheetProgramInfo);
    TabSheetHistory = new QWidget;
    MemoHistory = makeMemo(TabSheetHistory);
    TabSheetShortcut = new QWidget;
    MemoShortcut = makeMemo(TabSheetShortcut);

    // The logo tab's caption is filled in by FormCreate, from ProductName.
    JvgPageProgramInfo->addTab(TabSheetLogo, QString());
    JvgPageProgramInfo->addTab(TabSheetProgramInfo, QStringLiteral("프로그램 정보"));
    JvgPageProgramInfo->addTab(TabSheetHistory, QStringLiteral("변경사항"));
    JvgPageProgramInfo->addTab(TabSheetShortcut, QStringLiteral("단축키 목록"));

    // ShowPlayerInfoWindow makes a new dialog each time, so this runs, and the texts are read, at
    // every opening.
    FormCreate();
}

void TfrmPlayerInfo::FormCreate()
{
    LoadInfoSkin(ImageLogo);
    setWindowTitle(QString::fromUtf8(ProductName) + QStringLiteral(" 정보"));
    JvgPageProgramInfo->setTabText(JvgPageProgramInfo->indexOf(TabSheetLogo),
                                   QString::fromUtf8(ProductName));

    MemoProgramInfo->clear();
    MemoHistory->clear();
    MemoShortcut->clear();

    // Opened before the start has copied them (or after a copy was removed).
    InstallTextFiles();

    // A missing or unreadable file leaves its box empty.
    MemoProgramInfo->setPlainText(joinLines(ReadTextLines(TextPath + ProgramTextFile)));
    std::vector<std::string> history = ReadTextLines(TextPath + HistoryTextFile);
    // The brand line changes only in what is shown; the history file keeps its text.
    ReplaceBrandLine(history);
    MemoHistory->setPlainText(joinLines(history));
    MemoShortcut->setPlainText(joinLines(ReadTextLines(TextPath + ShortcutTextFile)));
}

void TfrmPlayerInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows the program itself causes, such as exec, go back to the logo tab; a show from the
    // window system, like restoring the window, keeps the tab the user chose.
    if (!event->spontaneous())
        FormShow();
}

void TfrmPlayerInfo::FormShow()
{
    JvgPageProgramInfo->setCurrentWidget(TabSheetLogo);
}

void TfrmPlayerInfo::LabelMailClick()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + QString::fromLatin1(ContactMailAddress)));
}

void ShowPlayerInfoWindow(QWidget* parent)
{
    TfrmPlayerInfo form(parent);
    QRect area;
    // Example: a frame at 0,0 of 1920 x 1040 has its centre at 959, 519, so the 387 x 277 dialog
    // moves to 766, 381. With no visible parent window and no screen the area stays invalid and Qt
    // places the dialog.
    if (parent && parent->window()->isVisible())
        area = parent->window()->frameGeometry();
    else if (QScreen* screen = form.screen())
        area = screen->availableGeometry();
    if (area.isValid())
        form.move(area.center() - QPoint(form.width() / 2, form.height() / 2));
    // The dialog lives on this stack frame, so returning from exec frees it.
    form.exec();
}
