#pragma once

#include "platform/Volumes.h"

#include <QString>

namespace tolvane {

// The volumes of this system: the home folder, "/", then every mount that holds user files.
// The mount table is read again on each call (it is small), so a device plugged in while the
// program runs shows up the next time the list is filled.
class SystemVolumeProvider : public VolumeProvider
{
public:
    // The system's own files by default; tests point them at files of their own.
    // An empty homePath means QDir::homePath().
    explicit SystemVolumeProvider(QString mountInfoPath = QStringLiteral("/proc/self/mountinfo"),
                                  QString labelFolder = QStringLiteral("/dev/disk/by-label"),
                                  QString homePath = {});

    QList<Volume> volumes() const override;

private:
    QString m_mountInfoPath;
    QString m_labelFolder;
    QString m_homePath;
};

} // namespace tolvane
