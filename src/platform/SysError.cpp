/*
 * Turns error numbers into values for people. errorDescription words the numbers the program tells
 * apart; errorFromErrno maps an errno onto one of them, and any errno it does not sort falls to
 * the path/file access error with the system's English wording appended.
 */
#include "platform/SysError.h"

#include <cerrno>
#include <cstring>

namespace tolvane {

QString errorDescription(int number)
{
    switch (number) {
    case ErrorNumber::SubscriptOutOfRange:
        return QStringLiteral("This folder has more than 10,000 matching files. "
                              "Type a file type such as *.mp3 to narrow the list.");
    case ErrorNumber::DeviceUnavailable:
        return QStringLiteral("Device unavailable");
    case ErrorNumber::PermissionDenied:
        return QStringLiteral("Permission denied");
    case ErrorNumber::PathFileAccess:
        return QStringLiteral("Path/File access error");
    case ErrorNumber::PathNotFound:
        return QStringLiteral("Path not found");
    // Numbers not listed get an empty description.
    default:
        return {};
    }
}

namespace {

SysError described(int number)
{
    return SysError{number, errorDescription(number)};
}

// The English wording of err; strerrordesc_np is thread-safe and does not follow the locale,
// so the added words match the rest of the message.
QString errnoText(int err)
{
    if (const char *text = strerrordesc_np(err))
        return QString::fromUtf8(text);
    // strerrordesc_np gives null for a number it does not know, which yields "error 1234" for
    // errno 1234.
    return QStringLiteral("error %1").arg(err);
}

} // namespace

SysError errorFromErrno(int err, bool atDriveRoot)
{
    switch (err) {
    // errno 0 becomes the default SysError, number 0, which means success.
    case 0:
        return {};
    case ENOENT:
    case ENOTDIR:
        // ENOENT on "/media/usb" given as a place's root gives 68 "Device unavailable"; on a
        // folder below it, 76 "Path not found".
        return described(atDriveRoot ? ErrorNumber::DeviceUnavailable : ErrorNumber::PathNotFound);
    case ENOMEDIUM:
    case ENODEV:
    case ENXIO:
    case EIO:
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
        return described(ErrorNumber::DeviceUnavailable);
    case EACCES:
    case EPERM:
        return described(ErrorNumber::PermissionDenied);
    default:
        // For example EEXIST gives number 75 with "Path/File access error: File exists".
        return SysError{ErrorNumber::PathFileAccess,
                        errorDescription(ErrorNumber::PathFileAccess) + u": " + errnoText(err)};
    }
}

} // namespace tolvane
