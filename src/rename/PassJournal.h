#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace tolvane {

// What tells a file from any other on its disk. Disks that keep inode numbers are judged by
// device and inode; on others (FAT, exFAT, FUSE mounts that number files themselves) the
// numbers change with each mount, and what the disk keeps is compared instead: size,
// modification time and, where the disk has one, birth time.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 bornNs = -1; // -1: unknown

    bool operator==(const FileIdentity &) const = default;
};

enum class IdentityBasis { Inode, Attributes };

// Whether found is the file that recorded describes, by the basis of the disk. A file born
// after the pass started (passStartedNs) is not one the pass renamed.
bool sameFile(const FileIdentity &recorded, const FileIdentity &found, IdentityBasis basis,
              qint64 passStartedNs = -1);

// Where the file of a row is, as far as the journal knows.
enum class RowState {
    Planned,  // the pass had not said yet: renamed or not, the disk tells
    AtNew,    // renamed by the pass (or put under its new name by recovery)
    AtOld,    // its rename failed, or undo or recovery put it back
};

struct JournalRow {
    QByteArray oldName; // exact bytes
    QByteArray newName;
    FileIdentity identity;
    RowState state = RowState::Planned;
};

// One pass as its journal file holds it: the plan, written and synced before the first
// rename, and the outcomes appended after it.
struct PassJournal {
    qint64 pid = 0;
    qint64 startedNs = 0; // on the clock that stamps files
    QByteArray folderPath; // as the pass opened it
    quint64 folderDevice = 0;
    quint64 folderInode = 0;
    IdentityBasis basis = IdentityBasis::Inode;
    QByteArray volume;         // "uuid:…", "label:…" or "source:…"; empty where unknown
    QByteArray folderInVolume; // the folder's path from the root of its volume
    std::vector<JournalRow> rows;
    // Names the pass reserved with an empty file of its own and had not yet given up or
    // renamed a file over when the journal ends.
    struct Held {
        QByteArray name;
        quint64 device = 0;
        quint64 inode = 0;
    };
    std::vector<Held> held;

    bool finished = false;   // the pass ran to its end
    bool undoBegun = false;  // an undo started on it
    bool undone = false;     // and ran to its end
    bool recovered = false;  // a cut-short pass or undo was dealt with by recovery
};

// The journal file's format, version 1: lines of text, fields separated by one space, every
// name and path written byte for byte with bytes outside "!" to "~" and "%" itself as %XX.
//   tolvane-journal 1
//   pass PID STARTED-NS
//   folder PATH DEVICE INODE
//   volume inode|attributes VOLUME|- PATH-IN-VOLUME|-
//   row DEVICE INODE SIZE MTIME-NS BTIME-NS|- OLD-NAME NEW-NAME      (one per row, in pass order)
//   plan ROWS CHECKSUM     (FNV-1a 64 of every byte before this line, in hex)
// then one line per outcome, appended as the pass goes:
//   ok ROW | fail ROW ERRNO | end | undo | back ROW | skip ROW | undone | new ROW | recovered
//   hold DEVICE INODE NAME | free DEVICE INODE      (an empty file reserving a name)
QByteArray planText(const PassJournal &pass);

// The line of one outcome.
QByteArray outcomeLine(const char *record, int row = -1, int err = 0);

struct ParsedJournal {
    PassJournal pass;
    QString fault; // empty when the file is sound: what is wrong with it otherwise
};

// Reads a whole journal file. A last line without its line break is what a crash cut short
// while outcomes were written, and is left out without a fault; anything else that does not
// read is a fault.
ParsedJournal parseJournal(const QByteArray &contents);
// Reads the first lines alone, up to the volume line: enough to tell which folder a pass
// renamed in without reading its rows.
ParsedJournal parseJournalHead(const QByteArray &head);

// What the end of a journal file says about its pass, from its last whole line alone.
enum class PassEnd { Finished, Undone, CutShort };
PassEnd passEndFromTail(const QByteArray &tail);

// The private name a file of a row takes on its way (a fallback route of the rename), from
// the journal file's id and the row: recovery looks for the file there.
QByteArray privateName(const QByteArray &passId, int row, bool undoing);
// The row of a private name of this pass, or -1.
int rowOfPrivateName(const QByteArray &name, const QByteArray &passId, bool *undoing = nullptr);

QByteArray escapeName(const QByteArray &bytes);

} // namespace tolvane
