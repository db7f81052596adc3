// Qt's own dialogs speak Korean, and the open dialog starts where the user
// last opened files, at first in the user's video folder.
#include "ConfigIni.h"
#include "OpenDialog.h"
#include "ProgramPaths.h"
#include "SystemInfo.h"
#include "TempHome.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// True if the text holds at least one precomposed Hangul syllable (U+AC00 to U+D7A3); lone jamo do
// not count.
bool hasHangul(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3)
            return true;
    return false;
}

TEST(QtKorean, FileDialogMessageBoxAndContextMenuSpeakKorean)
{
    // If the translations cannot be installed, the test stops here rather than reporting every
    // English text as a failure.
    ASSERT_TRUE(InstallQtKoreanTranslations()) << "qt6-translations-l10n is not installed";
    const std::unique_ptr<QFileDialog> dialog(MakeOpenDialog(nullptr, "*.mp4"));
    auto* box = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    const QList<QAbstractButton*> buttons = box->buttons();
    // At least two buttons are required so the loop below checks something.
    ASSERT_GE(buttons.size(), 2);
    for (QAbstractButton* b : buttons)
        EXPECT_TRUE(hasHangul(b->text())) << b->text().toStdString();
    // Cancel is found by its role, not its position, so button order does not matter.
    EXPECT_TRUE(box->button(QDialogButtonBox::Cancel) &&
                box->button(QDialogButtonBox::Cancel)->text().startsWith(QString::fromUtf8("취소")))
        << "cancel";
    // "Look in:" and "File name:" beside the folder list and the name box.
    int koreanLabels = 0;
    // With two labels needed, a single translated label is not enough to pass.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        koreanLabels += hasHangul(label->text());
    EXPECT_GE(koreanLabels, 2);

    // The box is never shown; its button texts come from the installed translations at
    // construction.
    QMessageBox message(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(message.button(QMessageBox::Yes)->text().startsWith(QString::fromUtf8("예")))
        << message.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(hasHangul(message.button(QMessageBox::No)->text()));

    QLineEdit edit;
    // The caller owns the returned menu, so the unique_ptr deletes it.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    int korean = 0, texts = 0;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) {
            ++texts;
            korean += hasHangul(a->text());
        }
    // With more than three actions required, an empty or tiny menu cannot pass through the
    // equality check below.
    EXPECT_GT(texts, 3);
    EXPECT_EQ(korean, texts);
}

class OpenDialogStart : public testing::Test {
protected:
    void SetUp() override
    {
        ProgramName = "TovanPlayer";
        TextPath = home.path() + "/data/TovanPlayer/";
        videos = home.path() + "/Videos";
        // The variable is set before the settings object is created and before any dialog asks for
        // the video folder.
        setenv("XDG_VIDEOS_DIR", videos.c_str(), 1);
        // The folder must exist, since a missing video folder falls back to home.
        makeFolders(videos);
        ConfigIni = std::make_unique<TConfigIni>();
    }
    // The settings object is global, so it is dropped after each test and not shared with the next
    // one.
    void TearDown() override { ConfigIni.reset(); }

    TempHome home;
    std::string videos;
};

TEST_F(OpenDialogStart, StartsInTheVideoFolderThenWhereFilesWereLastOpened)
{
    const std::unique_ptr<QFileDialog> first(MakeOpenDialog(nullptr, "*.mp4"));
    EXPECT_EQ(first->directory().absolutePath().toStdString(), videos);

    const std::string shows = home.path() + "/Shows";
    makeFolders(shows);
    // Both files lie in the same folder, so the expected remembered folder is that folder.
    RememberOpenFolder({QString::fromStdString(shows + "/episode 1.mkv"), QString::fromStdString(shows + "/2.mkv")});
    const std::unique_ptr<QFileDialog> next(MakeOpenDialog(nullptr, "*.mp4"));
    EXPECT_EQ(next->directory().absolutePath().toStdString(), shows);

    // The folder is kept in the settings file for the next start.
    ConfigIni.reset();
    // A fresh object reads the settings file back, which shows the folder was written to it.
    ConfigIni = std::make_unique<TConfigIni>();
    EXPECT_EQ(ConfigIni->OPEN_PATH, shows);
    EXPECT_EQ(OpenDialogFolder().toStdString(), shows);

    // A remembered folder that is gone: the video folder again; without
    // that either, the home folder.
    ConfigIni->OPEN_PATH = home.path() + "/gone";
    EXPECT_EQ(OpenDialogFolder().toStdString(), videos);
    // This folder is never created, so the home folder is the last fallback.
    setenv("XDG_VIDEOS_DIR", (home.path() + "/no videos").c_str(), 1);
    EXPECT_EQ(OpenDialogFolder(), QDir::homePath());
}

} // namespace
