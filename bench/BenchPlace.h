#pragma once

// What every window benchmark sets up before it times anything: offscreen drawing unless the
// environment picks a platform, the rounds from the command line, a temporary folder that the
// window is given as its only place ("Bench") and that is the working folder, the window
// shown, and empty files made as quickly as the system makes them.

#include "platform/Volumes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

// Call before the QApplication is made.
inline void drawOffscreenUnlessTold()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The rounds the first argument asks for, at least one.
inline int benchRounds(int argc, char **argv, int fallback)
{
    return argc > 1 ? std::max(1, std::atoi(argv[1])) : fallback;
}

class BenchPlace
{
public:
    // A temporary folder from the template, or in the system's temporary folder.
    explicit BenchPlace(const QString &pathTemplate = {}) : m_dir(pathTemplate.isEmpty() ? QTemporaryDir() : QTemporaryDir(pathTemplate))
    {
        tolvane::setVolumeProvider(std::make_shared<tolvane::FixedVolumeProvider>(
            QList<tolvane::Volume>{{m_dir.path(), QStringLiteral("Bench")}}));
        QDir::setCurrent(m_dir.path());
    }

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Shows widget and waits until it can be drawn.
inline void showAndWait(QWidget &widget, const char *what)
{
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        std::printf("the %s was not shown\n", what);
}

// Makes an empty file (flags such as O_EXCL may be added).
inline void createEmptyFile(const QByteArray &path, int flags = 0)
{
    ::close(::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644));
}
