/*
 * Vets saved window layouts before Qt restores them. window_state_plausible walks a main window's
 * saved state with StateReader: a version header, then at most one dock section and one toolbar
 * section. Each field is range-checked as it is read, and any other section or any stream error
 * rejects the whole state. clipped_window_geometry parses a saved geometry, rejects a malformed
 * one and writes it again with each rectangle moved and shrunk into the available area.
 * usable_preferences_file screens a path before a preferences reader opens it.
 */
#include "window_prefs.h"

#include <QDataStream>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>

namespace {

// The markers Qt 5 writes into a main window's saved state.
constexpr int version_marker = 0xff;
constexpr uchar dock_state_marker = 0xfd;
constexpr uchar toolbar_state_marker_ex = 0xfc;
constexpr uchar sequence_marker = 0xfc;
constexpr uchar tab_marker = 0xfa;
constexpr uchar widget_marker = 0xfb;

// Far beyond any real layout, far below what makes Qt loop or index out of bounds.
constexpr int max_items = 64;
constexpr int max_depth = 8;
constexpr int max_extent = 1 << 24;

// Reads the fields in stream order and answers false at the first stream error or out-of-range
// value. The stream is public so that the caller reads the header itself.
class StateReader
{
public:
    explicit StateReader(const QByteArray &bytes) : s(bytes) {}

    bool dock_state()
    {
        int count = 0;
        s >> count;
        if (!ok() || count < 0 || count > 4)
            return false;
        // An area named twice is rejected.
        bool seen[4] = {false, false, false, false};
        for (int i = 0; i < count; ++i) {
            int pos = 0;
            s >> pos;
            // Qt indexes its four dock areas with this number unchecked.
            if (!ok() || pos < 0 || pos > 3 || seen[pos])
                return false;
            seen[pos] = true;
            // Each area holds two extents, then its layout tree starting at depth 0.
            if (!extent() || !extent() || !dock_info(0))
                return false;
        }
        if (!extent() || !extent())
            return false;
        // Four more ints follow, each of which must be 1, 2, 4 or 8.
        for (int i = 0; i < 4; ++i) {
            int area = 0;
            s >> area;
            if (!ok() || (area != 1 && area != 2 && area != 4 && area != 8))
                return false;
        }
        return true;
    }

    // Each line has a position 0..3 and an item count. The items' fixed fields are checked only
    // for stream errors, and their names only for length.
    bool toolbar_state()
    {
        int lines = 0;
        s >> lines;
        if (!ok() || lines < 0 || lines > max_items)
            return false;
        for (int j = 0; j < lines; ++j) {
            int pos = 0, count = 0;
            s >> pos >> count;
            if (!ok() || pos < 0 || pos > 3 || count < 0 || count > max_items)
                return false;
            for (int k = 0; k < count; ++k) {
                uchar shown = 0;
                int item_pos = 0, preferred = 0;
                uint geom0 = 0, geom1 = 0;
                if (!name())
                    return false;
                s >> shown >> item_pos >> preferred >> geom0 >> geom1;
                if (!ok())
                    return false;
            }
        }
        return true;
    }

    bool at_end() const { return s.atEnd(); }
    bool ok() const { return s.status() == QDataStream::Ok; }
    QDataStream s;

private:
    bool extent()
    {
        int v = 0;
        s >> v;
        // -1 is allowed besides 0..max_extent.
        return ok() && v >= -1 && v <= max_extent;
    }

    bool coordinate()
    {
        int v = 0;
        s >> v;
        return ok() && v >= -max_extent && v <= max_extent;
    }

    bool name()
    {
        // Names are read the way a QString is stored: a byte count, 0xffffffff for null, then
        // UTF-16 data. An odd count therefore cannot be a name, and 2048 bytes is 1024 characters.
        quint32 bytes = 0;
        s >> bytes;
        if (!ok())
            return false;
        if (bytes == 0xffffffffu)
            return true; // a null name
        if (bytes > 2048 || bytes % 2 != 0)
            return false;
        QByteArray skip(int(bytes), Qt::Uninitialized);
        // A short read means the name runs past the end of the data.
        return s.readRawData(skip.data(), int(bytes)) == int(bytes);
    }

    bool dock_info(int depth)
    {
        // Nodes deeper than max_depth are refused, which bounds the recursion.
        if (depth > max_depth)
            return false;
        uchar marker = 0;
        s >> marker;
        if (!ok() || (marker != sequence_marker && marker != tab_marker))
            return false;
        int index = -1;
        if (marker == tab_marker)
            s >> index;
        uchar orientation = 0;
        int count = 0;
        s >> orientation >> count;
        // A tab node's index must be -1 or below its count, e.g. -1..2 for three children; with no
        // children only -1 or 0 pass.
        if (!ok() || (orientation != Qt::Horizontal && orientation != Qt::Vertical) || count < 0 || count > max_items ||
            index < -1 || index >= std::max(count, 1))
            return false;
        for (int i = 0; i < count; ++i) {
            uchar next = 0;
            s >> next;
            if (!ok())
                return false;
            // A child is either a widget (name, flags 0..3, four coordinates) or a nested sequence
            // (four coordinates, then its own node). Any other byte rejects the state.
            if (next == widget_marker) {
                uchar flags = 0;
                if (!name())
                    return false;
                s >> flags;
                if (!ok() || flags > 3 || !coordinate() || !coordinate() || !coordinate() || !coordinate())
                    return false;
            } else if (next == sequence_marker) {
                if (!coordinate() || !coordinate() || !coordinate() || !coordinate() || !dock_info(depth + 1))
                    return false;
            } else {
                return false;
            }
        }
        return true;
    }
};

} // namespace

bool window_state_plausible(const QByteArray &state, int version)
{
    if (state.isEmpty() || state.size() > 64 * 1024)
        return false;
    StateReader r(state);
    int marker = 0, v = -1;
    // The header, an int marker and the caller's version, must match exactly.
    r.s >> marker >> v;
    if (!r.ok() || marker != version_marker || v != version)
        return false;
    bool docks = false, toolbars = false;
    while (!r.at_end()) {
        uchar section = 0;
        r.s >> section;
        if (!r.ok())
            return false;
        // A second section of either kind falls through to the final else and rejects the state.
        if (section == dock_state_marker && !docks) {
            docks = true;
            if (!r.dock_state())
                return false;
        } else if (section == toolbar_state_marker_ex && !toolbars) {
            toolbars = true;
            if (!r.toolbar_state())
                return false;
        } else {
            // Floating tab groups and older toolbar records are never written by this window.
            return false;
        }
    }
    return true;
}

namespace {

// Qt 5's saved geometry: a magic number, a version, the frame and normal rectangles, the screen,
// two state flags, the screen width (1.1) and the restored rectangle (2.0 and later).
constexpr quint32 geometry_magic = 0x1D9D0CB;

QRect fitted(QRect r, const QRect &area)
{
    // Example: with area 0,0 1920×1080, a 400×300 rectangle at x 1800 is moved to x 1520. A
    // rectangle wider than the area shrinks to the area's width and starts at its left edge.
    const int w = std::clamp(r.width(), 1, std::max(1, area.width()));
    const int h = std::clamp(r.height(), 1, std::max(1, area.height()));
    const int x = std::clamp(r.x(), area.left(), std::max(area.left(), area.left() + area.width() - w));
    const int y = std::clamp(r.y(), area.top(), std::max(area.top(), area.top() + area.height() - h));
    return QRect(x, y, w, h);
}

} // namespace

QByteArray clipped_window_geometry(const QByteArray &geometry, const QRect &available)
{
    // Every rejection returns an empty array.
    if (geometry.size() < 4 || geometry.size() > 1024 || available.isEmpty())
        return QByteArray();
    QDataStream in(geometry);
    quint32 magic = 0;
    quint16 major = 0, minor = 0;
    QRect frame, normal, restored;
    qint32 screen = 0, screen_width = 0;
    quint8 maximized = 0, fullscreen = 0;
    in >> magic >> major >> minor;
    if (in.status() != QDataStream::Ok || magic != geometry_magic || major < 1 || major > 3)
        return QByteArray();
    in >> frame >> normal >> screen >> maximized >> fullscreen;
    if (major > 1 || minor >= 1)
        in >> screen_width;
    if (major >= 2)
        in >> restored;
    // Trailing bytes also reject, so the data must match the layout of its version exactly.
    if (in.status() != QDataStream::Ok || !in.atEnd() || !frame.isValid() || !normal.isValid() ||
        (major >= 2 && !restored.isValid()) || maximized > 1 || fullscreen > 1)
        return QByteArray();

    QByteArray out;
    QDataStream o(&out, QIODevice::WriteOnly);
    // Written with the reading stream's version, so the rectangles keep the same encoding.
    o.setVersion(in.version());
    // The screen index is written as 0, and the screen width is replaced by the available width.
    o << magic << major << minor << fitted(frame, available) << fitted(normal, available) << qint32(0) << maximized
      << fullscreen;
    if (major > 1 || minor >= 1)
        o << qint32(available.width());
    if (major >= 2)
        o << fitted(restored, available);
    return out;
}

bool usable_preferences_file(const QString &path)
{
    const QFileInfo info(path);
    // A dangling link fails exists() but passes isSymLink(), so it goes on to isFile() and is
    // refused.
    if (!info.exists() && !info.isSymLink())
        return true; // a first start
    // A FIFO or device would hang the reader; a huge file is no preferences file of ours.
    return info.isFile() && info.size() <= max_preferences_bytes;
}
