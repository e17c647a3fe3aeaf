/*
 * Before a stroke paints, records the original pixels of each 64-pixel tile it is about to touch,
 * then swaps those tiles with the page to undo or redo. keep copies each tile only once, using the
 * slot table to find tiles already kept, and reports the whole-tile rectangle that painting may
 * cover. exchange swaps tile pixels with the page in place, allocating only when the page is
 * shared.
 */
#include "page_delta.h"

#include <algorithm>
#include <cstring>

// The counts round up: a width of 130 gives (130 + 63) / 64 = 3 columns, the last only 2 pixels
// wide.
PageDelta::PageDelta(QSize page)
    : size(page), columns((page.width() + tile - 1) / tile), rows((page.height() + tile - 1) / tile)
{
}

bool PageDelta::keep(const QImage &page, const QRect &area, QRect *cover) noexcept
{
    if (cover)
        *cover = QRect();
    // Tiles are copied as 32-bit words, so any other depth or a different size is refused.
    if (page.size() != size || page.depth() != 32)
        return false;
    const QRect wanted = area.intersected(QRect(QPoint(0, 0), size));
    if (wanted.isEmpty())
        return true;
    // right() and bottom() are inclusive: an area spanning x 60 to 70 gives c0 = 0 and c1 = 1.
    const int c0 = wanted.left() / tile, c1 = wanted.right() / tile;
    const int r0 = wanted.top() / tile, r1 = wanted.bottom() / tile;
    try {
        // The slot table is made at the first keep, so a delta that keeps nothing holds no table.
        if (slot.empty())
            slot.assign(std::size_t(columns) * std::size_t(rows), -1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                int &s = slot[std::size_t(r) * std::size_t(columns) + std::size_t(c)];
                // A tile already kept keeps its first copy, the pixels from before the stroke;
                // copying it again would capture the stroke's own paint.
                if (s >= 0)
                    continue;
                Tile t;
                // Tiles on the right and bottom edges are clipped to the page.
                t.rect = QRect(c * tile, r * tile, tile, tile).intersected(QRect(QPoint(0, 0), size));
                const int w = t.rect.width();
                t.pixels.reset(new std::uint32_t[std::size_t(w) * std::size_t(t.rect.height())]);
                for (int y = 0; y < t.rect.height(); ++y) {
                    const auto *line = reinterpret_cast<const std::uint32_t *>(page.constScanLine(t.rect.top() + y));
                    std::memcpy(t.pixels.get() + std::size_t(y) * std::size_t(w), line + t.rect.left(),
                                std::size_t(w) * sizeof(std::uint32_t));
                }
                tiles.push_back(std::move(t));
                // The slot is set only after push_back succeeds, so a throw leaves the tile
                // unmarked and the earlier tiles consistent.
                s = int(tiles.size()) - 1;
                kept_bounds |= tiles.back().rect;
            }
        }
    } catch (...) {
        // Out of memory: the tiles kept so far still hold the page as it was.
        return false;
    }
    // The cover is made of whole tiles and may be larger than `area`: on a 130-wide page, the area
    // from x 60 to 70 on row 0 gives (0, 0, 128, 64).
    if (cover)
        *cover = QRect(c0 * tile, r0 * tile, (c1 - c0 + 1) * tile, (r1 - r0 + 1) * tile)
                     .intersected(QRect(QPoint(0, 0), size));
    return true;
}

bool PageDelta::exchange(QImage &page) noexcept
{
    if (page.size() != size || page.depth() != 32)
        return false;
    // With nothing kept there is nothing to swap, and that counts as success.
    if (tiles.empty())
        return true;
    // The canvas's own page is unshared and written in place. A shared one is copied first, by
    // hand: QImage's own copy-on-write would leave a null image if that copy failed.
    if (!page.isDetached()) {
        try {
            QImage own = page.copy();
            if (own.isNull())
                return false;
            page.swap(own);
        } catch (...) {
            return false;
        }
    }
    // The page is unshared by now, so bits() writes into it without copying.
    uchar *bits = page.bits();
    const auto stride = static_cast<std::size_t>(page.bytesPerLine());
    for (Tile &t : tiles) {
        const int w = t.rect.width();
        for (int y = 0; y < t.rect.height(); ++y) {
            auto *line = reinterpret_cast<std::uint32_t *>(bits + stride * std::size_t(t.rect.top() + y)) + t.rect.left();
            // The page gets the kept pixels and the tile gets the page's current ones, so a second
            // exchange undoes the first.
            std::swap_ranges(line, line + w, t.pixels.get() + std::size_t(y) * std::size_t(w));
        }
    }
    return true;
}

std::size_t PageDelta::bytes() const
{
    // The slot table counts as well: one int per page tile once it exists.
    std::size_t n = slot.size() * sizeof(int);
    for (const Tile &t : tiles)
        n += std::size_t(t.rect.width()) * std::size_t(t.rect.height()) * sizeof(std::uint32_t);
    return n;
}
