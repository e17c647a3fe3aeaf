#include "ink.h"

#include <algorithm>
#include <cmath>

#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

namespace {

// Colours whose darkening (255 minus the mean of the quotient) is below this are paper.
constexpr float paper_darkening = 20;
// Pale colours are judged as if they were this dark, so that a faint tint of the paper does
// not count as vivid.
constexpr float darkening_floor = 40;
// A pixel of the levels result at most this bright (luma) may be print, and is kept where the
// colour around it is not the ink's.
constexpr int print_luma = 144;
// A place is print, not ink, when its colour is less than this share of what the ink of its
// area would give it at its darkness...
constexpr float own_share = 0.5f;
// ...or less than this share of what the most coloured ink nearby would give it: JPEG lends
// the colour of a stroke to the print a few pixels away, but never all of it.
constexpr float nearby_share = 0.3f;

// Sizes, in pixels: a block is 2 x 2 (a JPEG keeps colour per block), an area 4 x 4, a cell
// 16 x 16 (the light and the paper change slowly enough to be taken per cell).
constexpr int cell_blocks = 8;
// The colour of an area is taken over 3 x 3 areas (12 pixels), the most coloured ink nearby
// within 5 x 5 areas (20 pixels), the paper's colour over 5 x 5 cells (80 pixels).
constexpr int area_box = 3, nearby_box = 5, paper_cells = 5;
// The paper's colour is corrected this share of the way from the light's estimate to what the
// counts of clipped values say: they take pale ink, clipped in its light channel, for paper and
// overshoot.
constexpr float paper_trust = 0.6f;

// The score of one colour: the share of its darkening that is colour, 0 for paper and for
// colours of the other kind (blue: blue is the strongest channel; red: red is).
// c0..c2 are the colour's differences from its mean (blue, green, red), d its darkening.
float score(float c0, float c1, float c2, float d, mv_ink_kind kind)
{
    if (d < paper_darkening)
        return 0;
    const float hi = std::max({c0, c1, c2}), lo = std::min({c0, c1, c2});
    if ((kind == INK_BLUE && c0 != hi) || (kind == INK_RED && c2 != hi))
        return 0;
    return (hi - lo) / std::max(d, darkening_floor);
}

// What is known of the paper of one cell: per channel the factor that turns the quotient
// into the quotient against the paper itself (the blur is pulled towards the colour of dense
// writing, so gray print comes out tinted against it), and the direction and size of the tint
// the paper lends to thin dark marks.
struct Cell {
    float m[3];
    float u[3];
    float n;
};

// A JPEG keeps brightness per pixel but colour only per 2 x 2 block, further smoothed by its
// quantisation, so thin dark print takes on the colour of the paper around it. Against the
// paper P (the light times the paper's own colour) that shows as q / 255 = p + b (1 - p) u
// with u_c = 1 - Y / P_c (Y the paper's luma, b up to 1): colour along u, at most |u| / 255
// times the darkening. That much colour along u is not counted. Inks whose colour lies along
// the paper's (red under warm light) keep the part of it that lies across.
inline void untint(float &c0, float &c1, float &c2, float d, const Cell &cell)
{
    const float along = c0 * cell.u[0] + c1 * cell.u[1] + c2 * cell.u[2];
    const float take = std::min(std::max(along, 0.f), cell.n * d / 255.f);
    c0 -= take * cell.u[0];
    c1 -= take * cell.u[1];
    c2 -= take * cell.u[2];
}

// The quotient against the paper of a quotient colour (blue, green, red; 255 stays 255, it
// is clipped paper whatever the factor), its darkening and its colour.
inline void against_paper(const float q[3], const Cell &cell, float &d, float c[3])
{
    float t[3];
    for (int k = 0; k < 3; ++k)
        t[k] = q[k] >= 255.f ? 255.f : q[k] * cell.m[k];
    const float mean = (t[0] + t[1] + t[2]) * (1.f / 3.f);
    d = 255.f - mean;
    for (int k = 0; k < 3; ++k)
        c[k] = t[k] - mean;
}

// Paper: a block whose darkest values have a mean of at least 255 - paper_darkening.
constexpr int paper_sum = 3 * (255 - int(paper_darkening));

// One row of blocks from the two pixel rows r0 and r1 (the same row for a last single row,
// which then counts twice, as does a last single column). Writes the blocks' mean colours to
// `mean`; per block, when its darkest values are not paper, those below 255 to part[0..2], ones
// for those at 255 to part[3..5] and a one to part[6] (zeros for paper); and adds to the cells'
// counts in `acc` (7 per cell: clipped values per channel, sums of the others, all values).
void block_row(const uchar *r0, const uchar *r1, int W, uchar *mean, ushort *const part[7], long long *acc)
{
    int x = 0;
#if CV_SIMD128
    // Thirty-two pixels, two cells, at a time. As 16-bit lanes each lane holds one block's two
    // pixels of a row.
    const cv::v_uint16x8 byte = cv::v_setall_u16(0xFF), full16 = cv::v_setall_u16(255),
                         one16 = cv::v_setall_u16(1), two16 = cv::v_setall_u16(2),
                         paper = cv::v_setall_u16(ushort(paper_sum)), zero = cv::v_setzero_u16();
    const cv::v_uint8x16 full = cv::v_setall_u8(255), one = cv::v_setall_u8(1);
    for (; x + 32 <= W; x += 32) {
        cv::v_uint8x16 a[2][3], b[2][3], means[3];
        for (int h = 0; h < 2; ++h) {
            cv::v_load_deinterleave(r0 + 3 * (x + 16 * h), a[h][0], a[h][1], a[h][2]);
            cv::v_load_deinterleave(r1 + 3 * (x + 16 * h), b[h][0], b[h][1], b[h][2]);
        }
        cv::v_uint16x8 low[2][3];
        for (int k = 0; k < 3; ++k) {
            cv::v_uint16x8 m[2];
            for (int h = 0; h < 2; ++h) {
                const cv::v_uint16x8 a16 = cv::v_reinterpret_as_u16(a[h][k]), b16 = cv::v_reinterpret_as_u16(b[h][k]);
                const cv::v_uint16x8 al = a16 & byte, ah = a16 >> 8, bl = b16 & byte, bh = b16 >> 8;
                const cv::v_uint16x8 sum = al + ah + bl + bh;
                low[h][k] = cv::v_min(cv::v_min(al, ah), cv::v_min(bl, bh));
                const cv::v_uint16x8 c16 =
                    cv::v_reinterpret_as_u16(((a[h][k] == full) & one) + ((b[h][k] == full) & one));
                const unsigned clipped = cv::v_reduce_sum((c16 & byte) + (c16 >> 8));
                long long *c = acc + 7 * ((x + 16 * h) / (2 * cell_blocks));
                c[k] += clipped;
                c[3 + k] += (long long)cv::v_reduce_sum(sum) - 255 * (long long)clipped;
                m[h] = (sum + two16) >> 2;
            }
            means[k] = cv::v_pack(m[0], m[1]);
        }
        cv::v_store_interleave(mean + 3 * (x / 2), means[0], means[1], means[2]);
        for (int h = 0; h < 2; ++h) {
            acc[7 * ((x + 16 * h) / (2 * cell_blocks)) + 6] += 4 * 8;
            const cv::v_uint16x8 valid = (low[h][0] + low[h][1] + low[h][2]) <= paper;
            for (int k = 0; k < 3; ++k) {
                const cv::v_uint16x8 clipped = low[h][k] == full16;
                cv::v_store(part[k] + x / 2 + 8 * h, cv::v_select(clipped, zero, low[h][k]) & valid);
                cv::v_store(part[3 + k] + x / 2 + 8 * h, clipped & valid & one16);
            }
            cv::v_store(part[6] + x / 2 + 8 * h, valid & one16);
        }
    }
#endif
    for (; x < W; x += 2) {
        const int x1 = std::min(x + 1, W - 1), bx = x / 2;
        long long *c = acc + 7 * (bx / cell_blocks);
        uchar low[3];
        for (int k = 0; k < 3; ++k) {
            const uchar v[4] = {r0[3 * x + k], r0[3 * x1 + k], r1[3 * x + k], r1[3 * x1 + k]};
            const int sum = v[0] + v[1] + v[2] + v[3];
            const int clipped = (v[0] == 255) + (v[1] == 255) + (v[2] == 255) + (v[3] == 255);
            mean[3 * bx + k] = uchar((sum + 2) >> 2);
            low[k] = std::min({v[0], v[1], v[2], v[3]});
            c[k] += clipped;
            c[3 + k] += sum - 255 * clipped;
        }
        c[6] += 4;
        const bool valid = low[0] + low[1] + low[2] <= paper_sum;
        for (int k = 0; k < 3; ++k) {
            part[k][bx] = ushort(valid && low[k] < 255 ? low[k] : 0);
            part[3 + k][bx] = ushort(valid && low[k] == 255);
        }
        part[6][bx] = ushort(valid);
    }
}

// The pass over the quotient. Per block of 2 x 2 pixels its mean colour (b.mean: blocks,
// 8-bit, 3 channels). Per area of 2 x 2 blocks, over its blocks that are not paper, the sums
// of the darkest value of each channel below 255, the counts of those at 255, and the number of
// such blocks (b.area: 7 planes of areas one below the other, 16-bit: S0 S1 S2 N0 N1 N2 n): the
// darkest values, because a lens that images red and blue a pixel apart leaves coloured
// fringes along print, but each channel still reaches the print's own gray within a block. Per
// cell, for the paper's colour: per channel the values clipped at 255, the sum of the others,
// and all values (b.counts: cells, 7 floats).
void block_pass(const cv::Mat &q, InkBuffers &b)
{
    const int H = q.rows, W = q.cols, hh = (H + 1) / 2, hw = (W + 1) / 2, ah = (hh + 1) / 2, aw = (hw + 1) / 2;
    const int ny = (hh + cell_blocks - 1) / cell_blocks, nx = (hw + cell_blocks - 1) / cell_blocks;
    b.mean.create(hh, hw, CV_8UC3);
    b.area.create(7 * ah, aw, CV_16UC1);
    b.counts.create(ny, nx, CV_32FC(7));
    constexpr int cell_areas = cell_blocks / 2;
    cv::parallel_for_(cv::Range(0, ny), [&](const cv::Range &cells) {
        // Two rows of blocks, with a zero block after the last for an odd number of blocks.
        const size_t len = size_t(2 * aw + 16);
        std::vector<ushort> store(14 * len, 0);
        ushort *part[2][7];
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 7; ++i)
                part[j][i] = store.data() + size_t(7 * j + i) * len;
        std::vector<long long> acc(size_t(7) * size_t(nx));
        for (int cy = cells.start; cy < cells.end; ++cy) {
            std::fill(acc.begin(), acc.end(), 0);
            for (int ay = cy * cell_areas; ay < std::min(ah, (cy + 1) * cell_areas); ++ay) {
                const int rows = std::min(2, hh - 2 * ay);
                for (int j = 0; j < rows; ++j) {
                    const int by = 2 * ay + j;
                    block_row(q.ptr<uchar>(2 * by), q.ptr<uchar>(std::min(2 * by + 1, H - 1)), W,
                              b.mean.ptr<uchar>(by), part[j], acc.data());
                }
                if (rows < 2)
                    for (int i = 0; i < 7; ++i)
                        std::fill(part[1][i], part[1][i] + 2 * aw, ushort(0));
                for (int i = 0; i < 7; ++i) {
                    const ushort *p0 = part[0][i], *p1 = part[1][i];
                    ushort *out = b.area.ptr<ushort>(i * ah + ay);
                    for (int ax = 0; ax < aw; ++ax)
                        out[ax] = ushort(p0[2 * ax] + p0[2 * ax + 1] + p1[2 * ax] + p1[2 * ax + 1]);
                }
            }
            float *c = b.counts.ptr<float>(cy);
            for (int i = 0; i < 7 * nx; ++i)
                c[i] = float(acc[size_t(i)]);
        }
    });
}

// The paper of every cell, from the counts of the cells around it and the light's estimate.
//
// Where the quotient clips, the paper is brighter than the blur; the blur is the mean of the
// paper over the clipped pixels and of q / 255 times the blur over the others, so per channel
// blur / paper = F / (1 - S) with F the share of clipped pixels and S the others' mean of
// q / 255. Only the three factors' ratios matter: their mean is made 1.
void paper_pass(const cv::Mat &counts, const cv::Mat &blur, cv::Mat &around, cv::Mat &paper)
{
    const int ny = counts.rows, nx = counts.cols;
    cv::boxFilter(counts, around, -1, cv::Size(paper_cells, paper_cells), cv::Point(-1, -1), false,
                  cv::BORDER_REPLICATE);
    static_assert(sizeof(Cell) == 7 * sizeof(float), "a cell is 7 floats");
    paper.create(ny, nx, CV_32FC(7));
    const int H = blur.rows, W = blur.cols;
    for (int cy = 0; cy < ny; ++cy)
        for (int cx = 0; cx < nx; ++cx) {
            const float *a = around.ptr<float>(cy) + 7 * cx;
            Cell &cell = paper.ptr<Cell>(cy)[cx];
            float m[3] = {1, 1, 1};
            bool known = a[6] > 0;
            for (int k = 0; k < 3 && known; ++k) {
                const float f = a[k] / a[6], s = a[3 + k] / (a[6] * 255.f);
                if (f < 0.05f || 1.f - s < 0.05f)
                    known = false;
                else
                    m[k] = f / (1.f - s);
            }
            if (known) {
                const float mean = (m[0] + m[1] + m[2]) / 3.f;
                for (float &v : m)
                    v = 1.f + paper_trust * (v / mean - 1.f);
            } else {
                m[0] = m[1] = m[2] = 1.f;
            }
            // The paper's colour: the light's estimate at the cell's centre over the factor.
            const uchar *l = blur.ptr<uchar>(std::min(H - 1, (2 * cy + 1) * cell_blocks)) +
                             3 * std::min(W - 1, (2 * cx + 1) * cell_blocks);
            float p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = std::max(1.f, float(l[k])) / m[k];
            const float y = 0.114f * p[0] + 0.587f * p[1] + 0.299f * p[2];
            float u[3];
            for (int k = 0; k < 3; ++k)
                u[k] = 255.f * (1.f - y / p[k]);
            const float um = (u[0] + u[1] + u[2]) / 3.f;
            for (float &v : u)
                v -= um;
            const float n = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
            for (int k = 0; k < 3; ++k) {
                cell.m[k] = m[k];
                cell.u[k] = n > 1e-3f ? u[k] / n : 0.f;
            }
            cell.n = n > 1e-3f ? n : 0.f;
        }
}

// The whole decision; `apply` is called for every pixel of `result` that is ink, from several
// threads at once (never twice for one pixel).
template <class Apply>
void find_ink(const cv::Mat &quotient, const cv::Mat &blur, const cv::Mat &result, const InkOptions &o,
              InkBuffers &buf, Apply apply)
{
    CV_Assert(quotient.type() == CV_8UC3 && blur.type() == CV_8UC3 && result.type() == CV_8UC3 &&
              quotient.size() == blur.size() && quotient.size() == result.size());
    const float threshold = float(ink_threshold(o.strength));
    const int H = quotient.rows, W = quotient.cols, hh = (H + 1) / 2, hw = (W + 1) / 2;
    const int ah = (hh + 1) / 2, aw = (hw + 1) / 2;

    const InkBuffers &blocks = buf;
    block_pass(quotient, buf);
    paper_pass(buf.counts, blur, buf.counts_around, buf.paper);
    auto cell_of = [&](int by, int bx) -> const Cell & {
        return buf.paper.ptr<Cell>(by / cell_blocks)[bx / cell_blocks];
    };

    // The colour of each area over the 3 x 3 areas around it: the mean of the darkening and
    // colour of their blocks' darkest values against the paper (paper blocks count as 0), and how
    // coloured that is for the chosen kind.
    cv::Mat &around = buf.around, &score_map = buf.score, &nearby = buf.nearby;
    around.create(ah, aw, CV_32FC3);
    score_map.create(ah, aw, CV_32FC1);
    cv::parallel_for_(cv::Range(0, ah), [&](const cv::Range &rows) {
        // Per plane, the sums over three rows, then over three columns (the edges repeated).
        std::vector<ushort> vsum(size_t(aw + 2)), box(size_t(7) * size_t(aw));
        for (int ay = rows.start; ay < rows.end; ++ay) {
            for (int i = 0; i < 7; ++i) {
                const ushort *r0 = buf.area.ptr<ushort>(i * ah + std::max(ay - 1, 0)),
                             *r1 = buf.area.ptr<ushort>(i * ah + ay),
                             *r2 = buf.area.ptr<ushort>(i * ah + std::min(ay + 1, ah - 1));
                ushort *v = vsum.data() + 1;
                for (int ax = 0; ax < aw; ++ax)
                    v[ax] = ushort(r0[ax] + r1[ax] + r2[ax]);
                v[-1] = v[0];
                v[aw] = v[aw - 1];
                ushort *out = box.data() + size_t(i) * size_t(aw);
                for (int ax = 0; ax < aw; ++ax)
                    out[ax] = ushort(v[ax - 1] + v[ax] + v[ax + 1]);
            }
            float *a = around.ptr<float>(ay), *sc = score_map.ptr<float>(ay);
            const ushort *count = box.data() + size_t(6) * size_t(aw);
            for (int ax = 0; ax < aw; ++ax) {
                if (count[ax] == 0) { // paper all around
                    a[3 * ax] = a[3 * ax + 1] = a[3 * ax + 2] = 0.f;
                    sc[ax] = 0.f;
                    continue;
                }
                const ushort *bx = box.data() + ax;
                const Cell &cell = cell_of(2 * ay, 2 * ax);
                float t[3];
                for (int k = 0; k < 3; ++k)
                    t[k] = cell.m[k] * float(bx[size_t(k) * size_t(aw)]) + 255.f * float(bx[size_t(3 + k) * size_t(aw)]);
                const float n = float(bx[size_t(6) * size_t(aw)]);
                const float third = (t[0] + t[1] + t[2]) * (1.f / 3.f);
                // Means over the 36 blocks of the 3 x 3 areas.
                const float d = (255.f * n - third) * (1.f / 36.f);
                float c0 = (t[0] - third) * (1.f / 36.f), c2 = (t[2] - third) * (1.f / 36.f), c1 = -c0 - c2;
                untint(c0, c1, c2, d, cell);
                a[3 * ax] = d;
                a[3 * ax + 1] = c0;
                a[3 * ax + 2] = c2;
                // A thin stroke among paper is pale on average; the floor of the score judges it.
                sc[ax] = d < 1.f ? 0.f : score(c0, c1, c2, std::max(d, paper_darkening), o.kind);
            }
        }
    });
    cv::dilate(score_map, nearby, cv::getStructuringElement(cv::MORPH_RECT, {nearby_box, nearby_box}),
               cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);

    // Per area that is coloured enough: whiten all of it where the colour around it is the
    // ink's, else only its pixels too light to be print. The colour around is the mean over the
    // 8 x 8 pixels centred on the area.
    cv::parallel_for_(cv::Range(0, ah), [&](const cv::Range &rows) {
        for (int ay = rows.start; ay < rows.end; ++ay) {
            const float *a = around.ptr<float>(ay), *s = score_map.ptr<float>(ay), *near = nearby.ptr<float>(ay);
            const uchar *m[4];
            for (int i = 0; i < 4; ++i)
                m[i] = blocks.mean.ptr<uchar>(std::clamp(2 * ay - 1 + i, 0, hh - 1));
            for (int ax = 0; ax < aw; ++ax) {
                if (s[ax] < threshold)
                    continue;
                int sum[3] = {0, 0, 0};
                for (int i = 0; i < 4; ++i)
                    for (int j = -1; j <= 2; ++j) {
                        const uchar *v = m[i] + 3 * std::clamp(2 * ax + j, 0, hw - 1);
                        sum[0] += v[0];
                        sum[1] += v[1];
                        sum[2] += v[2];
                    }
                const float qv[3] = {sum[0] * (1.f / 16.f), sum[1] * (1.f / 16.f), sum[2] * (1.f / 16.f)};
                const Cell &cell = cell_of(2 * ay, 2 * ax);
                float d, c[3];
                against_paper(qv, cell, d, c);
                bool keep_dark = false;
                if (d > paper_darkening) {
                    untint(c[0], c[1], c[2], d, cell);
                    const float D = a[3 * ax], k0 = a[3 * ax + 1], k2 = a[3 * ax + 2], k1 = -k0 - k2;
                    const float kk = k0 * k0 + k1 * k1 + k2 * k2;
                    // The share of the place's darkening that the ink of its surroundings explains.
                    const float own = (c[0] * k0 + c[1] * k1 + c[2] * k2) * D / (kk * d);
                    keep_dark = own < own_share || own * s[ax] < nearby_share * near[ax];
                }
                const int x_end = std::min(4 * ax + 4, W);
                for (int y = 4 * ay; y < std::min(4 * ay + 4, H); ++y) {
                    const uchar *p = result.ptr<uchar>(y);
                    for (int x = 4 * ax; x < x_end; ++x) {
                        if (keep_dark && ((29 * p[3 * x] + 150 * p[3 * x + 1] + 77 * p[3 * x + 2]) >> 8) <= print_luma)
                            continue;
                        apply(y, x);
                    }
                }
            }
        }
    });
}

} // namespace

double ink_colour_score(const cv::Vec3b &q, mv_ink_kind kind)
{
    const float mean = (q[0] + q[1] + q[2]) / 3.f;
    return score(q[0] - mean, q[1] - mean, q[2] - mean, 255.f - mean, kind);
}

double ink_threshold(int strength)
{
    // Halves every 25 steps: 0.4 at 0, 0.1 at 50, 0.025 at 100.
    return 0.1 * std::pow(2.0, (50 - std::clamp(strength, 0, 100)) / 25.0);
}

bool is_ink_colour(const cv::Vec3b &q, const InkOptions &o) { return ink_colour_score(q, o.kind) >= ink_threshold(o.strength); }

cv::Mat ink_mask(const cv::Mat &quotient, const cv::Mat &blur, const cv::Mat &result, const InkOptions &o)
{
    if (quotient.channels() != 3 || result.channels() != 3)
        return cv::Mat();
    cv::Mat mask(quotient.size(), CV_8UC1, cv::Scalar(0));
    InkBuffers buf;
    find_ink(quotient, blur, result, o, buf, [&](int y, int x) { mask.at<uchar>(y, x) = 255; });
    return mask;
}

void remove_ink(const cv::Mat &quotient, const cv::Mat &blur, cv::Mat &result, const InkOptions &o, InkBuffers *buffers)
{
    if (!o.remove || quotient.channels() != 3 || result.channels() != 3)
        return;
    InkBuffers own;
    // The decision reads `result` a pixel before it is whitened and never reads it again.
    find_ink(quotient, blur, result, o, buffers ? *buffers : own,
             [&](int y, int x) { result.at<cv::Vec3b>(y, x) = cv::Vec3b(255, 255, 255); });
}

InkOptions ink_options(const setting &s)
{
    InkOptions o;
    o.remove = s.base_ink_remove;
    o.kind = s.base_ink_kind;
    o.strength = s.base_ink_strength;
    return o;
}
