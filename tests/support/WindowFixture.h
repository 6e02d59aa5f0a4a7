#pragma once

#include "QtPrinters.h"
#include "TestDir.h"

#include "main_window/frmMain.h"
#include "widgets/MessageBox.h"

#include <QString>
#include <QTimer>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// The marks of a window's page as one letter a line: "." unchanged, "r" rename, "f" fail.
QString marksOf(const tolvane::frmMain &window);

// A main window on real temporary folders: two places, "A" (where the program starts)
// and "B", given to the window through the volume provider.
class WindowFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the main window (which loads the root of place A).
    void start();
    // Opens a folder as the user does in the folder chooser.
    void open(const QString &path);
    // Lines of a name box's page.
    QStringList oldLines() const;
    QStringList newLines() const;
    void setNewLines(const QStringList &lines);
    void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Queues answers for the next message boxes.
    void answer(std::initializer_list<tolvane::MessageAnswer> answers);
    // Messages shown since the last call, as "title|text".
    QStringList messages();
    QString driveA() const;
    QString driveB() const;

    TestDir a, b;
    std::unique_ptr<tolvane::frmMain> window;
    QString previousDirectory;
    QTimer *watchdog = nullptr;
};
