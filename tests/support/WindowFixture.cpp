/*
 * Sets up each window test on two temporary folders exposed as places A and B through a fixed
 * volume provider, with A as the current folder. It also starts with an empty answer queue and
 * message log, and a watchdog that fails and closes any modal box left unanswered. TearDown undoes
 * these steps, destroying the window first. The helpers read and drive the window's name boxes,
 * whose text joins lines with CRLF.
 */
#include "WindowFixture.h"

#include "main_window/FolderChooser.h"
#include "main_window/NameBox.h"
#include "main_window/PageGutter.h"
#include "platform/Volumes.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using namespace tolvane;

QString marksOf(const frmMain &window)
{
    QString out;
    for (const QString &state : window.Label5->property("Marks").toStringList())
        out += state == PageGutter::kRename ? u'r' : state == PageGutter::kFail ? u'f' : u'.';
    return out;
}

void WindowFixture::SetUp()
{
    setVolumeProvider(std::make_shared<FixedVolumeProvider>(
        QList<Volume>{{a.path(), QStringLiteral("A")}, {b.path(), QStringLiteral("B")}}));
    previousDirectory = QDir::currentPath();
    QDir::setCurrent(a.path());
    clearMessageAnswers();
    takeShownMessages();
    // A box that no test answered would wait for ever: close it and fail instead.
    watchdog = new QTimer;
    QObject::connect(watchdog, &QTimer::timeout, watchdog, [] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "an unanswered box was shown: " << modal->windowTitle().toStdString();
            modal->close();
        }
    });
    watchdog->start(2000);
}

void WindowFixture::TearDown()
{
    // The window is destroyed before the watchdog, current folder and provider it ran with are
    // reset.
    window.reset();
    delete watchdog;
    QDir::setCurrent(previousDirectory);
    setVolumeProvider(nullptr);
    clearMessageAnswers();
}

void WindowFixture::start()
{
    window = std::make_unique<frmMain>();
}

void WindowFixture::open(const QString &path)
{
    window->Dir1->setPath(path);
}

QStringList WindowFixture::oldLines() const
{
    // Splitting on CRLF turns empty text into one empty line, and a trailing CRLF into an extra
    // empty line.
    return window->txtOldNames->text().split(QStringLiteral("\r\n"));
}

QStringList WindowFixture::newLines() const
{
    return window->txtNewNames->text().split(QStringLiteral("\r\n"));
}

void WindowFixture::setNewLines(const QStringList &lines)
{
    window->txtNewNames->setText(lines.join(QStringLiteral("\r\n")));
}

void WindowFixture::pressKey(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window->txtNewNames, Qt::Key(key), modifiers);
}

void WindowFixture::answer(std::initializer_list<MessageAnswer> answers)
{
    for (MessageAnswer a : answers)
        queueMessageAnswer(a);
}

QStringList WindowFixture::messages()
{
    QStringList result;
    for (const ShownMessage &message : takeShownMessages())
        result.append(message.title + QLatin1Char('|') + message.text);
    return result;
}

QString WindowFixture::driveA() const
{
    return driveString({a.path(), QStringLiteral("A")});
}

QString WindowFixture::driveB() const
{
    return driveString({b.path(), QStringLiteral("B")});
}
