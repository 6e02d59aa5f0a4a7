#pragma once

#include "platform/SysError.h"

#include <QString>

#include <exception>

namespace tolvane {

// A failure of a step of the window's procedures. The folder load catches these and
// reports them by number; the browsing controls raise them from their setters.
class RunTimeError : public std::exception
{
public:
    RunTimeError(int number, QString description)
        : m_number(number), m_description(std::move(description)) {}
    explicit RunTimeError(const SysError &error) : RunTimeError(error.number, error.description) {}

    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return "run-time error"; }

private:
    int m_number;
    QString m_description;
};

} // namespace tolvane
