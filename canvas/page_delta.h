#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

// What one retouching step changed on a page, kept as square tiles of the page's 32-bit pixels:
// before painting touches an area, the tiles under it that are not kept yet are copied once. So
// a step costs memory in proportion to the area it painted, never the whole page. Undo and redo
// are the same operation: the kept tiles and the page's tiles trade places.
class PageDelta
{
public:
    static constexpr int tile = 64;

    explicit PageDelta(QSize page = QSize());

    QSize page_size() const { return size; }
    bool empty() const { return tiles.empty(); }

    // Keeps the current pixels of every tile that `area` touches and that is not kept yet. `cover`
    // receives the rectangle of whole tiles (within the page) over `area`, where painting may now
    // go; it is empty when `area` misses the page. False when `page` is not this delta's page or
    // memory runs out; what was kept before stays valid.
    bool keep(const QImage &page, const QRect &area, QRect *cover = nullptr) noexcept;

    // Swaps the kept tiles with the page's; false, page untouched, if the page is not of this size.
    bool exchange(QImage &page) noexcept;

    // The union of the kept tiles, the part of the page an exchange changes.
    QRect bounds() const { return kept_bounds; }
    std::size_t bytes() const;

private:
    struct Tile {
        QRect rect;
        std::unique_ptr<std::uint32_t[]> pixels; // rect.width() words per row
    };
    QSize size;
    int columns = 0;
    int rows = 0;
    std::vector<int> slot; // per tile of the page: its index in `tiles`, or -1; made at the first keep
    std::vector<Tile> tiles;
    QRect kept_bounds;
};
