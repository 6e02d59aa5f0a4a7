/*
 * Writes and reads the journal of a rename pass. It is a text file whose header and plan rows are
 * checked by an FNV-1a sum on a closing plan line, followed by outcome lines appended afterwards.
 * Names are escaped so that single spaces can split every line into fields. planText builds
 * everything through the plan line and outcomeLine each later record; parse reads both back,
 * refusing any fault in the plan but accepting one unfinished line after it, and replays outcomes
 * into each row's state and the held list. sameFile matches a found file against a recorded
 * identity, passEndFromTail reads the last line, and privateName and rowOfPrivateName make and
 * read the rows' temporary names.
 */
#include "rename/PassJournal.h"

#include <QList>

#include <charconv>

namespace tolvane {

namespace {

// The first line must be exactly these two fields; parse names any other version in its fault.
constexpr char kMagic[] = "tolvane-journal";
constexpr int kVersion = 1;

// Xors each byte in and then multiplies, with 64-bit wraparound; parse recomputes it over the
// bytes before the plan line to detect changed plan bytes.
quint64 fnv1a(QByteArrayView bytes)
{
    quint64 hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// Bytes written as themselves: printable ASCII except the space, which separates fields, and '%',
// which starts an escape. Every other byte, including 0x7F and all bytes from 0x80, is written as
// %XX.
bool plainByte(unsigned char c)
{
    return c > ' ' && c <= '~' && c != '%';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Undoes appendEscaped, so "%20" gives a space. A raw byte that should have been escaped, a '%'
// without two hex digits after it, or a bad digit refuses the field; lowercase hex is accepted
// though only uppercase is written.
bool unescape(QByteArrayView field, QByteArray &out)
{
    out.clear();
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c != '%') {
            if (!plainByte(static_cast<unsigned char>(c)))
                return false;
            out.append(c);
            continue;
        }
        // For "%4" at the end, i is 0 and size is 2, so i+2 >= size and the field is refused
        // before reading past it.
        if (i + 2 >= field.size())
            return false;
        const int high = hexValue(field[i + 1]);
        const int low = hexValue(field[i + 2]);
        if (high < 0 || low < 0)
            return false;
        out.append(char(high * 16 + low));
        i += 2;
    }
    return true;
}

// Qt's ok flag decides, so a field with trailing text, or out of range for the type, fails.
bool toNumber(QByteArrayView field, qint64 &value)
{
    bool ok = false;
    value = field.toLongLong(&ok);
    return ok;
}

bool toUnsigned(QByteArrayView field, quint64 &value)
{
    bool ok = false;
    value = field.toByteArray().toULongLong(&ok);
    return ok;
}

// Fields of a line, split at single spaces.
QList<QByteArrayView> fields(QByteArrayView line)
{
    QList<QByteArrayView> result;
    qsizetype start = 0;
    // Runs to i == size so the last field is closed. "a  b" gives three fields, the middle one
    // empty, and an empty line gives one empty field, so f is never empty.
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ' ') {
            result.append(line.sliced(start, i - start));
            start = i + 1;
        }
    }
    return result;
}

QByteArray optional(const QByteArray &bytes)
{
    // An empty value is written as "-" so the line keeps its field count; readOptional maps "-"
    // back to empty and refuses an empty field.
    return bytes.isEmpty() ? QByteArray("-") : escapeName(bytes);
}

bool readOptional(QByteArrayView field, QByteArray &out)
{
    if (field == "-") {
        out.clear();
        return true;
    }
    return unescape(field, out) && !out.isEmpty();
}

QString lineFault(int line, const char *what)
{
    return QStringLiteral("line %1: %2").arg(line).arg(QLatin1String(what));
}

} // namespace

// A file born after the pass started is never taken as a recorded one. The inode basis compares
// device and inode; the attributes basis compares size and modification time. Either one also
// needs the birth times to agree when both are known, a negative time meaning unknown.
bool sameFile(const FileIdentity &recorded, const FileIdentity &found, IdentityBasis basis, qint64 passStartedNs)
{
    if (passStartedNs >= 0 && found.bornNs > passStartedNs)
        return false;
    // A birth time, where the disk keeps one, tells a file from a new one that was given the
    // inode number of a file removed meanwhile.
    const bool sameBirth = recorded.bornNs < 0 || found.bornNs < 0 || recorded.bornNs == found.bornNs;
    if (basis == IdentityBasis::Inode)
        return recorded.device == found.device && recorded.inode == found.inode && sameBirth;
    return recorded.size == found.size && recorded.modifiedNs == found.modifiedNs && sameBirth;
}

namespace {

// Appends value in decimal, as QByteArray::number writes it, without a string of its own:
// a plan of 10,000 rows holds 50,000 numbers.
template <typename Integer>
void appendNumber(QByteArray &out, Integer value)
{
    // 24 chars hold any 64-bit value: at most 20 digits, or 19 digits and a minus sign.
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end - digits);
}

// Example: the name "a b%" is written "a%20b%25".
void appendEscaped(QByteArray &out, QByteArrayView bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (plainByte(u)) {
            out.append(c);
        } else {
            out.append('%');
            out.append(kHex[u >> 4]);
            out.append(kHex[u & 15]);
        }
    }
}

} // namespace

QByteArray escapeName(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    appendEscaped(out, bytes);
    return out;
}

// Header lines: magic and version; pid and start time; escaped folder path with device and inode;
// identity basis with volume and folder-in-volume ("-" when empty). One row per plan entry
// follows, with device, inode, size, modified time, birth time ("-" when unknown), old name and
// new name.
QByteArray planText(const PassJournal &pass)
{
    QByteArray text;
    text.reserve(256 + qsizetype(pass.rows.size()) * 112);
    text += kMagic;
    text += ' ' + QByteArray::number(kVersion) + '\n';
    text += "pass " + QByteArray::number(pass.pid) + ' ' + QByteArray::number(pass.startedNs) + '\n';
    text += "folder " + escapeName(pass.folderPath) + ' ' + QByteArray::number(pass.folderDevice) + ' '
        + QByteArray::number(pass.folderInode) + '\n';
    text += QByteArray("volume ") + (pass.basis == IdentityBasis::Inode ? "inode" : "attributes") + ' '
        + optional(pass.volume) + ' ' + optional(pass.folderInVolume) + '\n';
    for (const JournalRow &row : pass.rows) {
        const FileIdentity &id = row.identity;
        text += "row ";
        appendNumber(text, id.device);
        text += ' ';
        appendNumber(text, id.inode);
        text += ' ';
        appendNumber(text, id.size);
        text += ' ';
        appendNumber(text, id.modifiedNs);
        text += ' ';
        if (id.bornNs < 0)
            text += '-';
        else
            appendNumber(text, id.bornNs);
        text += ' ';
        appendEscaped(text, row.oldName);
        text += ' ';
        appendEscaped(text, row.newName);
        text += '\n';
    }
    // The sum covers every byte before the plan line and not the plan line itself, the same span
    // parse hashes with contents.first(lineStart).
    const quint64 sum = fnv1a(text);
    text += "plan " + QByteArray::number(qulonglong(pass.rows.size())) + ' ' + QByteArray::number(sum, 16) + '\n';
    return text;
}

// A negative row and a zero error are left out: ("fail", 3, 13) gives "fail 3 13\n" and ("end",
// -1, 0) gives "end\n".
QByteArray outcomeLine(const char *record, int row, int err)
{
    QByteArray line;
    line.reserve(32);
    line += record;
    if (row >= 0) {
        line += ' ';
        appendNumber(line, row);
    }
    if (err != 0) {
        line += ' ';
        appendNumber(line, err);
    }
    line += '\n';
    return line;
}

namespace {

ParsedJournal parse(const QByteArray &contents, bool headOnly)
{
    ParsedJournal parsed;
    PassJournal &pass = parsed.pass;
    int lineNumber = 0;
    qsizetype at = 0;
    bool planDone = false;
    const auto fail = [&](const char *what) {
        parsed.fault = lineFault(lineNumber, what);
        return parsed;
    };
    while (at < contents.size()) {
        const qsizetype end = contents.indexOf('\n', at);
        ++lineNumber;
        if (headOnly && lineNumber > 4)
            return parsed;
        // Before the plan is done, a missing newline means the plan itself was cut; after it, only
        // the last outcome can lack one, and it is ignored.
        if (end < 0) {
            if (!planDone)
                return fail("the file is cut short before the end of its plan");
            break; // an outcome that a crash cut short
        }
        const QByteArrayView line = QByteArrayView(contents).sliced(at, end - at);
        const qsizetype lineStart = at;
        at = end + 1;
        const QList<QByteArrayView> f = fields(line);
        const QByteArrayView kind = f.front();
        if (lineNumber == 1) {
            if (f.size() != 2 || kind != kMagic)
                return fail("this is not a journal of renames");
            // Only the first 20 bytes of the unknown version go into the fault.
            if (f[1] != QByteArray::number(kVersion)) {
                parsed.fault = QStringLiteral("a journal of version %1, which this version of Tolvane does not know")
                                   .arg(QString::fromLatin1(f[1].toByteArray().left(20)));
                return parsed;
            }
            continue;
        }
        if (!planDone) {
            if (lineNumber == 2) {
                if (kind != "pass" || f.size() != 3 || !toNumber(f[1], pass.pid)
                    || !toNumber(f[2], pass.startedNs))
                    return fail("the pass line does not read");
            } else if (lineNumber == 3) {
                if (kind != "folder" || f.size() != 4 || !unescape(f[1], pass.folderPath)
                    || pass.folderPath.isEmpty() || !toUnsigned(f[2], pass.folderDevice)
                    || !toUnsigned(f[3], pass.folderInode))
                    return fail("the folder line does not read");
            } else if (lineNumber == 4) {
                if (kind != "volume" || f.size() != 4 || (f[1] != "inode" && f[1] != "attributes")
                    || !readOptional(f[2], pass.volume) || !readOptional(f[3], pass.folderInVolume))
                    return fail("the volume line does not read");
                pass.basis = f[1] == "inode" ? IdentityBasis::Inode : IdentityBasis::Attributes;
            } else if (kind == "row") {
                JournalRow row;
                FileIdentity &id = row.identity;
                qint64 born = -1;
                if (f.size() != 8 || !toUnsigned(f[1], id.device) || !toUnsigned(f[2], id.inode)
                    || !toNumber(f[3], id.size) || !toNumber(f[4], id.modifiedNs)
                    || (f[5] != "-" && !toNumber(f[5], born)) || !unescape(f[6], row.oldName)
                    || !unescape(f[7], row.newName) || row.oldName.isEmpty() || row.newName.isEmpty())
                    return fail("a row of the plan does not read");
                id.bornNs = born;
                pass.rows.push_back(std::move(row));
            } else if (kind == "plan") {
                qint64 count = -1;
                bool sumOk = false;
                const quint64 sum = f.size() == 3 ? f[2].toByteArray().toULongLong(&sumOk, 16) : 0;
                if (f.size() != 3 || !toNumber(f[1], count) || !sumOk)
                    return fail("the end of the plan does not read");
                if (count != qint64(pass.rows.size()))
                    return fail("the plan has lost rows");
                // Hashes from the start of the file up to the plan line, matching the sum planText
                // wrote.
                if (sum != fnv1a(QByteArrayView(contents).first(lineStart)))
                    return fail("the plan's checksum does not match: its bytes were changed");
                planDone = true;
            } else {
                return fail("a line of the plan does not read");
            }
            continue;
        }
        qint64 row = -1;
        // A row number outside the plan makes hasRow false, so such a line falls through to the
        // outcome fault.
        const bool hasRow = f.size() >= 2 && toNumber(f[1], row) && row >= 0 && row < qint64(pass.rows.size());
        // "skip" is accepted but leaves the row's state as it was.
        if ((kind == "ok" || kind == "back" || kind == "new" || kind == "skip") && f.size() == 2 && hasRow) {
            RowState &state = pass.rows[size_t(row)].state;
            if (kind == "ok" || kind == "new")
                state = RowState::AtNew;
            else if (kind == "back")
                state = RowState::AtOld;
        } else if (kind == "fail" && f.size() == 3 && hasRow) {
            // "fail" carries an error number as its third field, and the row counts as still at
            // its old name.
            pass.rows[size_t(row)].state = RowState::AtOld;
        } else if (kind == "hold" && f.size() == 4) {
            PassJournal::Held held;
            if (!toUnsigned(f[1], held.device) || !toUnsigned(f[2], held.inode) || !unescape(f[3], held.name))
                return fail("an outcome does not read");
            pass.held.push_back(held);
        } else if (kind == "free" && f.size() == 3) {
            quint64 device = 0;
            quint64 inode = 0;
            if (!toUnsigned(f[1], device) || !toUnsigned(f[2], inode))
                return fail("an outcome does not read");
            // Removes every held entry with this device and inode, so a "hold" then a "free" for
            // the same file leaves nothing.
            std::erase_if(pass.held, [&](const PassJournal::Held &h) { return h.device == device && h.inode == inode; });
        } else if (f.size() == 1 && kind == "end") {
            pass.finished = true;
        } else if (f.size() == 1 && kind == "undo") {
            // A new undo clears undone and recovered, so only records after the latest "undo" set
            // them.
            pass.undoBegun = true;
            pass.undone = false;
            pass.recovered = false;
        } else if (f.size() == 1 && kind == "undone") {
            pass.undone = true;
        } else if (f.size() == 1 && kind == "recovered") {
            pass.recovered = true;
        } else {
            return fail("an outcome does not read");
        }
    }
    // Reached when the input ends exactly at a newline without a plan line, or, for headOnly, in
    // fewer than five lines.
    if (!planDone && !(headOnly && lineNumber > 4))
        return fail("the file is cut short before the end of its plan");
    return parsed;
}

} // namespace

ParsedJournal parseJournal(const QByteArray &contents)
{
    return parse(contents, false);
}

ParsedJournal parseJournalHead(const QByteArray &head)
{
    return parse(head, true);
}

PassEnd passEndFromTail(const QByteArray &tail)
{
    // Only the last complete line counts: "...\nundone\n" gives Undone, "end" or "recovered" gives
    // Finished, and anything else, or a tail not ending in a newline, gives CutShort.
    QByteArrayView view(tail);
    if (!view.endsWith('\n'))
        return PassEnd::CutShort;
    view.chop(1);
    // lastIndexOf gives -1 when only one line remains, so start becomes 0.
    const qsizetype start = view.lastIndexOf('\n') + 1;
    const QByteArrayView last = view.sliced(start);
    if (last == "undone")
        return PassEnd::Undone;
    if (last == "end" || last == "recovered")
        return PassEnd::Finished;
    return PassEnd::CutShort;
}

QByteArray privateName(const QByteArray &passId, int row, bool undoing)
{
    // Example: pass id "p1" and row 7 give ".tolvane-p1-7.tmp", or ".tolvane-p1-7-u.tmp" while
    // undoing.
    return ".tolvane-" + passId + '-' + QByteArray::number(row) + (undoing ? "-u.tmp" : ".tmp");
}

int rowOfPrivateName(const QByteArray &name, const QByteArray &passId, bool *undoing)
{
    // Reverses privateName; a name of another pass or another shape gives -1.
    const QByteArray prefix = ".tolvane-" + passId + '-';
    if (!name.startsWith(prefix) || !name.endsWith(".tmp"))
        return -1;
    QByteArrayView middle = QByteArrayView(name).sliced(prefix.size(), name.size() - prefix.size() - 4);
    const bool undo = middle.endsWith("-u");
    if (undo)
        middle.chop(2);
    // At most nine digits, so the value fits in an int: 999999999 is below 2^31.
    if (middle.isEmpty() || middle.size() > 9)
        return -1;
    for (const char c : middle) {
        if (c < '0' || c > '9')
            return -1;
    }
    if (undoing)
        *undoing = undo;
    return middle.toInt();
}

} // namespace tolvane
