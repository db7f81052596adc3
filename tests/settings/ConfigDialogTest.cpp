// The dialog and its pages: page switching, filling, live controls, apply.
#include "ConfigFixture.h"

#include "Associations.h"
#include "Config.h"
#include "ConfigAudio.h"
#include "ConfigETC.h"
#include "ConfigGeneral.h"
#include "ConfigPlay.h"
#include "ConfigSub.h"
#include "ConfigVideo.h"
#include "RegistryStore.h"

#include <algorithm>

#include <QCheckBox>
#include <QFontInfo>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Each test gets a fresh TfrmConfig made after the base fixture's setup and destroyed before its
// teardown, so the dialog never outlives the state the fixture prepares.
class ConfigDialog : public ConfigFixture {
protected:
    std::unique_ptr<TfrmConfig> dialog;

    void SetUp() override
    {
        ConfigFixture::SetUp();
        dialog = std::make_unique<TfrmConfig>();
    }
    void TearDown() override
    {
        dialog.reset();
        ConfigFixture::TearDown();
    }
    // Pending events are processed after showing so that whatever the showing queues has run
    // before the test checks controls or sent commands.
    void Open()
    {
        dialog->show();
        QCoreApplication::processEvents();
    }
    // Every file of the registry store with its contents.
    static std::map<std::string, std::string> RegistrySnapshot()
    {
        // Keys are the names of the plain files in the registry store directory and values are
        // their text, so comparing two snapshots catches any file written, added or removed.
        std::map<std::string, std::string> files;
        QDir dir(QString::fromStdString(registryDirectory()));
        for (const QString& name : dir.entryList(QDir::Files))
            files[name.toStdString()] = ReadText(dir.filePath(name).toStdString());
        return files;
    }
};

// Matches column 0 exactly across the top-level rows and returns nullptr when no row has the
// extension, so callers that dereference the result count on the extension being listed.
QTreeWidgetItem* RowOf(TfrmConfigETC* page, const std::string& extension)
{
    for (int i = 0; i < page->JvListViewList->topLevelItemCount(); ++i)
        if (page->JvListViewList->topLevelItem(i)->text(0).toStdString() == extension)
            return page->JvListViewList->topLevelItem(i);
    return nullptr;
}

} // namespace

TEST_F(ConfigDialog, FrameHasItsButtonsTagsAndWorkArea)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("환경설정"));
    EXPECT_EQ(dialog->size(), QSize(546, 341));
    struct Button {
        QPushButton* control;
        const char* caption;
        int tag, top;
    };
    // Tags run 1 to 6 in button order and match the pages' Tag values checked later (General 1,
    // Sub 3); every button is 41 high and the tops step by 52, except the last step, which is 53.
    const Button buttons[] = {
        {dialog->JvXPButtonGeneral, "일반", 1, 5}, {dialog->JvXPButtonPlay, "재생", 2, 57},
        {dialog->JvXPButtonSub, "자막", 3, 109},   {dialog->JvXPButtonVideo, "영상", 4, 161},
        {dialog->JvXPButtonAudio, "소리", 5, 213}, {dialog->JvXPButtonETC, "기타", 6, 266},
    };
    for (const Button& b : buttons) {
        EXPECT_EQ(b.control->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.control->property("tag").toInt(), b.tag);
        EXPECT_EQ(b.control->geometry().topLeft(), QPoint(8, b.top));
        EXPECT_EQ(b.control->height(), 41);
    }
    EXPECT_EQ(dialog->PanelWorkArea->geometry(), QRect(89, 5, 452, 302));
    EXPECT_EQ(dialog->JvXPButtonApply->text(), QStringLiteral("적용"));
    EXPECT_EQ(dialog->JvXPButtonApply->pos(), QPoint(387, 314));
    EXPECT_EQ(dialog->JvXPButtonClose->text(), QStringLiteral("닫기"));
    EXPECT_EQ(dialog->JvXPButtonClose->pos(), QPoint(466, 314));
    // Before the first showing no page is shown at all.
    EXPECT_EQ(dialog->ShownPage(), nullptr);
}

TEST_F(ConfigDialog, ShowingStartsOnTheGeneralPageWithTheStoredValues)
{
    // These values are set before Open and must appear on the pages, so the pages are filled when
    // the dialog is shown, not when it is built.
    PlayerInfo.GENERALAUTOSORT = true;
    PlayerInfo.PLAYPRIORITY = 4;
    Open();
    EXPECT_EQ(dialog->ShownPage(), dialog->frmConfigGeneral);
    EXPECT_EQ(dialog->frmConfigGeneral->Tag, 1);
    EXPECT_TRUE(dialog->frmConfigGeneral->JvCheckBoxGeneralAutoSort->isChecked());
    EXPECT_EQ(dialog->frmConfigPlay->JvComboBoxPriority->currentText(), QStringLiteral("보통 이하"));

    dialog->JvXPButtonSub->click();
    EXPECT_EQ(dialog->ShownPage(), dialog->frmConfigSub);
    EXPECT_FALSE(dialog->frmConfigGeneral->isVisible());
    EXPECT_EQ(dialog->frmConfigSub->Tag, 3);
    // Closed and shown again: general page again, unapplied edits gone.
    dialog->frmConfigSub->JvCheckBoxSubFontItalic->setChecked(true);
    dialog->JvXPButtonClose->click();
    EXPECT_FALSE(dialog->isVisible());
    Open();
    EXPECT_EQ(dialog->ShownPage(), dialog->frmConfigGeneral);
    EXPECT_FALSE(dialog->frmConfigSub->JvCheckBoxSubFontItalic->isChecked());
    EXPECT_FALSE(PlayerInfo.SUBFONTITALIC);
}

TEST_F(ConfigDialog, SamePageButtonTwiceChangesNothing)
{
    Open();
    dialog->frmConfigGeneral->JvCheckBoxGeneralMultiExecute->setChecked(true);
    // Pressing the button of the page already shown must not refill it, so the tick made just
    // before survives.
    dialog->JvXPButtonGeneral->click();
    EXPECT_EQ(dialog->ShownPage(), dialog->frmConfigGeneral);
    EXPECT_TRUE(dialog->frmConfigGeneral->JvCheckBoxGeneralMultiExecute->isChecked());
}

TEST_F(ConfigDialog, TickThenOtherPageThenApplyStoresIt)
{
    Open();
    dialog->frmConfigGeneral->JvCheckBoxGeneralMultiExecute->setChecked(true);
    // Moving to another page keeps the General page's edit, and Apply writes it to PlayerInfo and
    // to the settings file as 1, then hides the dialog.
    dialog->JvXPButtonPlay->click();
    dialog->JvXPButtonApply->click();
    EXPECT_TRUE(PlayerInfo.GENERALMULTIEXECUTE);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_NE(ReadText(ConfigIni->FileName()).find("GENERALMULTIEXECUTE=1"), std::string::npos);
}

TEST_F(ConfigDialog, TickThenSwitchBackShowsItUnticked)
{
    Open();
    dialog->frmConfigGeneral->JvCheckBoxGeneralMultiExecute->setChecked(true);
    dialog->JvXPButtonPlay->click();
    // Returning to a page refills it from PlayerInfo and drops the unapplied tick, so the Apply
    // that follows stores false.
    dialog->JvXPButtonGeneral->click();
    EXPECT_FALSE(dialog->frmConfigGeneral->JvCheckBoxGeneralMultiExecute->isChecked());
    dialog->JvXPButtonApply->click();
    EXPECT_FALSE(PlayerInfo.GENERALMULTIEXECUTE);
}

TEST_F(ConfigDialog, ClosingAfterMovingTheVideoSlidersKeepsTheirValues)
{
    Open();
    dialog->JvXPButtonVideo->click();
    // The video sliders write PlayerInfo as they move, so Close keeps them while the unapplied
    // General tick is dropped and the next showing shows both that way.
    dialog->frmConfigVideo->JvTrackBarBrightness->setValue(30);
    dialog->frmConfigVideo->JvTrackBarHue->setValue(-40);
    dialog->frmConfigGeneral->JvCheckBoxGeneralAutoSort->setChecked(true);
    dialog->JvXPButtonClose->click();
    EXPECT_EQ(PlayerInfo.BRIGHTNESS, 30);
    EXPECT_EQ(PlayerInfo.HUE, -40);
    EXPECT_FALSE(PlayerInfo.GENERALAUTOSORT);
    Open();
    EXPECT_EQ(dialog->frmConfigVideo->JvTrackBarBrightness->value(), 30);
    EXPECT_FALSE(dialog->frmConfigGeneral->JvCheckBoxGeneralAutoSort->isChecked());
}

TEST_F(ConfigDialog, SlidersAndListsClampStoredValues)
{
    // Stored values outside a control's range are shown clamped: the EQ sliders span -12 to 12 and
    // alpha tops out at 255, so 20 shows as 12, -30 as -12 and 300 as 255, while PlayerInfo keeps
    // the raw values until Apply writes the clamped ones back.
    PlayerInfo.AUDIOEQ1K = 20;
    PlayerInfo.AUDIOEQ31 = -30;
    PlayerInfo.SUBFONTALPHA = 300;
    Open();
    EXPECT_EQ(dialog->frmConfigAudio->JvTrackBarAudioEQ1K->value(), 12);
    EXPECT_EQ(dialog->frmConfigAudio->JvTrackBarAudioEQ31->value(), -12);
    EXPECT_EQ(dialog->frmConfigSub->JvTrackBarSubFontAlpha->value(), 255);
    EXPECT_EQ(PlayerInfo.AUDIOEQ1K, 20);   // not before apply
    dialog->JvXPButtonApply->click();
    EXPECT_EQ(PlayerInfo.AUDIOEQ1K, 12);
    EXPECT_EQ(PlayerInfo.AUDIOEQ31, -12);
    EXPECT_EQ(PlayerInfo.SUBFONTALPHA, 255);
    EXPECT_NE(ReadText(ConfigIni->FileName()).find("AUDIOEQ1K=12"), std::string::npos);
}

TEST_F(ConfigDialog, BrightnessAboveTheRangeShowsAndSendsTheEnd)
{
    // A file is playing so that brightness changes go out to the player as commands.
    Play();
    // Twice: the second showing finds the slider already at the end.
    for (int round = 0; round < 2; ++round) {
        // Filling the slider clamps 150 to 100, and PlayerInfo is expected to become 100 at once,
        // before any Apply.
        PlayerInfo.BRIGHTNESS = 150;
        Open();
        EXPECT_EQ(dialog->frmConfigVideo->JvTrackBarBrightness->value(), 100);
        EXPECT_EQ(PlayerInfo.BRIGHTNESS, 100) << round;
        dialog->JvXPButtonClose->click();
    }
    ASSERT_TRUE(WaitForCommand("set_property brightness 100"));
    const auto sent = Commands();
    // The second round's slider is already at 100, yet two sends are required, so each showing
    // must store and send the clamped value even when the slider does not move.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "set_property brightness 100"), 2);
}

TEST_F(ConfigDialog, DefaultButtonResetsAndSendsInOrderKeepingThePause)
{
    Play();
    PlayerInfo.BRIGHTNESS = 10;
    PlayerInfo.CONTRAST = 20;
    PlayerInfo.SATURATION = 30;
    PlayerInfo.HUE = 40;
    PlayerInfo.DEFAULTBRIGHTNESS = -1;
    PlayerInfo.DEFAULTCONTRAST = -2;
    PlayerInfo.DEFAULTSATURATION = -3;
    PlayerInfo.DEFAULTHUE = -4;
    Open();
    // Waiting for the last colour command from the showing fixes the point after which new
    // commands are counted.
    ASSERT_TRUE(WaitForCommand("set_property hue 40"));
    const size_t before = Commands().size();
    // With the player marked paused, the reset is expected to end with a "pause" command after the
    // four property commands.
    PlayerState = psPaused;
    dialog->JvXPButtonVideo->click();
    dialog->frmConfigVideo->JvXPButtonColorHome->click();
    EXPECT_EQ(dialog->frmConfigVideo->JvTrackBarSaturation->value(), -3);
    EXPECT_EQ(PlayerInfo.HUE, -4);
    // Five new commands are due: one set_property for each DEFAULT field, in the order brightness,
    // contrast, saturation, hue, then pause.
    ASSERT_TRUE(WaitFor([&] { return Commands().size() >= before + 5; }));
    const auto sent = Commands();
    EXPECT_EQ(std::vector<std::string>(sent.begin() + before, sent.end()),
              (std::vector<std::string>{"set_property brightness -1", "set_property contrast -2",
                                        "set_property saturation -3", "set_property hue -4", "pause"}));
}

TEST_F(ConfigDialog, FontListKeepsItsEntryForAFaceNotInstalled)
{
    // At least two installed families are needed; the second is stored so that a correct match
    // cannot be the list's first entry by coincidence.
    const QStringList faces = QFontDatabase::families();
    ASSERT_GE(faces.size(), 2);
    PlayerInfo.SUBFONTNAME = faces[1].toStdString();
    Open();
    EXPECT_EQ(dialog->frmConfigSub->JvFontComboBoxSubFontName->currentText(), faces[1]);
    dialog->JvXPButtonClose->click();

    // Not installed, and installed only under other letter case.
    std::vector<std::string> missing = {"No Such Face"};
    // A lower-cased name is tried only when it differs from the installed one, since an identical
    // name would be a real match.
    if (faces[1].toLower() != faces[1])
        missing.push_back(faces[1].toLower().toStdString());
    for (const std::string& face : missing) {
        PlayerInfo.SUBFONTNAME = face;
        Open();
        // A name with no exact match leaves the list on the entry it already showed, faces[1] from
        // the first showing.
        EXPECT_EQ(dialog->frmConfigSub->JvFontComboBoxSubFontName->currentText(), faces[1]) << face;
        dialog->JvXPButtonClose->click();
    }
    // Showing a face that is not installed does not change the setting: an
    // Apply of something else keeps the name as the user chose it.
    PlayerInfo.SUBFONTNAME = "No Such Face";
    Open();
    dialog->JvXPButtonApply->click();
    EXPECT_EQ(PlayerInfo.SUBFONTNAME, "No Such Face");
    // Choosing another face does change it.
    Open();
    dialog->JvXPButtonSub->click();
    // Only a choice made in the list changes the stored name, here to the family at index 0.
    dialog->frmConfigSub->JvFontComboBoxSubFontName->setCurrentIndex(0);
    dialog->JvXPButtonApply->click();
    EXPECT_EQ(PlayerInfo.SUBFONTNAME, faces[0].toStdString());
}

// The stored face is the Windows name "굴림", not installed here: a first
// Apply of an unrelated setting while a file plays must not restart it.
TEST_F(ConfigDialog, ApplyOfAnUnrelatedSettingKeepsThePlayerWithAFaceNotInstalled)
{
    PlayerInfo.SUBFONTNAME = "굴림";
    Play();
    Open();
    // Runs records each player launch, so an unchanged count after Apply means the player was not
    // restarted even though the stored face matches no installed family.
    const size_t before = Runs().size();
    dialog->frmConfigGeneral->JvCheckBoxGeneralAlwaysTop->toggle();
    dialog->JvXPButtonApply->click();
    // Events are pumped for a while so that a restart queued by Apply would have time to show up
    // in Runs.
    Pump(300);
    EXPECT_EQ(Runs().size(), before);
    EXPECT_EQ(PlayerInfo.SUBFONTNAME, "굴림");
}

// The dialog is created hidden at start-up; its pages' controls are made only
// when it is first shown, and then all of them, filled from the settings.
TEST_F(ConfigDialog, PagesAreMadeWhenTheDialogIsFirstShown)
{
    // Before the first showing the pages hold no controls, so these pointers are null.
    EXPECT_EQ(dialog->frmConfigGeneral->JvCheckBoxGeneralAlwaysTop, nullptr);
    EXPECT_EQ(dialog->frmConfigSub->JvFontComboBoxSubFontName, nullptr);
    EXPECT_EQ(dialog->frmConfigETC->JvListViewList, nullptr);
    PlayerInfo.GENERALALWAYSTOP = true;
    PlayerInfo.AUDIOEQUSE = true;
    Open();
    ASSERT_NE(dialog->frmConfigGeneral->JvCheckBoxGeneralAlwaysTop, nullptr);
    EXPECT_TRUE(dialog->frmConfigGeneral->JvCheckBoxGeneralAlwaysTop->isChecked());
    // Made before the page showed, so they show with it.
    EXPECT_TRUE(dialog->frmConfigGeneral->JvCheckBoxGeneralAlwaysTop->isVisible());
    dialog->JvXPButtonAudio->click();
    EXPECT_TRUE(dialog->frmConfigAudio->JvCheckBoxAudioEQUse->isVisible());
    ASSERT_NE(dialog->frmConfigAudio->JvCheckBoxAudioEQUse, nullptr);
    EXPECT_TRUE(dialog->frmConfigAudio->JvCheckBoxAudioEQUse->isChecked());
    ASSERT_NE(dialog->frmConfigETC->JvListViewList, nullptr);
    // The association page lists 20 extensions.
    EXPECT_EQ(dialog->frmConfigETC->JvListViewList->topLevelItemCount(), 20);
}

TEST_F(ConfigDialog, FontListOffersKoreanFaces)
{
    Open();
    const TFontList* list = dialog->frmConfigSub->JvFontComboBoxSubMsgFontName;
    EXPECT_GE(list->findText("NanumGothic"), 0);
    // A fresh list starts on the face standing in for "굴림".
    EXPECT_EQ(list->currentText(), QFontInfo(ConfigFont()).family());
}

TEST_F(ConfigDialog, NumberBoxTextThatIsNoIntegerGivesZero)
{
    struct Case {
        const char* text;
        int stored;
    };
    // Surrounding spaces are allowed, and any other text that is not a whole integer stores 0: "
    // 31 " gives 31 and "-4" gives -4, while "abc", "" and "12x" give 0.
    const Case cases[] = {{"abc", 0}, {"", 0}, {" 31 ", 31}, {"-4", -4}, {"12x", 0}};
    for (const Case& c : cases) {
        Open();
        dialog->frmConfigSub->JvSpinEditSubFontSize->Editor()->setText(c.text);
        dialog->JvXPButtonApply->click();
        EXPECT_EQ(PlayerInfo.SUBFONTSIZE, c.stored) << c.text;
    }
}

TEST_F(ConfigDialog, ColourOutsideTheNamedOnesIsKeptAsCustom)
{
    // 0x123456 matches no named colour, so the list gains a "Custom" entry (21 items); the border
    // colour is named entry 3, so its list keeps 20 items with index 3 current.
    PlayerInfo.SUBFONTCOLOR = 0x123456;
    PlayerInfo.SUBFONTBORDERCOLOR = NamedColours()[3].Value;
    Open();
    const TColourList* colour = dialog->frmConfigSub->JvColorComboBoxSubFontColor;
    EXPECT_EQ(colour->count(), 21);
    EXPECT_EQ(colour->currentText(), "Custom");
    EXPECT_EQ(dialog->frmConfigSub->JvColorComboBoxSubFontBorderColor->count(), 20);
    EXPECT_EQ(dialog->frmConfigSub->JvColorComboBoxSubFontBorderColor->currentIndex(), 3);
    dialog->JvXPButtonApply->click();
    EXPECT_EQ(PlayerInfo.SUBFONTCOLOR, 0x123456);
    // Another outside colour replaces the custom entry rather than adding one.
    PlayerInfo.SUBFONTCOLOR = 0x654321;
    Open();
    // A second colour outside the named ones reuses the custom entry, so the count stays 21 and
    // Colour() reports the new value.
    EXPECT_EQ(colour->count(), 21);
    EXPECT_EQ(colour->Colour(), 0x654321);
}

TEST_F(ConfigDialog, LiveControlsOfThePages)
{
    Open();
    TfrmConfigGeneral* general = dialog->frmConfigGeneral;
    // Always-on-top and on-top-while-playing exclude each other: ticking one unticks the other,
    // and unticking always-on-top does not bring the other back.
    general->JvCheckBoxGeneralAlwaysTop->setChecked(true);
    general->JvCheckBoxGeneralPlayingTop->setChecked(true);
    EXPECT_FALSE(general->JvCheckBoxGeneralAlwaysTop->isChecked());
    general->JvCheckBoxGeneralAlwaysTop->setChecked(true);
    EXPECT_FALSE(general->JvCheckBoxGeneralPlayingTop->isChecked());
    general->JvCheckBoxGeneralAlwaysTop->setChecked(false);
    EXPECT_FALSE(general->JvCheckBoxGeneralPlayingTop->isChecked());

    TfrmConfigPlay* play = dialog->frmConfigPlay;
    // The window-size tick enables or disables the size list as it changes.
    play->JvCheckBoxWindowSize->setChecked(false);
    EXPECT_FALSE(play->JvComboBoxWindowSize->isEnabled());
    play->JvCheckBoxWindowSize->setChecked(true);
    EXPECT_TRUE(play->JvComboBoxWindowSize->isEnabled());

    TfrmConfigVideo* video = dialog->frmConfigVideo;
    // Choosing no aspect disables the ratio list and choosing full enables it again.
    video->JvRadioButtonAspectNo->setChecked(true);
    EXPECT_FALSE(video->JvComboBoxAspectIndex->isEnabled());
    video->JvRadioButtonAspectFull->setChecked(true);
    EXPECT_TRUE(video->JvComboBoxAspectIndex->isEnabled());
}

TEST_F(ConfigDialog, FillEnablesTheListsAndChoosesTheShape)
{
    struct Case {
        int aspect;
        QRadioButton* TfrmConfigVideo::*chosen;
        bool ratioEnabled;
        int stored;
    };
    // ASPECT 0, 1 and 2 select the Default, Full and No radios; 7 selects none, leaves the ratio
    // list enabled, and an Apply then stores 2.
    const Case cases[] = {{0, &TfrmConfigVideo::JvRadioButtonAspectDefault, true, 0},
                          {1, &TfrmConfigVideo::JvRadioButtonAspectFull, true, 1},
                          {2, &TfrmConfigVideo::JvRadioButtonAspectNo, false, 2},
                          {7, nullptr, true, 2}};
    for (const Case& c : cases) {
        PlayerInfo.ASPECT = c.aspect;
        PlayerInfo.ASPECTINDEX = 3;
        // PLAYWINDOWSIZE is true for even aspects, and the play page's size list must be enabled
        // exactly then, whatever the video page shows.
        PlayerInfo.PLAYWINDOWSIZE = c.aspect % 2 == 0;
        Open();
        TfrmConfigVideo* video = dialog->frmConfigVideo;
        for (auto radio : {&TfrmConfigVideo::JvRadioButtonAspectNo, &TfrmConfigVideo::JvRadioButtonAspectDefault,
                           &TfrmConfigVideo::JvRadioButtonAspectFull})
            EXPECT_EQ((video->*radio)->isChecked(), radio == c.chosen) << c.aspect;
        EXPECT_EQ(video->JvComboBoxAspectIndex->isEnabled(), c.ratioEnabled) << c.aspect;
        EXPECT_EQ(video->JvComboBoxAspectIndex->currentText(), "1.85 : 1");
        EXPECT_EQ(dialog->frmConfigPlay->JvComboBoxWindowSize->isEnabled(), c.aspect % 2 == 0);
        dialog->JvXPButtonApply->click();
        EXPECT_EQ(PlayerInfo.ASPECT, c.stored) << c.aspect;
    }
}

TEST_F(ConfigDialog, ApplyOfASubtitleChangeWhilePlayingRestartsAtThePosition)
{
    Play();
    const std::string file = FileInfo.FileName;
    Open();
    // The position is set after showing; Apply of a subtitle change while playing must launch the
    // same file again and seek to 37.
    PosInfo.Position = 37;
    const size_t before = Runs().size();
    dialog->JvXPButtonSub->click();
    dialog->frmConfigSub->JvColorComboBoxSubFontColor->setCurrentIndex(5);
    dialog->JvXPButtonApply->click();
    ASSERT_TRUE(WaitFor([&] { return Runs().size() == before + 1; }));
    EXPECT_EQ(Runs().back().args.back(), file);
    EXPECT_TRUE(WaitForCommand("set_property time_pos 37"));
    EXPECT_EQ(PlayerInfo.SUBFONTCOLOR, NamedColours()[5].Value);
}

TEST_F(ConfigDialog, SettingsFileThatCannotBeWrittenKeepsTheDialogOpen)
{
    const std::string file = ConfigIni->FileName();
    // The settings file is replaced by a directory of the same name so that writing fails; Apply
    // must then show one message naming the file and leave the dialog open.
    ASSERT_EQ(0, std::system(("rm -f '" + file + "' && mkdir '" + file + "'").c_str()));
    Open();
    dialog->JvXPButtonApply->click();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    EXPECT_EQ(ui.messageBoxes[0], "Unable to write to " + file);
}

TEST_F(ConfigDialog, AssociationPageListsTheTwentyExtensions)
{
    Open();
    TfrmConfigETC* page = dialog->frmConfigETC;
    EXPECT_EQ(page->JvLabelFileExt->text(),
              QStringLiteral("선택된 미디어 형식은 토반 플레이어를 기본으로 사용하게 됩니다."));
    EXPECT_EQ(page->JvListViewList->headerItem()->text(0), QStringLiteral("확장자"));
    EXPECT_EQ(page->JvListViewList->headerItem()->text(1), QStringLiteral("설명"));
    ASSERT_EQ(page->JvListViewList->topLevelItemCount(), 20);
    EXPECT_EQ(page->JvListViewList->topLevelItem(10)->text(0), ".mkv");
    EXPECT_EQ(page->JvListViewList->topLevelItem(10)->text(1), QStringLiteral("Matroska 동영상 파일"));
}

TEST_F(ConfigDialog, SelectAllThenCloseLeavesTheDesktopAlone)
{
    const std::string userFile = mimeAppsPath(MimeAppsScope::User);
    std::remove(userFile.c_str());
    MimeAppsList list(userFile);
    // The user's mime-apps file starts with another desktop entry as the default for
    // video/x-msvideo.
    list.setEntries(DefaultApplicationsGroup, "video/x-msvideo", {"vlc.desktop"});
    ASSERT_TRUE(list.save());
    const std::string before = ReadText(userFile);
    const auto registryBefore = RegistrySnapshot();
    Open();
    dialog->JvXPButtonETC->click();
    // Select ticks every row, but only Apply writes; Close must leave the mime-apps file and the
    // registry store unchanged, and the next showing reads the desktop defaults again, so .ogv
    // comes back unticked.
    dialog->frmConfigETC->JvXPButtonSelect->click();
    EXPECT_EQ(RowOf(dialog->frmConfigETC, ".ogv")->checkState(0), Qt::Checked);
    dialog->JvXPButtonClose->click();
    EXPECT_EQ(ReadText(userFile), before);
    EXPECT_EQ(RegistrySnapshot(), registryBefore);
    // The next showing reads the desktop's defaults again.
    Open();
    EXPECT_EQ(RowOf(dialog->frmConfigETC, ".ogv")->checkState(0), Qt::Unchecked);
}

TEST_F(ConfigDialog, ApplyMakesTickedTypesThePlayersAndGivesUntickedOnesBack)
{
    const std::string userFile = mimeAppsPath(MimeAppsScope::User);
    std::remove(userFile.c_str());
    // Every type but ".ogv"'s has another default first.
    MimeAppsList list(userFile);
    // Each type except .ogv first gets another default, so Apply's release can be checked as
    // restoring a previous default.
    for (const TFileExtension& ext : FileExtensions())
        if (ext.Extension != ".ogv")
            list.setEntries(DefaultApplicationsGroup, MimeTypeOf(ext.Extension), {"vlc.desktop"});
    ASSERT_TRUE(list.save());
    auto desktopDefault = [&](const std::string& ext) {
        return defaultApplication({MimeAppsList(userFile)}, MimeTypeOf(ext));
    };

    Open();
    dialog->JvXPButtonETC->click();
    TfrmConfigETC* page = dialog->frmConfigETC;
    page->JvXPButtonSelect->click();
    RowOf(page, ".mov")->setCheckState(0, Qt::Unchecked);
    // Rows of one type move together: ".mpg" takes ".mpeg", ".mpe" and ".dat" along.
    RowOf(page, ".mpg")->setCheckState(0, Qt::Unchecked);
    for (const char* ext : {".mpeg", ".mpe", ".dat"})
        EXPECT_EQ(RowOf(page, ext)->checkState(0), Qt::Unchecked) << ext;
    // Ticking .mpg again ticks its whole group back, .dat included.
    RowOf(page, ".mpg")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(RowOf(page, ".dat")->checkState(0), Qt::Checked);
    dialog->JvXPButtonApply->click();
    for (const TFileExtension& ext : FileExtensions())
        EXPECT_EQ(IsAssociated(ext.Extension, ProgramName), ext.Extension != ".mov") << ext.Extension;
    EXPECT_EQ(desktopDefault(".mov"), "vlc.desktop");
    EXPECT_EQ(desktopDefault(".avi"), DesktopFileId("TovanPlayer"));

    // Shown again the ticks follow the desktop; untick all and apply.
    Open();
    dialog->JvXPButtonETC->click();
    EXPECT_EQ(RowOf(page, ".avi")->checkState(0), Qt::Checked);
    EXPECT_EQ(RowOf(page, ".mov")->checkState(0), Qt::Unchecked);
    // Cancel unticks every row, so the Apply that follows releases all types and restores the
    // earlier default wherever one existed.
    page->JvXPButtonCancel->click();
    dialog->JvXPButtonApply->click();
    for (const TFileExtension& ext : FileExtensions()) {
        EXPECT_FALSE(IsAssociated(ext.Extension, ProgramName)) << ext.Extension;
        if (ext.Extension != ".ogv")
            EXPECT_EQ(desktopDefault(ext.Extension), "vlc.desktop") << ext.Extension;
    }
    // ".ogv" had no default before: it is released all the same.
    EXPECT_EQ(desktopDefault(".ogv"), "");
    Open();
    dialog->JvXPButtonETC->click();
    EXPECT_EQ(RowOf(page, ".ogv")->checkState(0), Qt::Unchecked);
}

TEST_F(ConfigDialog, EntryPointsCreateOnceAndShowOnTop)
{
    QWidget main;
    // A second call with the same parent returns the same dialog, which starts hidden;
    // ShowConfigDialog shows it non-modal, on top of other windows and on the General page.
    TfrmConfig* created = CreateConfigDialog(&main);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(CreateConfigDialog(&main), created);
    EXPECT_FALSE(created->isVisible());
    ShowConfigDialog();
    EXPECT_TRUE(created->isVisible());
    EXPECT_FALSE(created->isModal());
    EXPECT_TRUE(created->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(created->ShownPage(), created->frmConfigGeneral);
}
