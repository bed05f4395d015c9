#pragma once
// The front panel as the script interpreter sees it: the real window's
// state and routines, the waterfall window and the triggered recording.
// GUI thread only.
#include "automation/ScriptHost.h"

class ControllerScriptPanel : public ScriptFrontPanel {
public:
    bool isConnected() const override;
    bool recordDataFlag() const override;
    void setRecordDataFlag(bool on) override;
    qint32 yVectorVal() const override;
    void setYVectorVal(qint32 row) override;
    void setDialogFileName(const QString& name) override;
    void PlaySingleButton_Click() override;
    bool ReadSingleTrace2(bool readFreq, bool readSpan, bool readRefLevel, bool readRange,
                          bool readTraceDet) override;
    void SaveCurrentView_Click() override;
    void LoadTheData(const QString& text, const QString& fileDateText, qint32 startRow) override;
    void LoadTheDataForOlderVersions(const QString& text) override;
    QString saveGraphImage(const QString& path) override;
    void clearWaterfall() override;
    void showWaterfall() override;
    void hideWaterfall() override;
    void setWaterfallClearEnabled(bool enabled) override;
    void recordExtTrigger(qint32 timeoutSeconds) override;
};
