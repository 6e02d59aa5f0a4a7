#pragma once

#include "platform/SysError.h"

#include <QList>
#include <QString>

#include <memory>

namespace tolvane {

// A place where a tree of folders begins: the home folder, "/", a mounted volume.
struct Volume {
    QString root; // absolute path, no trailing "/" except for "/" itself
    QString name; // shown in brackets after the root; never empty

    bool operator==(const Volume &) const = default;
};

class VolumeProvider
{
public:
    virtual ~VolumeProvider() = default;
    // The places to offer, home first, then "/", then the others by root.
    virtual QList<Volume> volumes() const = 0;
};

// The provider the program uses; tests replace it with one of temporary folders.
const VolumeProvider &volumeProvider();
void setVolumeProvider(std::shared_ptr<const VolumeProvider> provider); // nullptr: the system's

// The provider that reads the mounted volumes of this system (/proc/self/mountinfo).
std::shared_ptr<const VolumeProvider> systemVolumeProvider();

// A fixed list, for tests and for systems without a mount table.
class FixedVolumeProvider : public VolumeProvider
{
public:
    explicit FixedVolumeProvider(QList<Volume> volumes) : m_volumes(std::move(volumes)) {}
    QList<Volume> volumes() const override { return m_volumes; }

private:
    QList<Volume> m_volumes;
};

// "root [name]".
QString driveString(const Volume &volume);
// Whether text has the form of a drive string ("/abs/path [name]").
bool isDriveString(const QString &text);
// The root path of a drive string: that of the place of volumeProvider() whose drive string
// it is, or for a place no longer offered the text before the last " ["; the text itself
// when it is no drive string.
QString driveRoot(const QString &drive);
// The place a failed load falls back to: the last place that loaded, or before any did, the
// whole file system ("/") under the name the volumes give it.
QString fallbackDrive(const QString &lastDrive, const QList<Volume> &volumes);
// Whether path lies at or below root.
bool pathIsWithin(const QString &path, const QString &root);
// Of the given volumes, the one whose root is the longest prefix of path; -1 when none.
int volumeForPath(const QList<Volume> &volumes, const QString &path);

// Where start-up opens a start folder given on the command line (absolute, or relative to
// the working folder): the folder as a clean absolute path, in the place of volumes that
// holds it (volumeForPath). When no place holds it or it cannot be opened, error says so (as
// a load would report it) and place is -1.
struct StartPlace {
    QString folder;
    int place = -1;
    SysError error;
};
StartPlace startPlace(const QString &startFolder, const QList<Volume> &volumes);

} // namespace tolvane
