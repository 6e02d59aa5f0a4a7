#include "about/frmAbout.h"

#include "widgets/AppIcon.h"
#include "widgets/Twips.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace tolvane {

namespace {

// Used both as the length of the separator lines and as the width that helpFont has to fit.
constexpr int helpWidth = 68; // the longest help line, which should show unwrapped

// A row of dashes exactly one help line wide.
const QString separator = QString(helpWidth, u'-');

// The largest bold fixed-pitch font that shows a whole help line in the box without wrapping;
// the box's width is fixed, so only the font can give.
QFont helpFont(const QPlainTextEdit &box)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setBold(true);
    // The width left for text: the box, minus its frame on both sides, the vertical scroll bar
    // (which is always shown), and the document margin on both sides.
    const int room = box.width() - 2 * box.frameWidth()
                     - box.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &box)
                     - 2 * int(box.document()->documentMargin())
                     - 1; // the text cursor's own width
    // In a fixed-pitch font every character advances alike, so 68 copies of 'M' are as wide as any
    // 68-character help line.
    const QString longest(helpWidth, u'M');
    int pixels = fontPixels(12); // no larger than the window's font
    // Tries sizes downwards from fontPixels(12) and stops at the first that fits; if 11 fits, the
    // loop breaks with pixels at 11.
    for (; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(longest) <= room)
            break;
    }
    // Needed when nothing fits: the loop last set 7 and then ends with pixels at 6. It is also
    // needed when fontPixels(12) is 6 or less, because then the loop never runs.
    font.setPixelSize(pixels);
    return font;
}

} // namespace

frmAbout::frmAbout(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(u"About/Help"_s);
    setWindowIcon(appIcon());
    setFixedSize(px(6525), px(3945));

    // The fonts grow with the twip, as the window does.
    QFont windowFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    windowFont.setPixelSize(fontPixels(12)); // 9 points at 96 dpi
    setFont(windowFont);

    Label1 = new QLabel(u"Tolvane"_s, this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setGeometry(pxRect(0, 0, 6495, 375));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The sans-serif style hint gives a fallback when the named family is missing.
    QFont titleFont(u"Liberation Sans"_s);
    titleFont.setStyleHint(QFont::SansSerif);
    titleFont.setPixelSize(fontPixels(19)); // 14.25 points at 96 dpi
    Label1->setFont(titleFont);

    txtAbout = new QPlainTextEdit(this);
    txtAbout->setObjectName(u"txtAbout"_s);
    // This must come before helpFont is called, which reads the box's width; set later, the font
    // would be fitted to the default width.
    txtAbout->setGeometry(pxRect(15, 360, 6495, 3255));
    txtAbout->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Kept always on, to match the scroll bar width that helpFont subtracts.
    txtAbout->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAbout->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lines longer than helpWidth still wrap.
    txtAbout->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab reaches the Close button instead of typing into the help.
    txtAbout->setTabChangesFocus(true);
    txtAbout->setFont(helpFont(*txtAbout));
    txtAbout->setAccessibleName(u"Help text"_s);
    // The one line present before Form_Load runs; each AddLine puts a break before its line, so
    // the help starts on the second line.
    txtAbout->setPlainText(u"Tolvane - Copyright (c) 2002-2026 the Tolvane developers"_s);

    cmdClose = new QPushButton(u"&Close"_s, this);
    cmdClose->setObjectName(u"cmdClose"_s);
    cmdClose->setGeometry(pxRect(4920, 3660, 1575, 255));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    Label4 = new QLabel(u"\u00a9 2002-2026 Tolvane developers"_s, this);
    Label4->setObjectName(u"Label4"_s);
    Label4->setGeometry(pxRect(0, 3660, 3255, 375));
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    setTabOrder(txtAbout, cmdClose);
    txtAbout->setFocus();

    // This runs last, because AddLine writes into txtAbout, which must exist by then.
    Form_Load();
}

void frmAbout::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape closes; Escape with a modifier goes on to QWidget like any other key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString frmAbout::text() const
{
    // The box separates lines with '\n'; each one becomes "\r\n", so "a\nb" comes back as
    // "a\r\nb".
    return txtAbout->toPlainText().replace(u'\n', u"\r\n"_s);
}

void frmAbout::AddLine(const QString &line)
{
    // Reads the whole text, appends a break and the line, and sets everything again, so each call
    // costs as much as the text so far. An empty line gives a blank line.
    txtAbout->setPlainText(txtAbout->toPlainText() + u'\n' + line);
}

// Builds the help text, line by line below the design-time line.
void frmAbout::Form_Load()
{
    AddLine(QString());
    AddLine(u"Feedback wanted! Plese email me and tell me what you think!"_s);
    AddLine(QString());
    AddLine(u"E-mail: feedback@tolvane.example.org"_s);
    AddLine(u"Web:    https://tolvane.example.org"_s);
    AddLine(QString());
    // Each heading sits between two separator lines, each exactly one help line wide.
    AddLine(separator);
    AddLine(u"Legal stuff"_s);
    AddLine(separator);
    AddLine(u"Tolvane and its source code: (c) 2002-2026 the Tolvane developers."_s);
    AddLine(QString());
    AddLine(u"You may use, copy and share Tolvane freely under the terms of the"_s);
    AddLine(u"GNU General Public License, version 3 or (at your option) later."_s);
    AddLine(QString());
    AddLine(u"Tolvane comes with ABSOLUTELY NO WARRANTY, to the extent the law"_s);
    AddLine(u"allows. You use it at your own risk: the developers are not liable"_s);
    AddLine(u"for any files or data lost or damaged while using it."_s);
    AddLine(QString());
    AddLine(separator);
    AddLine(u"Source code"_s);
    AddLine(separator);
    AddLine(u"The complete source code of Tolvane is free for anyone to get at"_s);
    AddLine(u"https://tolvane.example.org/source and you may study, change and"_s);
    AddLine(u"share it under the same licence. Changes and bug reports are"_s);
    AddLine(u"welcome at feedback@tolvane.example.org"_s);
    AddLine(QString());
    AddLine(separator);
    AddLine(u"Program Description"_s);
    AddLine(separator);
    AddLine(u"Tolvane is a simple program for renaming a lot of files."_s);
    AddLine(u"(eg. Renaming all those 10 gigs of mp3's)"_s);
    AddLine(u"Renaming multiple files is normally is a very slow process."_s);
    AddLine(u"So I created Tolvane!"_s);
    AddLine(QString());
    AddLine(separator);
    AddLine(u"Usage Instructions"_s);
    AddLine(separator);
    AddLine(u"I'm not going to write full instructions for Tolvane because"_s);
    AddLine(u"it's pretty self explanarity. (And I'm too lazy to bother)"_s);
    AddLine(u"Here's a few features that arn't quite as self explanarity."_s);
    AddLine(QString());
    AddLine(u"- File type(s)"_s);
    AddLine(u"Filters what files are shown."_s);
    AddLine(u"* stands for anything."_s);
    AddLine(u"eg.  * - shows all the files in the current directory."_s);
    AddLine(u"     *.mp3 - shows only mp3 files."_s);
    AddLine(u"     *.bmp *.jpg *.gif - shows all the bmp, jpg and gif files."_s);
    AddLine(u"     *hello* - shows all the files that contain hello."_s);
    AddLine(QString());
    AddLine(u"- Hide File Ext."_s);
    AddLine(u"Hides the file Extentions (thats the .mp3 or .bmp)"_s);
    AddLine(u"The extentions are automatically put back before Renaming."_s);
    AddLine(QString());
    AddLine(u"- Add Text"_s);
    AddLine(u"Note: This Adds the text to all the files."_s);
    AddLine(u"Tip. When using 'After' turn on hide file extention first."_s);
    AddLine(QString());
    AddLine(u"- Search and Replace"_s);
    AddLine(u"This can also be used to replace something with nothing."_s);
    AddLine(QString());
    AddLine(u"- Add Numbers > Leading Zeros"_s);
    AddLine(u"Makes all the numbers the same width by placing zeros on the left."_s);
    AddLine(u"Tip. When using 'After' turn on hide file extention first."_s);
    AddLine(QString());
    AddLine(u"- New Names"_s);
    AddLine(u"When your changing the names you can press 'Page Up' and 'Page Down'"_s);
    AddLine(u"to scroll up and down."_s);
}

} // namespace tolvane
