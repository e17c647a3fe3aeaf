/*
 * Recognises an image format from its leading signature bytes and reads the width and height its
 * header announces, without decoding any pixel. probe picks one reader per signature. Binary
 * readers go through Bytes, whose every out-of-range read yields 0, so a short or damaged header
 * ends as size (0, 0) rather than as a read past the buffer. Text headers are tokenised from at
 * most 4096 bytes, and every size passes through size_of. Only the JPEG reader also walks its
 * segments to flag a file whose scan data never ends.
 */
#include "image_header.h"

#include <QByteArrayList>

#include <cstdint>
#include <cstring>

namespace image_header {

namespace {

// Bounds-checked reads: a damaged header must never read past the bytes it has.
class Bytes
{
public:
    // Points into the array's data without copying it, so the QByteArray must outlive this object.
    explicit Bytes(const QByteArray &b) : d(reinterpret_cast<const uint8_t *>(b.constData())), n(b.size()) {}
    long long size() const { return n; }
    bool has(long long at, long long count) const { return at >= 0 && count >= 0 && at + count <= n; }
    uint32_t u8(long long at) const { return has(at, 1) ? d[at] : 0; }
    uint32_t be16(long long at) const { return has(at, 2) ? (uint32_t(d[at]) << 8) | d[at + 1] : 0; }
    uint32_t le16(long long at) const { return has(at, 2) ? (uint32_t(d[at + 1]) << 8) | d[at] : 0; }
    uint32_t be32(long long at) const { return has(at, 4) ? (be16(at) << 16) | be16(at + 2) : 0; }
    uint32_t le32(long long at) const { return has(at, 4) ? (le16(at + 2) << 16) | le16(at) : 0; }
    // The third byte goes on top of a little-endian pair: bytes 01 02 03 give 0x030201.
    uint32_t le24(long long at) const { return has(at, 3) ? (uint32_t(d[at + 2]) << 16) | le16(at) : 0; }
    bool starts(long long at, const char *magic) const
    {
        const long long len = static_cast<long long>(std::strlen(magic));
        return has(at, len) && std::memcmp(d + at, magic, size_t(len)) == 0;
    }
    const uint8_t *data() const { return d; }

private:
    const uint8_t *d;
    long long n;
};

cv::Size size_of(long long w, long long h)
{
    // Anything beyond int is refused by the limits anyway; keep it recognisably huge.
    const long long cap = 1LL << 30;
    // 5,000,000,000 comes back as 1,073,741,824, still above max_side, so fits() refuses it and no
    // int cast wraps.
    return cv::Size(int(w > cap ? cap : w), int(h > cap ? cap : h));
}

bool is_sof(uint32_t m)
{
    // The frame markers from C0 to CF, except three others that share the range.
    return (m >= 0xC0 && m <= 0xCF) && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

Info jpeg(const Bytes &b)
{
    Info info;
    info.format = Format::Jpeg;
    long long at = 2;
    long long scan = -1;
    while (b.has(at, 2)) {
        if (b.u8(at) != 0xFF) {
            at += 1; // tolerate garbage between segments as decoders do
            continue;
        }
        const uint32_t m = b.u8(at + 1);
        if (m == 0xFF) {
            at += 1; // fill byte
            continue;
        }
        // These markers stand alone with no length field, so only their two bytes are skipped.
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            at += 2;
            continue;
        }
        if (m == 0xD9)
            break;
        const long long len = b.be16(at + 2);
        // The length counts its own two bytes, so a value under 2 marks a damaged segment and the
        // walk stops.
        if (len < 2)
            break;
        if (is_sof(m) && info.size.area() == 0)
            info.size = size_of(b.be16(at + 7), b.be16(at + 5));
        if (m == 0xDA) {
            // scan is the first byte after the scan header: a header FF DA 00 0C at offset 100
            // gives 114.
            scan = at + 2 + len;
            break;
        }
        at += 2 + len;
    }
    // With no scan header the file ends before any image data, so it counts as truncated; a size
    // already read is kept.
    if (scan < 0) {
        info.truncated = true;
        return info;
    }
    // Inside scan data every 0xFF is followed by 0x00 or a restart marker, so the first
    // FF D9 after the scan header is the end of the image.
    const QByteArray tail = QByteArray::fromRawData(reinterpret_cast<const char *>(b.data()) + scan, int(b.size() - scan));
    info.truncated = !tail.contains(QByteArray("\xFF\xD9", 2));
    return info;
}

Info png(const Bytes &b)
{
    Info info;
    info.format = Format::Png;
    // The 8-byte signature is followed by the first chunk's 4-byte length, so IHDR's type sits at
    // 12 and its big-endian width and height sit at 16 and 20.
    if (b.starts(12, "IHDR"))
        info.size = size_of(b.be32(16), b.be32(20));
    return info;
}

Info bmp(const Bytes &b)
{
    Info info;
    info.format = Format::Bmp;
    const uint32_t header = b.le32(14);
    // The value at 14 is the info header's size. A 12-byte header stores 16-bit sides, and one of
    // 40 bytes or more stores signed 32-bit sides; any other size leaves (0, 0).
    if (header == 12) {
        info.size = size_of(b.le16(18), b.le16(20));
    } else if (header >= 40 && b.has(22, 4)) {
        const long long w = int32_t(b.le32(18));
        const long long h = int32_t(b.le32(22));
        // A negative side is taken by its magnitude: a height of -480 gives 480.
        info.size = size_of(w < 0 ? -w : w, h < 0 ? -h : h);
    }
    return info;
}

Info tiff(const Bytes &b)
{
    Info info;
    info.format = Format::Tiff;
    // 'I' selects little-endian and anything else big-endian; probe only calls this reader for II
    // or MM.
    const bool le = b.u8(0) == 'I';
    auto u16 = [&](long long at) { return le ? b.le16(at) : b.be16(at); };
    auto u32 = [&](long long at) { return le ? b.le32(at) : b.be32(at); };
    const long long ifd = u32(4);
    const long long count = u16(ifd);
    // The whole entry table must lie in range before any entry is read; otherwise the size stays
    // (0, 0).
    if (!b.has(ifd, 2 + count * 12))
        return info;
    long long w = 0, h = 0;
    for (long long i = 0; i < count; ++i) {
        const long long e = ifd + 2 + i * 12;
        const uint32_t tag = u16(e), type = u16(e + 2);
        // Each 12-byte entry holds its tag and type, with the value at +8: 16-bit for type 3 and
        // 32-bit for type 4. Other types give 0, as does a missing tag, which leaves the area
        // zero.
        const uint32_t value = type == 3 ? u16(e + 8) : type == 4 ? u32(e + 8) : 0;
        if (tag == 256)
            w = value;
        else if (tag == 257)
            h = value;
    }
    info.size = size_of(w, h);
    return info;
}

Info webp(const Bytes &b)
{
    Info info;
    info.format = Format::WebP;
    if (b.starts(12, "VP8 ") && b.has(26, 4)) {
        // Only the low 14 bits of each 16-bit field are the side.
        info.size = size_of(b.le16(26) & 0x3FFF, b.le16(28) & 0x3FFF);
    } else if (b.starts(12, "VP8L") && b.has(21, 4)) {
        const uint32_t bits = b.le32(21);
        // Two 14-bit fields each store a side minus one: low bits of 639 give a width of 640.
        info.size = size_of((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
    } else if (b.starts(12, "VP8X") && b.has(24, 6)) {
        info.size = size_of(static_cast<long long>(b.le24(24)) + 1, static_cast<long long>(b.le24(27)) + 1);
    }
    return info;
}

// The whitespace-separated tokens of a text header, comments skipped, at most `count` of them.
QByteArrayList text_tokens(const QByteArray &bytes, int from, int count)
{
    QByteArrayList tokens;
    QByteArray token;
    // Only 4096 bytes after `from` are searched, so a header that spreads further gives fewer
    // tokens.
    const int end = std::min<int>(bytes.size(), from + 4096);
    for (int i = from; i < end && tokens.size() < count; ++i) {
        const char c = bytes[i];
        // A comment runs to the end of its line; the loop's ++i then steps past the line break.
        if (c == '#') {
            while (i < end && bytes[i] != '\n' && bytes[i] != '\r')
                ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            if (!token.isEmpty())
                tokens << token;
            token.clear();
        } else {
            token += c;
        }
    }
    // The last token may end at the limit or at the data's end, with no whitespace after it.
    if (!token.isEmpty() && tokens.size() < count)
        tokens << token;
    return tokens;
}

long long number(const QByteArray &token)
{
    bool ok = false;
    const long long v = token.toLongLong(&ok);
    // A negative or unreadable number becomes 0, which makes the area zero.
    return ok && v >= 0 ? v : 0;
}

Info pnm(const QByteArray &bytes)
{
    Info info;
    info.format = Format::Pnm;
    // PAM names its fields; the other P kinds give width and height as the first two tokens after
    // the magic.
    if (bytes[1] == '7') {
        // PAM: "WIDTH n" and "HEIGHT n" lines before ENDHDR.
        const QByteArrayList t = text_tokens(bytes, 2, 40);
        long long w = 0, h = 0;
        // i + 1 < size keeps the value token in range, and a later WIDTH or HEIGHT overrides an
        // earlier one.
        for (int i = 0; i + 1 < t.size(); ++i) {
            if (t[i] == "WIDTH")
                w = number(t[i + 1]);
            else if (t[i] == "HEIGHT")
                h = number(t[i + 1]);
        }
        info.size = size_of(w, h);
        return info;
    }
    // Tokens start at offset 2, after the P and its digit: P6 640 480 255 gives 640 and 480.
    const QByteArrayList t = text_tokens(bytes, 2, 2);
    if (t.size() == 2)
        info.size = size_of(number(t[0]), number(t[1]));
    return info;
}

Info pfm(const QByteArray &bytes)
{
    Info info;
    info.format = Format::Pfm;
    const QByteArrayList t = text_tokens(bytes, 2, 2);
    if (t.size() == 2)
        info.size = size_of(number(t[0]), number(t[1]));
    return info;
}

Info hdr(const QByteArray &bytes)
{
    Info info;
    info.format = Format::Hdr;
    // Header lines up to an empty line, then the resolution line such as "-Y 480 +X 640".
    const int blank = bytes.indexOf("\n\n");
    // A missing blank line, or one beyond the first 64 KiB, leaves (0, 0).
    if (blank < 0 || blank > 65536)
        return info;
    const int line_end = bytes.indexOf('\n', blank + 2);
    const QByteArray line = bytes.mid(blank + 2, (line_end < 0 ? bytes.size() : line_end) - blank - 2);
    // simplified() folds runs of whitespace, so the line must split into exactly four tokens.
    const QByteArrayList t = line.simplified().split(' ');
    if (t.size() != 4)
        return info;
    long long w = 0, h = 0;
    for (int i = 0; i < 4; i += 2) {
        // The axis comes from the label's last letter, so either order works: +X 640 -Y 480 gives
        // 640 by 480 as well.
        if (t[i].endsWith('X'))
            w = number(t[i + 1]);
        else if (t[i].endsWith('Y'))
            h = number(t[i + 1]);
    }
    info.size = size_of(w, h);
    return info;
}

} // namespace

Info probe(const QByteArray &bytes)
{
    const Bytes b(bytes);
    // Signatures are tested in this order and the first match wins.
    if (b.starts(0, "\xFF\xD8"))
        return jpeg(b);
    if (b.starts(0, "\x89PNG\r\n\x1A\n"))
        return png(b);
    if (b.starts(0, "BM"))
        return bmp(b);
    // Classic TIFF only; BigTIFF is not taken.
    if (b.has(0, 4) && ((b.u8(0) == 'I' && b.u8(1) == 'I' && b.le16(2) == 42) ||
                        (b.u8(0) == 'M' && b.u8(1) == 'M' && b.be16(2) == 42)))
        return tiff(b);
    if (b.starts(0, "RIFF") && b.starts(8, "WEBP"))
        return webp(b);
    if (b.starts(0, "GIF87a") || b.starts(0, "GIF89a")) {
        Info info;
        info.format = Format::Gif;
        // The logical screen's width and height are little-endian 16-bit values at 6 and 8.
        info.size = size_of(b.le16(6), b.le16(8));
        return info;
    }
    // A size of at least 3 keeps bytes[1] in range; the digit range covers P1 to P7, so PF and Pf
    // fall through to the next test.
    if (bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '7')
        return pnm(bytes);
    if (b.starts(0, "PF") || b.starts(0, "Pf"))
        return pfm(bytes);
    if (b.starts(0, "\x59\xA6\x6A\x95")) {
        Info info;
        info.format = Format::SunRaster;
        info.size = size_of(b.be32(4), b.be32(8));
        return info;
    }
    if (b.starts(0, "#?RADIANCE") || b.starts(0, "#?RGBE"))
        return hdr(bytes);
    // Anything unrecognised comes back as Format::Unknown with size (0, 0).
    return {};
}

} // namespace image_header
