#pragma once

#include <QGuiApplication>

namespace tolvane {

// Shows a cursor over every window of the program for as long as it lives: the busy cursor
// during a pass, the arrow over a prompt within it.
class OverrideCursor
{
public:
    explicit OverrideCursor(Qt::CursorShape shape) { QGuiApplication::setOverrideCursor(shape); }
    ~OverrideCursor() { QGuiApplication::restoreOverrideCursor(); }
    OverrideCursor(const OverrideCursor &) = delete;
    OverrideCursor &operator=(const OverrideCursor &) = delete;
};

} // namespace tolvane
