/*
 * Shows the current folder as a list: its place's root, then each folder down to m_path drawn
 * open, then m_path's visible subfolders drawn closed, one level deeper. setPath turns a drive
 * string or a full path into a path and root. moveTo stores them, rebuilds the list and raises
 * pathChanged. Activating an entry moves to the path held in its UserRole data and keeps the root.
 * Subfolders come from the shared FolderCache listing; if it cannot be read, only the chain is
 * shown.
 */
#include "main_window/FolderChooser.h"

#include "platform/FolderCache.h"
#include "main_window/FolderItemDelegate.h"
#include "names/DisplayName.h"
#include "names/NameCodec.h"
#include "names/NaturalOrder.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <algorithm>

namespace tolvane {

namespace {

// A lone "/" is kept: "/mnt/usb//" becomes "/mnt/usb", and "/" stays "/".
QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// A folder drawn in a few strokes, open or closed. The style's own folder icons would look the
// icon theme up on disk first, which costs a sixth of the start-up.
QIcon drawnFolderIcon(bool open, const QPalette &palette)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QColor outline = palette.color(QPalette::WindowText);
    painter.setPen(outline);
    painter.setBrush(QColor(0xE8, 0xC2, 0x4A));
    painter.drawPolygon(QPolygon({QPoint(1, 3), QPoint(6, 3), QPoint(7, 5), QPoint(14, 5), QPoint(14, 13),
                                  QPoint(1, 13)}));
    if (open) {
        painter.setBrush(QColor(0xF7, 0xE0, 0x8C));
        painter.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 13), QPoint(1, 13)}));
    }
    return QIcon(pixmap);
}

// This avoids a doubled slash at the file system root: ("/", "home") gives "/home", and ("/home",
// "a") gives "/home/a".
QString childPath(const QString &folder, const QString &name)
{
    if (folder == QLatin1String("/"))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace

FolderChooser::FolderChooser(QWidget *parent) : QListWidget(parent)
{
    setUniformItemSizes(true);
    setItemDelegate(new FolderItemDelegate(kDepthRole, this));
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        const QString target = item->data(Qt::UserRole).toString();
        // Activating the current folder's own entry does nothing, so the list is not rebuilt.
        if (!target.isEmpty() && target != m_path)
            moveTo(target, m_root);
    });
}

SysError FolderChooser::setPath(const QString &text)
{
    if (isDriveString(text)) {
        const QString root = withoutTrailingSlash(driveRoot(text));
        if (SysError error = checkFolder(root, true))
            return error;
        // The folder shown stays while it belongs to that place; choosing another place, also
        // one that holds the folder shown (the whole file system), goes to its root.
        if (!m_path.isEmpty() && root == m_root && pathIsWithin(m_path, root))
            return {};
        moveTo(root, root);
        return {};
    }

    const QString path = withoutTrailingSlash(QDir::cleanPath(text));
    if (SysError error = checkIsFolder(path))
        return error;
    // A path inside the current root keeps that root. Otherwise the volume holding the path
    // supplies it, with "/" when no volume matches.
    QString root = m_root;
    if (root.isEmpty() || !pathIsWithin(path, root)) {
        const QList<Volume> volumes = volumeProvider().volumes();
        const int volume = volumeForPath(volumes, path);
        root = volume >= 0 ? volumes[volume].root : QStringLiteral("/");
    }
    moveTo(path, root);
    return {};
}

void FolderChooser::moveTo(const QString &path, const QString &root)
{
    // This is taken before the assignment, so the signal fires only for a new path, while the list
    // is rebuilt every time.
    const bool changed = path != m_path;
    m_path = path;
    m_root = root;
    rebuild();
    if (changed)
        Q_EMIT pathChanged();
}

void FolderChooser::rebuild()
{
    // Painting stays off while the list is cleared and refilled, so it redraws once.
    setUpdatesEnabled(false);
    clear();
    // The icons are drawn on the first rebuild, from the palette of that moment, and are reused
    // after that.
    if (m_openIcon.isNull()) {
        m_openIcon = drawnFolderIcon(true, palette());
        m_closedIcon = drawnFolderIcon(false, palette());
    }
    const QIcon &openIcon = m_openIcon;
    const QIcon &closedIcon = m_closedIcon;

    // The chain from the root down to the current folder.
    QStringList chain{m_root};
    if (m_path != m_root) {
        // This is the path below the root. Root "/mnt/usb" and path "/mnt/usb/a/b" give "a/b", so
        // the chain becomes "/mnt/usb", "/mnt/usb/a", "/mnt/usb/a/b"; root "/" cuts only the
        // leading slash.
        const QString below = m_path.mid(m_root == QLatin1String("/") ? 1 : m_root.size() + 1);
        QString folder = m_root;
        for (const QString &part : below.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            folder = childPath(folder, part);
            chain.append(folder);
        }
    }
    int depth = 0;
    QListWidgetItem *current = nullptr;
    for (const QString &folder : chain) {
        // The root shows its whole path; every deeper entry shows only its last name.
        const QString label = depth == 0 ? folder : folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1);
        auto *item = new QListWidgetItem(openIcon, displayName(label), this);
        item->setData(Qt::UserRole, folder);
        item->setData(kDepthRole, depth);
        // After the loop this holds the last chain entry, which is m_path, and it is selected
        // below.
        current = item;
        ++depth;
    }

    // The subfolders of the current folder, hidden ones left out.
    SysError error;
    if (auto listing = FolderCache::instance().listing(m_path, false, &error)) {
        QStringList folders;
        for (const FolderEntry &entry : listing->entries) {
            // Entries whose raw name bytes begin with '.' are treated as hidden.
            if (entry.isFolder && !listing->bytes(entry).startsWith('.'))
                folders.append(listing->name(entry));
        }
        std::sort(folders.begin(), folders.end(),
                  [](const QString &a, const QString &b) { return naturalCompare(a, b) < 0; });
        for (const QString &folder : std::as_const(folders)) {
            auto *item = new QListWidgetItem(closedIcon, displayName(folder), this);
            item->setData(Qt::UserRole, childPath(m_path, folder));
            // depth now equals the chain's length, one more than the current folder's depth.
            item->setData(kDepthRole, depth);
        }
    }
    if (current)
        setCurrentItem(current);
    setUpdatesEnabled(true);
}

} // namespace tolvane
