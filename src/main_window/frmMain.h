#pragma once

#include "about/frmAbout.h"
#include "main_window/RenameHistory.h"
#include "platform/FileRename.h"
#include "rename/PageForecast.h"
#include "rename/RenamePass.h"
#include "rename/RenamePreview.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace tolvane {

class DriveChooser;
class FileList;
class FolderChooser;
class NameBox;
class PageGutter;

// The main window. It owns the name table and every control, and its procedures are the
// glue between the controls and the name logic. Constructing it loads it: the version
// caption is set and the root folder of the current place is loaded before it first shows;
// given a start folder (absolute, or relative to the working folder), that folder is loaded
// instead, in its own place.
class frmMain : public QWidget
{
    Q_OBJECT

public:
    explicit frmMain(const QString &startFolder = QString(), QWidget *parent = nullptr);
    ~frmMain() override;

    // The name table: rows 0 to 10000.
    std::vector<QString> NewNames;
    std::vector<QString> FileExts;
    qint16 NameCount = 0;
    qint16 Offset = 0;

    QString LastDrive;
    QString Directory;
    bool Abort = false;
    qint16 CurrentFrame = 0;

    // The window's procedures.
    void ChangeDir();
    void RefreshList();
    void ReadNewNames();
    void GetFileExt();
    void SetFileExt();

    frmAbout *aboutWindow() const { return m_about; }
    // How many folder loads have started since the window was created.
    int loadsStarted() const { return m_loadsStarted; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void wireEvents();
    void Form_Load();
    QString firstFolder();
    void fitPanelsBelowTabs();

    void Dir1_Change();
    void Drive1_Change();
    void txtType_Change();
    void vscOffset_Change();
    void txtNewNames_KeyDown(int keyCode);
    void chkHideExt_Click();
    void tabMain_Click(int index);
    void cmdReplace_Click();
    void cmdAddText_Click();
    void cmdAddNumbers_Click();
    void cmdCase_Click();
    void reportPatternLimit(const std::vector<int> &rows);
    void cmdRename_Click();
    bool confirmAndRename(bool hidden);
    void cmdUndo_Click();
    void cmdHelp_Click();

    void RewriteNewNames();
    void updateMarks();
    SysError loadSteps();
    void reportLoadError(const SysError &error);
    RenameRow passRow(int i) const;
    std::pair<int, int> markedRows() const;
    RenameInFolder renameInFolder();
    bool goOnAfterFailure(int i, const SysError &error);
    bool numberBoxesAccepted();
    void updateUndo();

public:
    // Controls, named as the window names them.
    QFrame *Picture1 = nullptr, *Picture2 = nullptr, *Picture3 = nullptr, *Picture4 = nullptr;
    QLabel *lblVersion = nullptr, *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr,
           *Label4 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr,
           *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr,
           *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr;
    PageGutter *Label5 = nullptr;
    FileList *File1 = nullptr;
    FolderChooser *Dir1 = nullptr;
    DriveChooser *Drive1 = nullptr;
    QLineEdit *txtType = nullptr, *txtFind = nullptr, *txtReplace = nullptr, *txtAddText = nullptr,
              *txtStartAt = nullptr, *txtStep = nullptr;
    QLabel *lblStartAt = nullptr, *lblStep = nullptr;
    NameBox *txtOldNames = nullptr, *txtNewNames = nullptr;
    QScrollBar *vscOffset = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;
    QPushButton *cmdHelp = nullptr, *cmdRename = nullptr, *cmdUndo = nullptr, *cmdReplace = nullptr,
                *cmdAddText = nullptr, *cmdAddNumbers = nullptr, *cmdCase = nullptr;
    QTabWidget *tabMain = nullptr;
    QCheckBox *chkHideExt = nullptr, *chkAddNumbers = nullptr, *chkIgnoreCase = nullptr,
              *chkRegex = nullptr;
    std::array<QFrame *, 5> fraTab{}; // indexes 1 to 4
    std::array<QRadioButton *, 4> optCase{}; // lower, UPPER, Title, Sentence
    std::array<QRadioButton *, 3> optAddText{}; // Before, After, Instead
    std::array<QRadioButton *, 2> optAddNumbers{};

private:
    QString m_startFolder; // from the command line; empty for the root of the current place
    bool m_settingRange = false;
    bool m_drawingPage = false;
    PageForecast m_pageForecast; // what the marks are worked out by
    int m_loadsStarted = 0;
    std::optional<RenameFolder> m_renameFolder; // open while a rename pass runs
    RenameHistory m_history;
    JournalWriter *m_passJournal = nullptr; // the running pass's journal, and its next row
    int m_passRow = 0;
    QPointer<frmAbout> m_about;
};

} // namespace tolvane
