// The program information window on the offscreen platform.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QUrl>
#include <fstream>

#include "PlayerInfoWindow.h"
#include "ProgramPaths.h"
#include "SkinImage.h"
#include "SkinPaths.h"
#include "SystemInfo.h"
#include "TempHome.h"

namespace {

// Points the skin globals at the folder given by TOVAN_SKIN_DIR, so the logo image can load.
void useDefaultSkin()
{
    SkinPath = TOVAN_SKIN_DIR "/";
    SkinBGPath = SkinPath + "BG/";
    SkinBTPath = SkinPath + "BT/";
}

class PlayerInfoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        useDefaultSkin();
        // Both folders lie in the temporary home. Only the user folder is made, not its Text
        // subfolder, so the boxes start out empty.
        AppPath = home.path() + "/app/";
        TextPath = home.path() + "/user/";
        ASSERT_TRUE(makeFolders(TextPath));
    }
    // Writes one file into the user's Text folder, creating the folder if needed.
    void writeText(const std::string& name, const std::string& content)
    {
        ASSERT_TRUE(makeFolders(TextPath + "Text"));
        std::ofstream(TextPath + "Text/" + name, std::ios::binary) << content;
    }
    TempHome home;
};

// Receives the addresses QDesktopServices would hand to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by the name given to setUrlHandler.
    void open(const QUrl& url) { urls << url; }
};

}  // namespace

TEST_F(PlayerInfoWindowTest, WithoutTextFolderTheBoxesAreEmptyButTheCaptionsStay)
{
    TfrmPlayerInfo form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("토반 플레이어 정보"));
    EXPECT_EQ(form.size(), QSize(387, 277));
    QTabWidget* tabs = form.JvgPageProgramInfo;
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("토반 플레이어"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("프로그램 정보"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("변경사항"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("단축키 목록"));
    EXPECT_EQ(tabs->currentWidget(), form.TabSheetLogo);
    EXPECT_EQ(form.LabelQuestion->text(), QStringLiteral("프로그램 관련 문의"));
    EXPECT_TRUE(form.LabelMail->text().contains(QLatin1String(ContactMailAddress)));
    // The logo loads from the skin folder set in SetUp.
    EXPECT_FALSE(form.ImageLogo->Picture().isNull());
    EXPECT_TRUE(form.MemoProgramInfo->toPlainText().isEmpty());
    EXPECT_TRUE(form.MemoHistory->toPlainText().isEmpty());
    EXPECT_TRUE(form.MemoShortcut->toPlainText().isEmpty());
}

TEST_F(PlayerInfoWindowTest, BoxesShowTheTextFilesWithTheBrandLineRewritten)
{
    writeText("Program.txt", "설명 첫 줄\n설명 둘째 줄\n");
    writeText("History.txt",
              "   - 루모 플레이어 (0.8)\n2008.11.03\n   - 루모 플레이어 (0.9.7)\n");
    writeText("Shortcut.txt", "Space\t재생/일시정지\r\nF4\t정지\r\n");

    TfrmPlayerInfo form;
    // The final newline adds no empty line.
    EXPECT_EQ(form.MemoProgramInfo->toPlainText(), QStringLiteral("설명 첫 줄\n설명 둘째 줄"));
    // Only the last line that names the other brand is rewritten; the earlier one stays as it was.
    EXPECT_EQ(form.MemoHistory->toPlainText(),
              QStringLiteral("   - 루모 플레이어 (0.8)\n2008.11.03\n   - 토반 플레이어 1.0"));
    // CRLF line ends come out as plain line breaks.
    EXPECT_EQ(form.MemoShortcut->toPlainText(), QStringLiteral("Space\t재생/일시정지\nF4\t정지"));
    for (QPlainTextEdit* memo : {form.MemoProgramInfo, form.MemoHistory, form.MemoShortcut})
        EXPECT_TRUE(memo->isReadOnly());
}

TEST_F(PlayerInfoWindowTest, EveryOpeningReadsTheFilesAgain)
{
    writeText("Program.txt", "처음\n");
    {
        TfrmPlayerInfo form;
        EXPECT_EQ(form.MemoProgramInfo->toPlainText(), QStringLiteral("처음"));
    }
    writeText("Program.txt", "바뀐 설명\n");
    // A new window shows the changed file, so contents are read at each opening rather than kept.
    TfrmPlayerInfo form;
    EXPECT_EQ(form.MemoProgramInfo->toPlainText(), QStringLiteral("바뀐 설명"));
}

TEST_F(PlayerInfoWindowTest, OpenedBeforeTheStartCopiedTheTextsItShowsTheShippedOnes)
{
    ASSERT_TRUE(makeFolders(AppPath + "Text"));
    std::ofstream(AppPath + "Text/Program.txt", std::ios::binary) << "배포된 설명\n";
    writeText("Shortcut.txt", "사용자 단축키\n");   // the user's own copy stays

    // Each file is taken from the user's Text folder when it is present there, and otherwise from
    // the shipped copy under AppPath. A file found in neither place leaves its box empty.
    TfrmPlayerInfo form;
    EXPECT_EQ(form.MemoProgramInfo->toPlainText(), QStringLiteral("배포된 설명"));
    EXPECT_EQ(form.MemoShortcut->toPlainText(), QStringLiteral("사용자 단축키"));
    EXPECT_TRUE(form.MemoHistory->toPlainText().isEmpty());
}

TEST_F(PlayerInfoWindowTest, MailLinkOpensANewMailToTheContact)
{
    UrlRecorder recorder;
    // mailto addresses go to the recorder instead of the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &recorder, "open");
    TfrmPlayerInfo form;
    // Emitting linkActivated directly does what a click on the link would do.
    emit form.LabelMail->linkActivated(QStringLiteral("mailto:%1").arg(ContactMailAddress));
    // The handler is removed before the assertions, so a failing check does not leave it pointing
    // at the recorder.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    // Exactly one address must reach the handler, and it must be the contact's.
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls[0], QUrl(QStringLiteral("mailto:support@tovanplayer.co.kr")));
}

#include "PlayerInfoWindowTest.moc"
