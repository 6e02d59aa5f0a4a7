/*
 * Keeps the provider of places for the whole process and the "root [name]" strings the places are
 * shown as. volumeProvider() puts in the system's provider on first use under a mutex, and
 * setVolumeProvider replaces it. driveRoot turns a string back into a root by asking that
 * provider. pathIsWithin and volumeForPath match paths to roots, and startPlace uses them, then
 * checkFolder, to choose where start-up opens.
 */
#include "platform/Volumes.h"

#include "platform/FolderListing.h"
#include "platform/SystemVolumeProvider.h"

#include <QDir>

#include <mutex>

namespace tolvane {

namespace {

// The window reads the provider from the GUI thread while tests may swap it, so guard it.
std::mutex providerMutex;
std::shared_ptr<const VolumeProvider> currentProvider;

} // namespace

const VolumeProvider &volumeProvider()
{
    const std::lock_guard lock(providerMutex);
    // A null provider, at start or after setVolumeProvider(nullptr), is replaced by the system's
    // here.
    if (!currentProvider)
        currentProvider = systemVolumeProvider();
    return *currentProvider;
}

void setVolumeProvider(std::shared_ptr<const VolumeProvider> provider)
{
    const std::lock_guard lock(providerMutex);
    currentProvider = std::move(provider);
}

std::shared_ptr<const VolumeProvider> systemVolumeProvider()
{
    return std::make_shared<const SystemVolumeProvider>();
}

QString driveString(const Volume &volume)
{
    return volume.root + u" [" + volume.name + u']';
}

bool isDriveString(const QString &text)
{
    if (!text.endsWith(u']'))
        return false;
    const qsizetype open = text.lastIndexOf(u" [");
    // "/media/usb [Stick]" passes: it ends in ']' and the text before the last " [" is
    // "/media/usb"; "Home" or "usb [Stick]" fail.
    return open >= 0 && text.left(open).startsWith(u'/');
}

QString driveRoot(const QString &drive)
{
    if (!isDriveString(drive))
        return drive;
    // A place's name may itself hold " [" ("Backup [old]"), so the string is looked up whole.
    for (const Volume &volume : volumeProvider().volumes()) {
        if (driveString(volume) == drive)
            return volume.root;
    }
    // A place no longer offered: its name is taken to be the last bracket.
    return drive.left(drive.lastIndexOf(u" ["));
}

QString fallbackDrive(const QString &lastDrive, const QList<Volume> &volumes)
{
    // The last place is returned even when volumes no longer hold it.
    if (!lastDrive.isEmpty())
        return lastDrive;
    for (const Volume &volume : volumes) {
        if (volume.root == u"/")
            return driveString(volume);
    }
    // A list without "/" still yields "/ [File System]", the name SystemVolumeProvider gives an
    // unlabelled root.
    return driveString({QStringLiteral("/"), QStringLiteral("File System")});
}

bool pathIsWithin(const QString &path, const QString &root)
{
    if (root == u"/")
        return path.startsWith(u'/');
    // A trailing "/" on either side names the same folder.
    const auto trimmed = [](const QString &text) {
        QStringView view(text);
        // size > 1 keeps "/" itself from becoming empty.
        if (view.size() > 1 && view.endsWith(u'/'))
            view.chop(1);
        return view;
    };
    const QStringView p = trimmed(path);
    const QStringView r = trimmed(root);
    // An empty root holds nothing.
    if (r.isEmpty() || !p.startsWith(r))
        return false;
    // The match must end at a component: "/home/ann" is within "/home", "/homework" is not, since
    // its next character is 'w'.
    return p.size() == r.size() || p.at(r.size()) == u'/';
}

int volumeForPath(const QList<Volume> &volumes, const QString &path)
{
    int best = -1;
    for (int i = 0; i < volumes.size(); ++i) {
        if (pathIsWithin(path, volumes.at(i).root)
            && (best < 0 || volumes.at(i).root.size() > volumes.at(best).root.size()))
            best = i;
    }
    return best;
}

StartPlace startPlace(const QString &startFolder, const QList<Volume> &volumes)
{
    StartPlace start;
    // A relative path is taken from the working folder and cleaned: "../a/./b" from "/home/ann/x"
    // becomes "/home/ann/a/b".
    start.folder = QDir::cleanPath(QDir::current().absoluteFilePath(startFolder));
    const int place = volumeForPath(volumes, start.folder);
    // With no place holding the folder, checkFolder is not called; the error is Path not found.
    start.error = place < 0 ? SysError{ErrorNumber::PathNotFound, errorDescription(ErrorNumber::PathNotFound)}
                            : checkFolder(start.folder);
    // place stays -1 on any error.
    if (!start.error)
        start.place = place;
    return start;
}

} // namespace tolvane
