/*
 * Builds a PDF of one picture per page, embedding the pictures' compressed bytes where a PDF
 * reader can decode them as they are: JPEG frames become DCT streams, and the compressed rows of a
 * PNG become Flate streams with PNG predictors. Any other image is first encoded as PNG or JPEG.
 * Writer appends each page's image, content stream and page object to one buffer and records each
 * object's offset. finish then writes the page tree and catalogue under the ids 1 and 2 held back
 * for them, followed by the info object, the cross-reference table and the trailer. write_pdf runs
 * that order and returns an empty string on success, else a message.
 */
#include "pdf_pages.h"

#include <algorithm>
#include <exception>

#include "imaging/image_io.h"
#include "imaging/perspective.h"

namespace pdf {

namespace {

// 72 points per inch over 25.4 mm per inch, so A4's 210 mm gives about 595.28 points.
constexpr double points_per_mm = 72.0 / 25.4;
// What one QByteArray holds, less room for the page tree and the cross-reference table.
constexpr qint64 max_file_size = 2'000'000'000;

// Reads `bytes` bytes most significant first: {0x01, 0x02} with 2 gives 258.
quint32 big_endian(const uchar *p, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Reads the frame header of a JPEG that a PDF reader's DCT decoder takes: Huffman-coded
// baseline, extended or progressive, 8 bits, one or three components.
bool read_jpeg(const QByteArray &bytes, PageImage &out)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 n = bytes.size();
    // A JPEG must open with the start-of-image marker FF D8.
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return false;
    qint64 i = 2;
    // Each step needs the marker's two bytes and, for most markers, a two-byte length.
    while (i + 4 <= n) {
        if (p[i] != 0xFF)
            return false;
        const uchar marker = p[i + 1];
        // A run of 0xFF before a marker is padding: step one byte so the last 0xFF is read as the
        // marker's start.
        if (marker == 0xFF) { // fill byte
            ++i;
            continue;
        }
        // These markers stand alone, with no length field.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
            i += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) // end or scan before any frame header
            return false;
        // The length counts its own two bytes, so the segment spans 2 + length bytes from i.
        const qint64 length = big_endian(p + i + 2, 2);
        if (length < 2 || i + 2 + length > n)
            return false;
        // Start-of-frame markers are C0 to CF, except C4, C8 and CC, which are other segments.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Only C0, C1 and C2 pass. The 8 bytes are the length field, precision, height, width
            // and component count.
            if (marker > 0xC2 || length < 8)
                return false; // lossless, hierarchical or arithmetic-coded
            const uchar *f = p + i + 4;
            const int precision = f[0];
            const int height = int(big_endian(f + 1, 2));
            const int width = int(big_endian(f + 3, 2));
            const int components = f[5];
            // A height of 0, which would come later in the stream, is rejected along with
            // everything else the DCT path cannot take.
            if (precision != 8 || height <= 0 || width <= 0 || (components != 1 && components != 3))
                return false;
            out.width = width;
            out.height = height;
            out.channels = components;
            out.flate = false;
            // The whole file is kept: the DCT filter reads it as it is.
            out.data = bytes;
            return true;
        }
        i += 2 + length;
    }
    return false;
}

// Takes the compressed rows of a PNG: with PNG predictors they are what a PDF Flate stream of
// 8-bit gray or RGB samples holds, so they are embedded without being decoded.
bool read_png(const QByteArray &bytes, PageImage &out)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (!bytes.startsWith(QByteArray::fromRawData(signature, 8)))
        return false;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 n = bytes.size();
    qint64 i = 8;
    bool header = false, end = false;
    int width = 0, height = 0, channels = 0;
    QByteArray rows;
    // A chunk is a 4-byte length, a 4-byte type, its data and a 4-byte CRC, 12 bytes beyond the
    // data.
    while (i + 12 <= n && !end) {
        const qint64 length = big_endian(p + i, 4);
        const QByteArray type = bytes.mid(int(i + 4), 4);
        // Compared against what is left, so a huge length cannot push i past the end.
        if (length > n - i - 12)
            return false;
        const uchar *data = p + i + 8;
        if (!header) {
            if (type != "IHDR" || length != 13)
                return false;
            width = int(big_endian(data, 4));
            height = int(big_endian(data + 4, 4));
            const int depth = data[8], colour = data[9], interlace = data[12];
            // Only 8-bit gray (0) or RGB (2) with standard compression and filtering and no
            // interlacing match a Flate stream with predictor 15 row for row.
            if (width <= 0 || height <= 0 || depth != 8 || (colour != 0 && colour != 2) || data[10] != 0 ||
                data[11] != 0 || interlace != 0)
                return false;
            channels = colour == 0 ? 1 : 3;
            header = true;
        } else if (type == "IDAT") {
            // The IDAT chunks joined form one zlib stream. Other chunks are skipped.
            rows.append(reinterpret_cast<const char *>(data), int(length));
        } else if (type == "tRNS") {
            return false; // a transparent colour the page could not show
        } else if (type == "IEND") {
            end = true;
        }
        i += 12 + length;
    }
    if (!end || rows.isEmpty())
        return false;
    out.width = width;
    out.height = height;
    out.channels = channels;
    out.flate = true;
    out.data = rows;
    return true;
}

// True when every pixel's three channels are equal, so the picture can be stored as gray.
bool channels_agree(const cv::Mat &img)
{
    for (int r = 0; r < img.rows; ++r) {
        const auto *p = img.ptr<cv::Vec3b>(r);
        for (int c = 0; c < img.cols; ++c)
            if (p[c][0] != p[c][1] || p[c][1] != p[c][2])
                return false;
    }
    return true;
}

// Three decimals with trailing zeros and point stripped: 12.500 gives "12.5", 3.000 gives "3", and
// -0.000 gives "0".
QByteArray num(double v)
{
    QByteArray s = QByteArray::number(v, 'f', 3);
    while (s.contains('.') && (s.endsWith('0') || s.endsWith('.')))
        s.chop(1);
    return s == "-0" ? QByteArray("0") : s;
}

} // namespace

bool image_from_encoded(const QByteArray &bytes, PageImage &out)
{
    return read_jpeg(bytes, out) || read_png(bytes, out);
}

bool image_from_pixels(const cv::Mat &img, bool lossless, PageImage &out)
{
    try {
        if (img.empty() || img.depth() != CV_8U || (img.channels() != 1 && img.channels() != 3))
            return false;
        cv::Mat picture = img;
        // A gray picture held in three channels is stored as one channel, a third of the samples.
        if (img.channels() == 3 && channels_agree(img))
            cv::extractChannel(img, picture, 0);
        QByteArray bytes;
        // The JPEG encoder's default quality is 95, the quality the batch writes its JPEGs at.
        if (!image_io::encode(picture, lossless ? QStringLiteral(".png") : QStringLiteral(".jpg"), bytes))
            return false;
        // The encoder's output is parsed like any other file, to fill in the size and filter.
        return image_from_encoded(bytes, out);
    } catch (const std::exception &) {
        return false;
    }
}

bool image_from_result(const cv::Mat &img, const QString &ext, PageImage &out)
{
    const QString codec = image_io::codec_extension(ext.toLower());
    // Only JPEG and PNG results keep their own codec, so the PDF holds the same bytes as the
    // written file. Other formats fall back to JPEG.
    if (codec != QLatin1String(".jpg") && codec != QLatin1String(".jpeg") && codec != QLatin1String(".png"))
        return image_from_pixels(img, false, out);
    QByteArray bytes;
    return image_io::encode(img, codec, bytes) && image_from_encoded(bytes, out);
}

bool image_from_file(const QByteArray &bytes, PageImage &out)
{
    if (image_from_encoded(bytes, out))
        return true;
    const cv::Mat img = image_io::decode_color(bytes);
    // A PNG that read_png refuses (palette, 16-bit, alpha, interlaced) is re-encoded losslessly.
    // Anything else is re-encoded as JPEG.
    return image_from_pixels(img, bytes.startsWith("\x89PNG"), out);
}

bool paper_by_name(const QString &name, Paper &out)
{
    const QString wanted = name.trimmed().toLower();
    if (wanted.isEmpty())
        return false;
    for (const PaperSize &size : paper_sizes) {
        for (const char *text : {size.label, size.english}) {
            const QString label = QString::fromUtf8(text).toLower();
            // Matches either name, case-insensitively, in full or by its first word.
            if (label == wanted || label.section(' ', 0, 0) == wanted) {
                out = Paper{size.width_mm, size.height_mm};
                return true;
            }
        }
    }
    if (wanted == QLatin1String("letter")) {
        out = Paper{215.9, 279.4};
        return true;
    }
    if (wanted == QLatin1String("legal")) {
        out = Paper{215.9, 355.6};
        return true;
    }
    return false;
}

Placement place(const Paper &paper, int width, int height, double margin_mm)
{
    // The page's long side follows the picture's longer side. For example, A4 with a 10 mm margin
    // and a 2000 x 1000 picture gives a 841.89 x 595.28 page, an area of 785.2 x 538.6 and scale
    // min(0.3926, 0.5386) = 0.3926, so the picture is 785.2 x 392.6 at (28.35, 101.34).
    const double longer = std::max(paper.width_mm, paper.height_mm) * points_per_mm;
    const double shorter = std::min(paper.width_mm, paper.height_mm) * points_per_mm;
    Placement p;
    const bool across = width > height;
    p.page_w = across ? longer : shorter;
    p.page_h = across ? shorter : longer;
    const double margin = margin_mm * points_per_mm;
    const double area_w = std::max(0.0, p.page_w - 2 * margin);
    const double area_h = std::max(0.0, p.page_h - 2 * margin);
    // With no picture size only the page size is filled in.
    if (width <= 0 || height <= 0)
        return p;
    const double scale = std::min(area_w / width, area_h / height);
    p.w = width * scale;
    p.h = height * scale;
    p.x = (p.page_w - p.w) / 2;
    p.y = (p.page_h - p.h) / 2;
    return p;
}

Writer::Writer(const Paper &paper_, double margin_mm_) : paper(paper_), margin_mm(margin_mm_)
{
    // The second line's high bytes tell transfer programs that the file is binary.
    out = QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    // offsets[id - 1] is object id's position, so the first object begun gets id 3.
    offsets = {0, 0}; // the catalogue and the page tree are written last
}

int Writer::begin_object()
{
    // The offset is taken before the object's header, where the cross-reference table must point.
    offsets.append(out.size());
    const int id = offsets.size();
    out += QByteArray::number(id) + " 0 obj\n";
    return id;
}

bool Writer::reserve(qint64 picture_bytes, int pictures)
{
    // Each page's objects beside its picture take a few hundred bytes.
    const qint64 total = out.size() + picture_bytes + qint64(pictures) * 1024 + 4096;
    // Refuses when the estimate passes the limit, or when allocation throws.
    if (total > max_file_size)
        return false;
    try {
        out.reserve(int(total));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool Writer::add_page(const PageImage &image)
{
    if (image.width <= 0 || image.height <= 0 || (image.channels != 1 && image.channels != 3) || image.data.isEmpty())
        return false;
    if (out.size() + qint64(image.data.size()) + 4096 > max_file_size)
        return false;
    // If anything throws, the buffer and offsets are cut back to this point, so no half-written
    // page remains.
    const int size_before = out.size();
    const int offsets_before = offsets.size();
    try {
        const Placement at = place(paper, image.width, image.height, margin_mm);

        const int image_id = begin_object();
        out += "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(image.width) + " /Height " +
               QByteArray::number(image.height) + " /ColorSpace " +
               (image.channels == 1 ? "/DeviceGray" : "/DeviceRGB") + " /BitsPerComponent 8";
        if (image.flate)
            out += " /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors " + QByteArray::number(image.channels) +
                   " /BitsPerComponent 8 /Columns " + QByteArray::number(image.width) + " >>";
        else
            out += " /Filter /DCTDecode";
        out += " /Length " + QByteArray::number(image.data.size()) + " >>\nstream\n";
        out += image.data;
        out += "\nendstream\nendobj\n";

        // The cm matrix maps the image's unit square onto the placed rectangle, in points from the
        // lower left.
        const QByteArray content =
            "q " + num(at.w) + " 0 0 " + num(at.h) + " " + num(at.x) + " " + num(at.y) + " cm /Im0 Do Q";
        const int content_id = begin_object();
        out += "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream\nendobj\n";

        const int page_id = begin_object();
        out += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + num(at.page_w) + " " + num(at.page_h) +
               "] /Resources << /XObject << /Im0 " + QByteArray::number(image_id) + " 0 R >> /ProcSet [/PDF " +
               (image.channels == 1 ? "/ImageB" : "/ImageC") + "] >> /Contents " + QByteArray::number(content_id) +
               " 0 R >>\nendobj\n";
        page_ids.append(page_id);
        return true;
    } catch (const std::exception &) {
        out.truncate(size_before);
        while (offsets.size() > offsets_before)
            offsets.removeLast();
        return false;
    }
}

QByteArray Writer::finish()
{
    if (page_ids.isEmpty())
        return QByteArray();
    try {
        QByteArray kids;
        for (int id : page_ids)
            kids += QByteArray::number(id) + " 0 R ";
        // The page tree and catalogue fill the two offsets held back since the constructor.
        offsets[1] = out.size();
        out += "2 0 obj\n<< /Type /Pages /Kids [ " + kids + "] /Count " + QByteArray::number(page_ids.size()) +
               " >>\nendobj\n";
        offsets[0] = out.size();
        out += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
        const int info_id = begin_object();
        out += "<< /Producer (mvTavik) >>\nendobj\n";

        const qint64 xref = out.size();
        // One more entry than there are objects, for the free entry of object 0. Each entry is
        // exactly 20 bytes.
        out += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
        for (qint64 offset : offsets)
            out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        out += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R /Info " +
               QByteArray::number(info_id) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        QByteArray file;
        // The swap leaves the writer empty, and with page_ids cleared a second call returns an
        // empty array.
        file.swap(out);
        page_ids.clear();
        return file;
    } catch (const std::exception &) {
        return QByteArray();
    }
}

QString write_pdf(const QString &path, std::vector<PageImage> &images, const Paper &paper, double margin_mm)
{
    Writer writer(paper, margin_mm);
    qint64 picture_bytes = 0;
    for (const PageImage &image : images)
        picture_bytes += image.data.size();
    if (!writer.reserve(picture_bytes, int(images.size())))
        return QStringLiteral("无法生成PDF（页面过大或内存不足）");
    for (PageImage &image : images) {
        if (image.data.isEmpty())
            continue;
        if (!writer.add_page(image))
            return QStringLiteral("无法生成PDF（页面无效、过大或内存不足）");
        // Each image's bytes are released once copied, so pictures and PDF are not both held in
        // full.
        image = PageImage();
    }
    if (writer.pages() == 0)
        return QStringLiteral("没有可放入PDF的页面");
    const QByteArray bytes = writer.finish();
    if (bytes.isEmpty())
        return QStringLiteral("内存不足");
    switch (image_io::write_file_atomic(path, bytes)) {
    case image_io::WriteError::None:
        return QString();
    case image_io::WriteError::ReadOnly:
        return QStringLiteral("文件是只读的");
    case image_io::WriteError::CannotWrite:
        break;
    }
    return QStringLiteral("无法写入（文件夹不可写或磁盘已满）");
}

} // namespace pdf
