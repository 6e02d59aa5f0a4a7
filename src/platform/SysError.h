#pragma once

#include <QByteArray>
#include <QString>

namespace tolvane {

// Error numbers the program tells apart; they keep the numbers users of older renamers know.
namespace ErrorNumber {
inline constexpr int SubscriptOutOfRange = 9; // more than 10,000 matching files
inline constexpr int DeviceUnavailable = 68;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
} // namespace ErrorNumber

// An error as a value: number 0 means success. A plain value without system calls, so the
// logic that carries it (the rename pass) needs nothing of the system to hold one.
struct SysError {
    int number = 0;
    QString description;
    // A rename that failed on its way: the name the file was left under, when that is not the
    // name it had (another program took its old name meanwhile). Empty otherwise.
    QByteArray nowNamed{};

    explicit operator bool() const { return number != 0; }
};

// The description worded for a person for each number above; empty for others.
QString errorDescription(int number);

// Maps an errno of a folder or file operation. atDriveRoot tells whether the path is the
// root of a place (a missing root means the device is gone: 68, not 76).
SysError errorFromErrno(int err, bool atDriveRoot = false);

} // namespace tolvane
