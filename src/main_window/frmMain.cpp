#include "main_window/frmMain.h"

#include "about/frmAbout.h"
#include "main_window/AccessibleRoles.h"
#include "widgets/AppIcon.h"
#include "main_window/DriveChooser.h"
#include "main_window/EnterRunsCommand.h"
#include "main_window/FileList.h"
#include "main_window/FillerButton.h"
#include "main_window/FolderChooser.h"
#include "main_window/NameBox.h"
#include "main_window/NameRowToolTips.h"
#include "main_window/PageGutter.h"
#include "main_window/PageScrollBar.h"
#include "main_window/OverrideCursor.h"
#include "main_window/WindowPlacement.h"
#include "widgets/Twips.h"
#include "main_window/WindowFonts.h"
#include "names/DisplayName.h"
#include "names/ExtensionSplit.h"
#include "names/FilterPattern.h"
#include "names/NameCodec.h"
#include "names/NameLimits.h"
#include "names/NameTable.h"
#include "names/PageText.h"
#include "names/VersionCaption.h"
#include "operations/CaseChange.h"
#include "operations/NameOperations.h"
#include "operations/PatternReplace.h"
#include "platform/FileRename.h"
#include "platform/FolderListing.h"
#include "widgets/MessageBox.h"
#include "platform/Volumes.h"
#include "rename/RenamePass.h"
#include "rename/PageForecast.h"
#include "rename/RenamePreview.h"
#include "rename/RenamePrompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>


#include <algorithm>

namespace tolvane {

namespace {

const QString kWhoops = QStringLiteral("Whoops!");

// The operation panels hold a second row of controls below their first (Ignore case, Instead,
// Start at and Step): the panels, the tab strip and the window are this much taller for it.
constexpr int kSecondRow = 390;
// The top of the second row in an operation panel.
constexpr int kSecondRowTop = 630;
// The row below the window's foot that holds Undo last rename.
constexpr int kUndoRow = 450;

// Places a control in its container's client area (inside a panel's border).
template<typename W>
W *place(W *widget, QWidget *parent, const char *name, int left, int top, int width, int height)
{
    widget->setParent(parent);
    widget->setObjectName(QLatin1String(name));
    int inset = 0;
    if (auto *frame = qobject_cast<QFrame *>(parent); frame && parent->objectName().startsWith(QLatin1String("Picture")))
        inset = frame->frameWidth();
    widget->setGeometry(pxRect(left, top, width, height).translated(inset, inset));
    return widget;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption, int left, int top,
              int width, int height)
{
    auto *result = place(new QLabel(caption), parent, name, left, top, width, height);
    result->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return result;
}

QFrame *panel(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *frame = new QFrame;
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(1);
    return place(frame, parent, name, left, top, width, height);
}

QPushButton *filler(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    return place(new FillerButton, parent, name, left, top, width, height);
}

QLineEdit *lineEdit(QWidget *parent, const char *name, const QString &text, const QString &tip,
                    int left, int top, int width, int height)
{
    auto *edit = place(new QLineEdit(text), parent, name, left, top, width, height);
    edit->setToolTip(tip);
    return edit;
}

// The Tab key enters an option pair at its chosen button and leaves it with the next press;
// the arrow keys move between the two.
template <std::size_t N>
void tabToChosenOption(const std::array<QRadioButton *, N> &pair)
{
    const auto update = [pair] {
        for (QRadioButton *option : pair)
            option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    for (QRadioButton *option : pair)
        QObject::connect(option, &QRadioButton::toggled, option, update);
    update();
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QString &tip,
                    int left, int top, int width, int height)
{
    auto *result = place(new QPushButton(caption), parent, name, left, top, width, height);
    result->setToolTip(tip);
    result->setAutoDefault(false);
    return result;
}

} // namespace

frmMain::frmMain(const QString &startFolder, QWidget *parent)
    : QWidget(parent), NewNames(kTableRows), FileExts(kTableRows), m_startFolder(startFolder)
{
    installAccessibleRoles();
    buildControls();
    wireEvents();
    Form_Load();
}

frmMain::~frmMain()
{
    if (m_about)
        delete m_about.data();
}

void frmMain::buildControls()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tolvane"));
    setWindowIcon(appIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    limitTwipsToScreen({9600, 6900 + kSecondRow + kUndoRow}, WindowPlacement::estimatedFrame(this));
    setFixedSize(px(9600), px(6900 + kSecondRow + kUndoRow));
    new WindowPlacement(this);
    setFont(WindowFonts::fixedFont());
    setAutoFillBackground(true);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, windowPalette.color(QPalette::Button));
    setPalette(windowPalette);

    Picture3 = panel(this, "Picture3", 30, 30, 1950, 5295);
    Picture1 = panel(this, "Picture1", 2040, 30, 7515, 5295);
    Picture4 = panel(this, "Picture4", 30, 5370, 1950, 1140 + kSecondRow);
    Picture2 = panel(this, "Picture2", 2040, 5370, 7515, 1140 + kSecondRow);
    QPalette sheet = Picture1->palette();
    sheet.setColor(QPalette::Window, sheet.color(QPalette::Base));
    Picture1->setPalette(sheet);
    Picture1->setAutoFillBackground(true);

    lblVersion = label(this, "lblVersion", QStringLiteral("Version 1 (2002)"), 5160, 6600 + kSecondRow,
                       4335, 255);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label4 = label(this, "Label4", QStringLiteral("© 2002-2026 Tolvane"),
                   75, 6600 + kSecondRow, 3135, 255);
    File1 = place(new FileList, this, "File1", -240, 6960, 1815, 765);
    File1->setVisible(false);

    // The folder panel.
    const QFont uiFont = WindowFonts::uiFont();
    Label2 = label(Picture3, "Label2", QStringLiteral("Directory"), 15, 0, 1815, 255);
    Dir1 = place(new FolderChooser, Picture3, "Dir1", -15, 255, 1920, 3690);
    Dir1->setFont(uiFont);
    Label9 = label(Picture3, "Label9", QStringLiteral("Drive"), 15, 4020, 1815, 255);
    Drive1 = place(new DriveChooser, Picture3, "Drive1", -15, 4275, 1920, 315);
    Drive1->setFont(uiFont);
    // The folder chooser starts where the program was started, as a file dialog would. Should
    // that folder be unreadable, nothing is lost: start-up moves it to the root of the place.
    (void)Dir1->setPath(QDir::currentPath() + QLatin1Char('/'));
    Label10 = label(Picture3, "Label10", QStringLiteral("File type(s)"), 0, 4665, 1575, 255);
    txtType = lineEdit(Picture3, "txtType", QStringLiteral("*"),
                       QStringLiteral("File Types (eg *.txt,*.mp3)"), -15, 4935, 1920, 315);
    txtType->setFont(uiFont);

    // The names panel.
    Label1 = label(Picture1, "Label1", QStringLiteral("Origional Names"), 15, 0, 2295, 255);
    Label3 = label(Picture1, "Label3", QStringLiteral("New Names"), 2760, 0, 2655, 255);
    for (QLabel *heading : {Label1, Label3}) {
        QFont underlined = font();
        underlined.setUnderline(true);
        heading->setFont(underlined);
    }
    Command3 = filler(Picture1, "Command3", 7200, 0, 255, 240);
    txtOldNames = place(new NameBox, Picture1, "txtOldNames", 0, 240, 2415, 4995);
    txtOldNames->setReadOnly(true);
    txtOldNames->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtNewNames = place(new NameBox, Picture1, "txtNewNames", 2760, 240, 4440, 4995);
    Label5 = place(new PageGutter(txtNewNames), Picture1, "Label5", 2520, 240, 135, 5055);
    vscOffset = place(new PageScrollBar(Qt::Vertical), Picture1, "vscOffset", 7200, 240, 255, 4755);
    vscOffset->setRange(0, 0);
    vscOffset->setSingleStep(1);
    vscOffset->setPageStep(kPageRows);
    vscOffset->setTracking(false);
    vscOffset->setFocusPolicy(Qt::StrongFocus);
    Command1 = filler(Picture1, "Command1", 2415, 4995, 345, 240);
    Command2 = filler(Picture1, "Command2", 7200, 4995, 255, 240);
    WindowFonts::fitPageFont({txtOldNames, txtNewNames, Label5, Label1, Label3});
    for (NameBox *box : {txtOldNames, txtNewNames})
        new NameRowToolTips(box);

    // The command panel.
    cmdHelp = button(Picture4, "cmdHelp", QStringLiteral("About/Help"), {}, 0, 0, 1890, 360);
    cmdRename = button(Picture4, "cmdRename", QStringLiteral("Rename files"), QStringLiteral("GO!"),
                       0, 360, 1890, 720);
    // In a row of its own below the window's foot, under the command panel.
    cmdUndo = button(this, "cmdUndo", QStringLiteral("&Undo last rename"),
                     QStringLiteral("Put the files of the last rename in this folder back"), 30, 6900 + kSecondRow,
                     2700, 405);

    // The operations panel: a tab strip with four panels laid over it.
    tabMain = place(new QTabWidget, Picture2, "tabMain", 0, 0, 7455, 1080 + kSecondRow);
    tabMain->setFont(uiFont);
    for (const QString &caption : {QStringLiteral("Search && Replace"), QStringLiteral("Add Text"),
                                   QStringLiteral("Add Numbers"), QStringLiteral("Case")}) {
        tabMain->addTab(new QWidget, caption);
    }
    // Right of the four tabs, its caption whole.
    chkHideExt = place(new QCheckBox(QStringLiteral("Hide File Ext.")), Picture2, "chkHideExt",
                       5520, 0, 1935, 315);
    for (int k = 1; k <= 4; ++k) {
        const QByteArray name = "fraTab(" + QByteArray::number(k) + ')';
        fraTab[size_t(k)] = place(new QFrame, Picture2, name.constData(), 120, 420, 7215,
                                615 + kSecondRow);
        fraTab[size_t(k)]->setFrameShape(QFrame::NoFrame);
        fraTab[size_t(k)]->setVisible(k == 1);
    }
    const QString replaceTip = QStringLiteral("Replace this text");
    const QString searchTip = QStringLiteral("Search and replace");
    const QString addWhere = QStringLiteral("Add where");

    QFrame *panel1 = fraTab[1];
    Label7 = label(panel1, "Label7", QStringLiteral("Find this"), 15, 0, 1095, 255);
    txtFind = lineEdit(panel1, "txtFind", {}, replaceTip, 0, 240, 2895, 330);
    Label6 = label(panel1, "Label6", QStringLiteral(">"), 3000, 240, 135, 375);
    Label8 = label(panel1, "Label8", QStringLiteral("Replace with this"), 3240, 0, 2295, 255);
    txtReplace = lineEdit(panel1, "txtReplace", {}, QStringLiteral("Replace with this"), 3240, 240,
                          2895, 330);
    cmdReplace = button(panel1, "cmdReplace", QStringLiteral("Replace"), searchTip, 6240, 20, 975, 540);
    chkIgnoreCase = place(new QCheckBox(QStringLiteral("&Ignore case")), panel1, "chkIgnoreCase", 0,
                          kSecondRowTop, 2895, 315);
    chkIgnoreCase->setToolTip(QStringLiteral("Replace every occurrence once, whatever its case (.JPG, .Jpg and .jpg alike)"));
    chkRegex = place(new QCheckBox(QStringLiteral("&Regular expression")), panel1, "chkRegex", 3240,
                     kSecondRowTop, 2895, 315);
    chkRegex->setToolTip(QStringLiteral("Find this is a pattern: (\\d+) is a group of digits, \\1 in Replace with this puts it back"));

    QFrame *panel2 = fraTab[2];
    Label13 = label(panel2, "Label13", QStringLiteral("Add this"), 15, 0, 1095, 255);
    txtAddText = lineEdit(panel2, "txtAddText", {}, replaceTip, 0, 240, 2895, 330);
    Label14 = label(panel2, "Label14", QStringLiteral(">"), 3000, 240, 135, 375);
    Label12 = label(panel2, "Label12", addWhere, 3240, 0, 1095, 255);
    optAddText[0] = place(new QRadioButton(QStringLiteral("Before")), panel2, "optAddText(0)", 3240,
                          240, 1335, 375);
    optAddText[1] = place(new QRadioButton(QStringLiteral("After")), panel2, "optAddText(1)", 4560,
                          240, 1215, 375);
    optAddText[2] = place(new QRadioButton(QStringLiteral("I&nstead")), panel2, "optAddText(2)", 3240,
                          kSecondRowTop, 1335, 375);
    optAddText[2]->setToolTip(QStringLiteral("Give every name this text as its whole name"));
    optAddText[0]->setChecked(true);
    cmdAddText = button(panel2, "cmdAddText", QStringLiteral("Add"), searchTip, 6240, 20, 975, 540);

    QFrame *panel3 = fraTab[3];
    chkAddNumbers = place(new QCheckBox(QStringLiteral("Leading Zeros")), panel3, "chkAddNumbers", 0,
                          240, 2655, 225);
    chkAddNumbers->setToolTip(QStringLiteral("eg. 01, 02,... 10, 11"));
    chkAddNumbers->setChecked(true);
    Label11 = label(panel3, "Label11", QStringLiteral(">"), 3000, 240, 135, 375);
    Label15 = label(panel3, "Label15", addWhere, 3240, 0, 1095, 255);
    optAddNumbers[0] = place(new QRadioButton(QStringLiteral("Before")), panel3, "optAddNumbers(0)",
                             3240, 240, 1335, 375);
    optAddNumbers[1] = place(new QRadioButton(QStringLiteral("After")), panel3, "optAddNumbers(1)",
                             4560, 240, 1215, 375);
    optAddNumbers[0]->setChecked(true);
    lblStartAt = label(panel3, "lblStartAt", QStringLiteral("&Start at"), 15, kSecondRowTop + 45, 1095, 255);
    txtStartAt = lineEdit(panel3, "txtStartAt", QStringLiteral("1"),
                          QStringLiteral("The first number: a whole number from 0 to 1000000 (001 gives 001, 002, ...)"),
                          1110, kSecondRowTop, 1215, 330);
    lblStep = label(panel3, "lblStep", QStringLiteral("Ste&p"), 3240, kSecondRowTop + 45, 735, 255);
    txtStep = lineEdit(panel3, "txtStep", QStringLiteral("1"),
                       QStringLiteral("What each number adds to the one before: a whole number from 0 to 1000000"),
                       3975, kSecondRowTop, 1215, 330);
    lblStartAt->setBuddy(txtStartAt);
    lblStep->setBuddy(txtStep);
    tabToChosenOption(optAddText);
    tabToChosenOption(optAddNumbers);
    cmdAddNumbers = button(panel3, "cmdAddNumbers", QStringLiteral("Add"), searchTip, 6240, 20, 975, 540);

    QFrame *panel4 = fraTab[4];
    const char *caseNames[] = {"optCase(0)", "optCase(1)", "optCase(2)", "optCase(3)"};
    const QString caseCaptions[] = {QStringLiteral("&lower case"), QStringLiteral("&UPPER CASE"),
                                    QStringLiteral("&Title Case"), QStringLiteral("S&entence case")};
    const QString caseTips[] = {QStringLiteral("the song.mp3"), QStringLiteral("THE SONG.MP3"),
                                QStringLiteral("The Song.mp3"), QStringLiteral("The song.mp3")};
    for (int k = 0; k < 4; ++k) {
        optCase[size_t(k)] = place(new QRadioButton(caseCaptions[k]), panel4, caseNames[k], k % 2 ? 2400 : 0,
                                   k < 2 ? 240 : kSecondRowTop, 2295, 375);
        optCase[size_t(k)]->setToolTip(caseTips[k]);
    }
    optCase[0]->setChecked(true);
    tabToChosenOption(optCase);
    cmdCase = button(panel4, "cmdCase", QStringLiteral("&Change case"), QStringLiteral("Change the case of every name"),
                     5400, 20, 1815, 540);

    new EnterRunsCommand(txtFind, cmdReplace);
    new EnterRunsCommand(txtReplace, cmdReplace);
    new EnterRunsCommand(txtAddText, cmdAddText);
    new EnterRunsCommand(txtStartAt, cmdAddNumbers);
    new EnterRunsCommand(txtStep, cmdAddNumbers);

    // Accessible names from the labels, descriptions from the tooltips.
    const auto describe = [](QWidget *widget, const QString &name) {
        widget->setAccessibleName(name);
        widget->setAccessibleDescription(widget->toolTip());
    };
    describe(Dir1, QStringLiteral("Directory"));
    describe(Drive1, QStringLiteral("Drive"));
    Drive1->setAccessibleDescription({}); // its tooltip is its value
    Label9->setBuddy(Drive1);
    Label2->setBuddy(Dir1);
    Label10->setBuddy(txtType);
    describe(txtType, QStringLiteral("File type(s)"));
    describe(txtOldNames, QStringLiteral("Original names"));
    describe(txtNewNames, QStringLiteral("New names"));
    describe(vscOffset, QStringLiteral("Page"));
    describe(txtFind, QStringLiteral("Find this"));
    describe(txtReplace, QStringLiteral("Replace with this"));
    describe(txtAddText, QStringLiteral("Add this"));
    describe(optAddText[0], QStringLiteral("Add text before"));
    describe(optAddText[1], QStringLiteral("Add text after"));
    describe(optAddText[2], QStringLiteral("Add text instead of the name"));
    describe(chkIgnoreCase, QStringLiteral("Ignore case"));
    describe(chkRegex, QStringLiteral("Regular expression"));
    describe(optCase[0], QStringLiteral("lower case"));
    describe(optCase[1], QStringLiteral("upper case"));
    describe(optCase[2], QStringLiteral("title case"));
    describe(optCase[3], QStringLiteral("sentence case"));
    describe(cmdCase, QStringLiteral("Change case"));
    describe(txtStartAt, QStringLiteral("Start at"));
    describe(txtStep, QStringLiteral("Step"));
    describe(optAddNumbers[0], QStringLiteral("Add numbers before"));
    describe(optAddNumbers[1], QStringLiteral("Add numbers after"));
    for (QWidget *widget : {static_cast<QWidget *>(cmdRename), static_cast<QWidget *>(cmdUndo),
                            static_cast<QWidget *>(cmdReplace),
                            static_cast<QWidget *>(cmdAddText), static_cast<QWidget *>(cmdAddNumbers),
                            static_cast<QWidget *>(chkAddNumbers)}) {
        widget->setAccessibleDescription(widget->toolTip());
    }

    // The order of the Tab key: the page, the folder panel, the command, the tabs, then each
    // operation panel as it reads (its boxes, its options, then its button).
    const QList<QWidget *> order{txtNewNames, txtOldNames, vscOffset, Dir1, Drive1, txtType,
                                 cmdRename, cmdUndo, tabMain,
                                 txtFind, txtReplace, chkIgnoreCase, chkRegex, cmdReplace,
                                 txtAddText, optAddText[0], optAddText[1], optAddText[2], cmdAddText,
                                 chkAddNumbers, optAddNumbers[0], optAddNumbers[1], txtStartAt, txtStep,
                                 cmdAddNumbers,
                                 optCase[0], optCase[1], optCase[2], optCase[3], cmdCase,
                                 chkHideExt, cmdHelp};
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QWidget *widget : {static_cast<QWidget *>(lblVersion), static_cast<QWidget *>(Picture1)})
        widget->setFocusPolicy(Qt::NoFocus);
    for (int k = 1; k <= 4; ++k)
        fraTab[size_t(k)]->raise();
    chkHideExt->raise();
    fitPanelsBelowTabs();
    txtNewNames->setFocus();
}

// Styles with tall tabs (Adwaita) would put the tab strip's edge through the captions of the
// panels: those move down below it, as far as the panel still fits.
void frmMain::fitPanelsBelowTabs()
{
    const int tabsBottom = tabMain->y() + tabMain->tabBar()->sizeHint().height() + 1;
    for (int k = 1; k <= 4; ++k) {
        QFrame *frame = fraTab[size_t(k)];
        const int room = Picture2->contentsRect().bottom() - frame->height() + 1;
        if (frame->y() < tabsBottom)
            frame->move(frame->x(), std::min(tabsBottom, room));
    }
}

void frmMain::wireEvents()
{
    connect(Dir1, &FolderChooser::pathChanged, this, &frmMain::Dir1_Change);
    connect(Drive1, &DriveChooser::driveChanged, this, &frmMain::Drive1_Change);
    connect(txtType, &QLineEdit::textChanged, this, &frmMain::txtType_Change);
    connect(vscOffset, &QScrollBar::valueChanged, this, &frmMain::vscOffset_Change);
    connect(txtNewNames->document(), &QTextDocument::contentsChanged, this, &frmMain::updateMarks);
    connect(txtNewNames, &NameBox::keyDown, this,
            [this](int keyCode, Qt::KeyboardModifiers) { txtNewNames_KeyDown(keyCode); });
    connect(chkHideExt, &QCheckBox::clicked, this, &frmMain::chkHideExt_Click);
    // A click on any tab, also the selected one, counts; the panel shown is always that of the
    // tab the strip selects (a right or middle click selects nothing).
    connect(tabMain->tabBar(), &QTabBar::tabBarClicked, this,
            [this](int) { tabMain_Click(tabMain->currentIndex() + 1); });
    connect(tabMain, &QTabWidget::currentChanged, this, [this](int index) { tabMain_Click(index + 1); });
    connect(cmdReplace, &QPushButton::clicked, this, &frmMain::cmdReplace_Click);
    connect(cmdAddText, &QPushButton::clicked, this, &frmMain::cmdAddText_Click);
    connect(cmdAddNumbers, &QPushButton::clicked, this, &frmMain::cmdAddNumbers_Click);
    connect(cmdCase, &QPushButton::clicked, this, &frmMain::cmdCase_Click);
    connect(cmdRename, &QPushButton::clicked, this, &frmMain::cmdRename_Click);
    connect(cmdUndo, &QPushButton::clicked, this, &frmMain::cmdUndo_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmMain::cmdHelp_Click);
}

void frmMain::Form_Load()
{
    lblVersion->setText(versionCaption(TOLVANE_REVISION));
    // An error here is left to the load that follows, which reports what is wrong with the place.
    (void)Dir1->setPath(firstFolder());
    ChangeDir();
    RefreshList();
    m_history.offerRecovery(this);
    updateUndo();
}

// The folder that start-up opens: the start folder, once its place is chosen in the drive
// chooser; else, and when the start folder cannot be opened (reported as a load reports it),
// the root of the current place, written as a folder path.
QString frmMain::firstFolder()
{
    if (!m_startFolder.isEmpty()) {
        const QList<Volume> volumes = volumeProvider().volumes();
        const StartPlace start = startPlace(m_startFolder, volumes);
        if (start.error) {
            reportLoadError(start.error);
        } else {
            // The place is chosen as the current one is at design time, before any load: no
            // Change runs for it.
            const QSignalBlocker driveBlocker(Drive1);
            const QSignalBlocker folderBlocker(Dir1);
            const QString drive = driveString(volumes[start.place]);
            Drive1->setDrive(drive);
            // Should the place be unreadable, the load that follows reports it.
            if (Dir1->root() != volumes[start.place].root)
                (void)Dir1->setPath(drive);
            return start.folder;
        }
    }
    QString root = driveRoot(Drive1->drive());
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}

// --- Folder loading -------------------------------------------------------------------

void frmMain::ChangeDir()
{
    ++m_loadsStarted;
    if (const SysError error = loadSteps())
        reportLoadError(error);
}

// The steps of a load; the first that fails ends it, and its error is the result.
SysError frmMain::loadSteps()
{
    if (SysError error = Dir1->setPath(Drive1->drive()))
        return error;
    if (SysError error = File1->setPath(Dir1->path()))
        return error;
    const int listCount = File1->listCount();
    NameCount = qint16(tableCount(listCount));
    // A list longer than the table fills what the table holds and is then refused; its rows
    // are split like any other first, so that they match the option.
    fillRows(NewNames, listCount, [this](int i) { return File1->List(i); });
    if (chkHideExt->isChecked())
        GetFileExt();
    if (listTooLong(listCount))
        return {ErrorNumber::SubscriptOutOfRange, errorDescription(ErrorNumber::SubscriptOutOfRange)};
    RefreshList();
    LastDrive = Drive1->drive();
    return {};
}

void frmMain::reportLoadError(const SysError &error)
{
    if (error.number == ErrorNumber::DeviceUnavailable) {
        showMessage(this, QStringLiteral("Devce/Drive Unavaliable!"), kWhoops, MessageButtons::Ok);
        Drive1->setDrive(fallbackDrive(LastDrive, volumeProvider().volumes()));
        return;
    }
    const QString text = QStringLiteral("Error ") + QString::number(qint16(error.number))
        + QStringLiteral("\r\n") + error.description;
    showMessage(this, text, kWhoops, MessageButtons::Ok);
}

void frmMain::Dir1_Change()
{
    ChangeDir();
    RefreshList();
    m_history.offerRecovery(this, Dir1->path());
    updateUndo();
}

void frmMain::Drive1_Change()
{
    ChangeDir();
    RefreshList();
    m_history.offerRecovery(this, Dir1->path());
    updateUndo();
}

void frmMain::txtType_Change()
{
    File1->setPattern(filterToPattern(txtType->text()));
    ChangeDir();
    RefreshList();
}

// --- The paged view -------------------------------------------------------------------

void frmMain::RefreshList()
{
    NameCount = qint16(tableCount(File1->listCount()));
    Offset = qint16(vscOffset->value());
    {
        // A lower maximum pulls the value down; the page on screen belongs to the list
        // before the load, so that fall must not store it.
        m_settingRange = true;
        vscOffset->setEnabled(NameCount > kPageRows);
        vscOffset->setMaximum(NameCount > kPageRows ? NameCount - kPageRows : 0);
        m_settingRange = false;
    }
    Offset = qint16(vscOffset->value());
    const int first = Offset;
    txtOldNames->setText(pageText([&](int k) { return displayName(File1->List(first + k)); }));
    RewriteNewNames();
}

void frmMain::RewriteNewNames()
{
    const int first = Offset;
    {
        const QScopedValueRollback drawing(m_drawingPage, true);
        txtNewNames->setText(pageText([&](int k) { return displayName(NewNames[size_t(first + k)]); }));
    }
    updateMarks();
}

// The marks beside the page: the rename pass run dry on the table as it stands, with the
// lines typed on the page in place of their rows and hidden extensions put back.
void frmMain::updateMarks()
{
    if (m_drawingPage)
        return;
    const int first = Offset;
    ForecastTable table;
    table.count = tableCount(File1->listCount());
    table.newNames = &NewNames;
    table.extensions = chkHideExt->isChecked() ? &FileExts : nullptr;
    const FileListModel *list = &File1->model();
    table.current = [list](int i) { return list->name(i); };
    table.currentBytes = [list](int i) { return list->bytesView(i); };
    table.inFolder = [list](const QByteArray &name) { return list->folderEntries().contains(name); };
    table.isListed = [list](const QByteArray &name) { return list->isListed(name); };
    table.rules = list->diskRules();
    table.inFolderFolded = [list](const QByteArray &key) { return list->foldedEntries().contains(key); };
    table.listRevision = list->generation();

    std::vector<QString> page(NewNames.begin() + first, NewNames.begin() + first + kPageRows);
    storePage(txtNewNames->text(), page, 0, restoreName);
    QStringList marks;
    QStringList reasons;
    for (const RowPrediction &prediction : m_pageForecast.forecast(table, first, page)) {
        marks.append(prediction.forecast == RowForecast::Rename ? PageGutter::kRename
                     : prediction.forecast == RowForecast::Fail ? PageGutter::kFail
                                                                : PageGutter::kUnchanged);
        reasons.append(failReasonText(prediction.reason));
    }
    Label5->setMarks(marks, reasons);
}

void frmMain::ReadNewNames()
{
    NameCount = qint16(tableCount(File1->listCount()));
    storePage(txtNewNames->text(), NewNames, Offset, restoreName);
}

void frmMain::vscOffset_Change()
{
    if (m_settingRange)
        return;
    ReadNewNames();
    RefreshList();
}

void frmMain::txtNewNames_KeyDown(int keyCode)
{
    int target = 0;
    if (keyCode == NameBox::kPageUp)
        target = std::max(vscOffset->value() - vscOffset->pageStep(), vscOffset->minimum());
    else if (keyCode == NameBox::kPageDown)
        target = std::min(vscOffset->value() + vscOffset->pageStep(), vscOffset->maximum());
    else
        return;
    // A new value stores the page and draws the next one through vscOffset_Change; doing it
    // again here would only read back the page just drawn.
    if (target != vscOffset->value()) {
        vscOffset->setValue(target);
        return;
    }
    ReadNewNames();
    RefreshList();
}

// --- Extension hiding -----------------------------------------------------------------

void frmMain::GetFileExt()
{
    splitExtensions(NewNames, FileExts, NameCount);
}

void frmMain::SetFileExt()
{
    joinExtensions(NewNames, FileExts, NameCount);
}

void frmMain::chkHideExt_Click()
{
    // What was typed on the page since it was last stored is kept: a display option must not
    // throw away the user's edits.
    ReadNewNames();
    if (chkHideExt->isChecked())
        GetFileExt();
    else
        SetFileExt();
    RefreshList();
}

// --- Operation panels -----------------------------------------------------------------

void frmMain::tabMain_Click(int index)
{
    if (CurrentFrame == 0)
        CurrentFrame = 1;
    const int k = index;
    if (k < 1 || k > 4 || k == CurrentFrame)
        return;
    fraTab[size_t(k)]->setVisible(true);
    fraTab[size_t(CurrentFrame)]->setVisible(false);
    CurrentFrame = qint16(k);
}

void frmMain::cmdReplace_Click()
{
    // A pattern is checked before anything is stored: a faulty one changes no name.
    std::optional<PatternReplace> pattern;
    if (chkRegex->isChecked() && !txtFind->text().isEmpty()) {
        pattern.emplace(txtFind->text(), txtReplace->text(), chkIgnoreCase->isChecked());
        if (!pattern->isValid()) {
            const bool inReplacement = pattern->errorInReplacement();
            const QString where = inReplacement ? QStringLiteral("\"Replace with this\"")
                                                : QStringLiteral("The pattern in \"Find this\"");
            showMessage(this,
                        where + QStringLiteral(" is not valid: ") + pattern->error() + QStringLiteral(", at character ")
                            + QString::number(pattern->errorPosition()) + QStringLiteral(".\r\nNo name was changed."),
                        kWhoops, MessageButtons::Ok);
            QLineEdit *box = inReplacement ? txtReplace : txtFind;
            box->setFocus();
            box->setCursorPosition(int(pattern->errorPosition() - 1));
            return;
        }
    }
    ReadNewNames();
    RefreshList();
    if (chkRegex->isChecked()) {
        std::vector<int> limitRows;
        if (pattern)
            limitRows = replacePatternInRows(NewNames, NameCount, *pattern).limitRows;
        RewriteNewNames();
        if (!limitRows.empty())
            reportPatternLimit(limitRows);
        return;
    }
    if (chkIgnoreCase->isChecked()) {
        replaceAllIgnoringCaseInRows(NewNames, NameCount, txtFind->text(), txtReplace->text());
    } else {
        replaceInRows(NewNames, NameCount, txtFind->text(), txtReplace->text(), [this] {
            showMessage(this,
                        QStringLiteral("Caught in an infinite loop!\r\n"
                                       "Only the first occourence will be replaced for each name."),
                        kWhoops, MessageButtons::Ok);
        });
    }
    RewriteNewNames();
}

// Tells which names a pattern gave up on, and how many: they keep their names.
void frmMain::reportPatternLimit(const std::vector<int> &rows)
{
    constexpr size_t kNamesShown = 10;
    QString text = QString::number(rows.size())
        + (rows.size() == 1 ? QStringLiteral(" name was") : QStringLiteral(" names were"))
        + QStringLiteral(" left as they were: the pattern backtracks too much to finish on them.\r\n");
    for (size_t k = 0; k < std::min(rows.size(), kNamesShown); ++k)
        text += QStringLiteral("\r\n") + displayName(NewNames[size_t(rows[k])]);
    if (rows.size() > kNamesShown)
        text += QStringLiteral("\r\n... and ") + QString::number(rows.size() - kNamesShown) + QStringLiteral(" more");
    showMessage(this, text, kWhoops, MessageButtons::Ok);
}

void frmMain::cmdCase_Click()
{
    ReadNewNames();
    RefreshList();
    const CaseRule rules[] = {CaseRule::Lower, CaseRule::Upper, CaseRule::Title, CaseRule::Sentence};
    CaseRule rule = CaseRule::Lower;
    for (size_t k = 0; k < optCase.size(); ++k) {
        if (optCase[k]->isChecked())
            rule = rules[k];
    }
    changeCaseOfRows(NewNames, NameCount, rule);
    RewriteNewNames();
}

void frmMain::cmdAddText_Click()
{
    ReadNewNames();
    RefreshList();
    if (optAddText[2]->isChecked()) {
        if (txtAddText->text().isEmpty()) {
            showMessage(this,
                        QStringLiteral("No name was changed: \"Instead\" gives every name the text of "
                                       "\"Add this\", and that box is empty."),
                        kWhoops, MessageButtons::Ok);
            txtAddText->setFocus();
        } else {
            setTextOfRows(NewNames, NameCount, txtAddText->text());
        }
    } else {
        addTextToRows(NewNames, NameCount, txtAddText->text(), optAddText[0]->isChecked());
    }
    RewriteNewNames();
}

void frmMain::cmdAddNumbers_Click()
{
    if (!numberBoxesAccepted())
        return;
    ReadNewNames();
    RefreshList();
    addNumbersToRows(NewNames, NameCount, NameCount, chkAddNumbers->isChecked(),
                     optAddNumbers[0]->isChecked(), numberRun(txtStartAt->text(), txtStep->text()));
    RewriteNewNames();
}

// Whether Start at and Step hold whole numbers the numbers can be made from; the first that
// does not is named in a message and given the focus, and no name changes.
bool frmMain::numberBoxesAccepted()
{
    for (const auto &[box, name] : {std::pair{txtStartAt, QStringLiteral("Start at")},
                                    std::pair{txtStep, QStringLiteral("Step")}}) {
        if (numberBoxValue(box->text()))
            continue;
        showMessage(this,
                    QStringLiteral("\"") + name + QStringLiteral("\" takes a whole number from 0 to ")
                        + QString::number(kNumberBoxLimit) + QStringLiteral(", without a sign, spaces or a fraction.\r\n"
                                                                           "No name was changed."),
                    kWhoops, MessageButtons::Ok);
        box->setFocus();
        box->selectAll();
        return false;
    }
    return true;
}

// --- The rename pass ------------------------------------------------------------------

void frmMain::cmdRename_Click()
{
    ReadNewNames();
    const bool hidden = chkHideExt->isChecked();
    if (!confirmAndRename(hidden)) {
        // Back in line with the option: the table holds bare names while it is set.
        if (hidden)
            RefreshList();
        return;
    }
    // A folder that cannot be read again is reported by the load that follows.
    (void)File1->Refresh();
    ChangeDir();
    RefreshList();
    updateUndo();
}

// Asks once, then runs the pass over the table's whole names; false when it did not run. The
// table holds bare names again on return while the extensions are hidden, so that should the
// reload after the pass fail, it still holds what the option says.
bool frmMain::confirmAndRename(bool hidden)
{
    const WholeNamesForPass whole(NewNames, FileExts, NameCount, hidden);
    RefreshList();
    Directory = Dir1->path();
    if (!Directory.endsWith(QLatin1Char('/')))
        Directory += QLatin1Char('/');
    Abort = false;
    const auto [toRename, toFail] = markedRows();
    if (showMessage(this, renameConfirmText(toRename, toFail), QStringLiteral("Rename Files"),
                    MessageButtons::OkCancel) != MessageAnswer::Ok)
        return false;

    const OverrideCursor busy(Qt::WaitCursor);
    // The plan goes to the journal before the first rename, so that the pass can be
    // undone, and recovered should it be cut short.
    std::vector<PlannedRename> planned;
    for (int i = 0; i < NameCount; ++i) {
        const RenameRow row = passRow(i);
        if (row.current != row.newName)
            planned.push_back({QByteArray(row.currentBytes.constData(), row.currentBytes.size()),
                               encodeFileName(row.newName)});
    }
    JournalWriter journal;
    if (!planned.empty()) {
        if (const SysError error = journal.begin(m_history.journalDir(), Directory, File1->model().folderIdentity(), planned)) {
            const OverrideCursor arrow(Qt::ArrowCursor);
            showMessage(this, QStringLiteral("No file was renamed.\r\n\r\n") + error.description,
                        QStringLiteral("Rename Files"), MessageButtons::Ok);
            return false;
        }
    }
    m_passJournal = &journal;
    m_passRow = 0;
    m_renameFolder.emplace(Directory, File1->model().folderIdentity());
    m_renameFolder->holdNameChecks(); // one reading of the folder after the pass
    if (journal.isOpen())
        m_renameFolder->setPlaceholderObserver(placeholderJournal(journal));
    const auto closeFolder = qScopeGuard([this] {
        m_renameFolder.reset();
        m_passJournal = nullptr;
    });
    Abort = renamePass(NameCount, [this](int i) { return passRow(i); }, renameInFolder(),
                       {[this](int i, const SysError &error) { return goOnAfterFailure(i, error); }, {}});
    journal.finish();
    std::vector<std::pair<QByteArray, QByteArray>> notKept;
    for (const RenameFolder::NameNotKept &name : m_renameFolder->checkNamesOnDisk())
        notKept.emplace_back(name.asked, name.error.nowNamed);
    if (!notKept.empty()) {
        const OverrideCursor arrow(Qt::ArrowCursor);
        showMessage(this, namesNotKeptText(notKept), QStringLiteral("Whoops"), MessageButtons::Ok);
    }
    return true;
}

void frmMain::cmdUndo_Click()
{
    if (m_history.undo(this, Dir1->path(), File1->model().folderIdentity())) {
        (void)File1->Refresh();
        ChangeDir();
        RefreshList();
    }
    updateUndo();
}

void frmMain::updateUndo()
{
    cmdUndo->setEnabled(m_history.canUndo(this, Dir1->path()));
}

// What the marks say of the whole list as the pass will take it: how many rows will be
// renamed, and how many will fail.
std::pair<int, int> frmMain::markedRows() const
{
    const std::unique_ptr<PassForecast> root = File1->model().newForecast();
    PassForecast &forecast = *root;
    forecast.reserve(NameCount);
    int toRename = 0;
    int toFail = 0;
    for (int i = 0; i < NameCount; ++i) {
        const RowForecast row = forecast.next(passRow(i)).forecast;
        toRename += row == RowForecast::Rename;
        toFail += row == RowForecast::Fail;
    }
    return {toRename, toFail};
}

RenameRow frmMain::passRow(int i) const
{
    // The listed name's bytes are lent, not copied: a row is renamed before anything can
    // read the folder again (a failure's prompt comes after its row is done).
    const QByteArrayView bytes = File1->model().bytesView(i);
    return {File1->List(i), QByteArray::fromRawData(bytes.data(), bytes.size()), NewNames[size_t(i)]};
}

RenameInFolder frmMain::renameInFolder()
{
    return [this](const QByteArray &from, const QByteArray &to) {
        if (!m_renameFolder)
            return SysError{ErrorNumber::PathNotFound, errorDescription(ErrorNumber::PathNotFound)};
        if (!m_passJournal)
            return m_renameFolder->rename(from, to);
        // The private name a file may take on its way comes from the journal, so that
        // recovery knows where to look for it.
        const SysError error = m_renameFolder->rename(from, to, m_passJournal->privateNameOf(m_passRow));
        if (error)
            m_passJournal->failed(m_passRow, error.number);
        else
            m_passJournal->renamed(m_passRow);
        ++m_passRow;
        return error;
    };
}

bool frmMain::goOnAfterFailure(int i, const SysError &error)
{
    const OverrideCursor arrow(Qt::ArrowCursor);
    return showMessage(this,
                       renameFailureText(displayName(File1->List(i)), displayName(NewNames[size_t(i)]), error),
                       QStringLiteral("Whoops"), MessageButtons::OkCancel)
        != MessageAnswer::Cancel;
}

// --- About/Help and closing -----------------------------------------------------------

void frmMain::cmdHelp_Click()
{
    if (!m_about) {
        m_about = new frmAbout;
        m_about->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_about)
        m_about->close();
    event->accept();
}

} // namespace tolvane
