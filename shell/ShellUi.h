/*
 * Declares the adapter that serves both the EngineUi and PlayOrderUi interfaces with one object
 * bound to the main form. It keeps only a reference to the form, which must therefore outlive it.
 * Copying is deleted because the constructor installs this object's address as the global
 * interface and the destructor removes it, so a copy's destruction would unregister the live one.
 */
#pragma once
#include "EngineUi.h"
#include "PlayOrder.h"

class TfrmMain;

// The windows as the engine and the order of play see them: every call goes
// to the real form. Installed for the life of the object.
class TShellUi : public EngineUi, public PlayOrderUi {
public:
    explicit TShellUi(TfrmMain& main);
    ~TShellUi() override;
    TShellUi(const TShellUi&) = delete;
    TShellUi& operator=(const TShellUi&) = delete;

    // EngineUi
    unsigned long VideoWindowId() override;
    void SetTimeLabel(const std::string& text) override;
    void SetLengthLabel(const std::string& text) override;
    void SetFileLineTimer(bool enabled) override;
    void ShowPosition(int seconds) override;
    void SetPlaylistSelected(int index, bool selected) override;
    void ShowCommandCaption(const std::string& text) override;
    void ClearCommandCaption() override;
    void StartLoadingCaption() override;
    void StopLoadingCaption() override;
    void SetAudioAnimation(bool show) override;
    void SetLoadingAnimation(bool show) override;
    void FocusButtonPlayClick() override;
    void FocusButtonPauseClick() override;
    void FocusButtonStopClick() override;
    void VideoShapeKnown() override;
    void ResizeToVideo(int mode) override;
    void SetTopmost() override;
    void SetNotTopmost() override;
    void MessageBox(const std::string& text) override;
    // Returns 'Y', 'N', or 0 when the box closed without either answer.
    char AskYesNo(const std::string& text) override;

    // PlayOrderUi
    void ShowVideoPanel() override;
    void HideVideoPanel() override;
    void ResetProgress() override;
    void HideProgress() override;
    void SetPlayButton(int playerState) override;
    void SetTitle(const std::string& text) override;
    void SettleAfterClose() override;
    void ProcessMessages() override;

private:
    // Not owned; every override dereferences it and its child widgets.
    TfrmMain& main_;
};
