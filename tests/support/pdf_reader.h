/*
 * Checks a PDF byte array and loads it into `pages`, reading the cross-reference table, then Root,
 * Pages and each kid in order, with `read_page` filling one `PdfPage` per kid. The private helpers
 * `dict`, `stream_of`, `number`, `ref` and `name` work on `bytes` and `objects`. Only `read` sets
 * those two members, so the helpers mean nothing until it has run. `picture` is static and needs
 * only a filled `PdfPage`, not the reader.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QtEndian>

#include <opencv2/imgcodecs.hpp>

#include <cstdlib>

// Reads back the PDFs the program writes: the objects through the cross-reference table (whose
// every offset must point at its object), the page tree in order, and each page's box and
// picture. Not a general PDF reader: it knows the one layout the writer uses.
struct PdfPage {
    double width = 0, height = 0;          // the media box, in points
    double x = 0, y = 0, w = 0, h = 0;     // where the picture stands (its cm matrix)
    int image_width = 0, image_height = 0; // as the image dictionary says
    QString color_space;                   // "DeviceGray" or "DeviceRGB"
    QString filter;                        // "DCTDecode" or "FlateDecode"
    QByteArray stream;
};

class PdfReader
{
public:
    // False, with `error` set, when the file is not laid out as a PDF should be.
    bool read(const QByteArray &file)
    {
        bytes = file;
        if (!bytes.startsWith("%PDF-1.") || !bytes.trimmed().endsWith("%%EOF"))
            return fail("no PDF header or end");
        const int startxref = bytes.lastIndexOf("startxref");
        if (startxref < 0)
            return fail("no startxref");
        // Skips the nine letters of "startxref" and takes the next line as the offset, so
        // "startxref\n1234\n%%EOF" gives 1234. Text that is not a number gives 0, and the check
        // below then fails.
        const qint64 xref = bytes.mid(startxref + 9, 24).trimmed().split('\n').value(0).toLongLong();
        if (bytes.mid(int(xref), 5) != "xref\n")
            return fail("startxref does not point at the table");
        const QList<QByteArray> lines = bytes.mid(int(xref)).split('\n');
        const int count = lines.value(1).split(' ').value(1).toInt();
        for (int id = 1; id < count; ++id) {
            const QByteArray entry = lines.value(2 + id);
            // Once the line feed is split off, an in-use entry such as "0000000017 00000 n " is 19
            // bytes long, and its first ten digits are the byte offset.
            if (entry.size() != 19 || !entry.endsWith(" n "))
                return fail("bad table entry " + QString::number(id));
            const int offset = entry.left(10).toInt();
            const QByteArray head = QByteArray::number(id) + " 0 obj\n";
            if (bytes.mid(offset, head.size()) != head)
                return fail("table entry does not point at object " + QString::number(id));
            // Stores the position just past the object header, which is where `dict` and
            // `stream_of` begin reading.
            objects.insert(id, offset + head.size());
        }
        const QByteArray trailer = bytes.mid(bytes.lastIndexOf("trailer"));
        const int root = ref(trailer, "Root");
        const int tree = ref(dict(root), "Pages");
        const QByteArray tree_dict = dict(tree);
        const QRegularExpression kid("(\\d+) 0 R");
        const QString kids = QString::fromLatin1(tree_dict.mid(tree_dict.indexOf("/Kids")));
        // Takes only the references before the first ']' after /Kids, so `pages` follows the order
        // of the array.
        auto it = kid.globalMatch(kids.left(kids.indexOf(']')));
        while (it.hasNext()) {
            const int page_id = it.next().captured(1).toInt();
            PdfPage page;
            if (!read_page(page_id, page))
                return false;
            pages << page;
        }
        // `number` gives 0 when /Count is absent, so a tree with kids but no count fails here.
        if (number(tree_dict, "Count") != pages.size())
            return fail("page count disagrees with the kids");
        return true;
    }

    // The page's picture decoded: the JPEG through the image decoder, the Flate rows through
    // zlib and the PNG predictors. Empty when it cannot be decoded.
    static cv::Mat picture(const PdfPage &page)
    {
        const int channels = page.color_space == "DeviceGray" ? 1 : 3;
        if (page.filter == "DCTDecode") {
            // Wraps the stream bytes in a one-row matrix without copying them. `imdecode` only
            // reads them, so the `const_cast` does not lead to any write.
            const cv::Mat buf(1, page.stream.size(), CV_8UC1, const_cast<char *>(page.stream.constData()));
            return cv::imdecode(buf, cv::IMREAD_UNCHANGED);
        }
        const int row = page.image_width * channels;
        QByteArray sized(4, '\0');
        // `qUncompress` expects the uncompressed length as four big-endian bytes before the zlib
        // data. Each row also carries one filter byte, so a 100-pixel-wide RGB picture of 50 rows
        // expects (300 + 1) * 50 = 15050 bytes.
        qToBigEndian<quint32>(quint32((row + 1) * page.image_height), sized.data());
        const QByteArray raw = qUncompress(sized + page.stream);
        if (raw.size() != (row + 1) * page.image_height)
            return {};
        cv::Mat img(page.image_height, page.image_width, CV_8UC(channels));
        for (int y = 0; y < page.image_height; ++y) {
            const auto *in = reinterpret_cast<const uchar *>(raw.constData()) + y * (row + 1);
            uchar *out = img.ptr(y);
            // a, b and c are the left, upper and upper-left bytes of output already decoded, one
            // pixel back per channel. Each is 0 outside the picture, as the PNG filters define
            // them.
            const uchar *up = y > 0 ? img.ptr(y - 1) : nullptr;
            for (int i = 0; i < row; ++i) {
                const int a = i >= channels ? out[i - channels] : 0;
                const int b = up ? up[i] : 0;
                const int c = up && i >= channels ? up[i - channels] : 0;
                int predicted = 0;
                switch (in[0]) {
                case 0: predicted = 0; break;
                case 1: predicted = a; break;
                case 2: predicted = b; break;
                case 3: predicted = (a + b) / 2; break;
                case 4: {
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    // Picks the neighbour nearest to a + b - c, with ties going to a, then b. For
                    // a=10, b=20, c=15: p=15, pa=5, pb=5, pc=0, so the result is c.
                    predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    break;
                }
                default: return {};
                }
                // The sum wraps modulo 256 through the cast, as PNG filtering requires.
                out[i] = uchar(in[1 + i] + predicted);
            }
        }
        return img;
    }

    QList<PdfPage> pages;
    QString error;

private:
    bool fail(const QString &why)
    {
        error = why;
        return false;
    }
    QByteArray dict(int id) const
    {
        // An unknown id yields an empty dictionary, so `number` then reads 0 and `ref` reads 0
        // from it.
        const int at = objects.value(id, -1);
        if (at < 0)
            return QByteArray();
        // The writer ends an object's own dictionary, and only that, with ">>" and a line feed.
        const int end = bytes.indexOf(">>\n", at);
        return end < 0 ? QByteArray() : bytes.mid(at, end + 3 - at);
    }
    static double number(const QByteArray &dict, const char *key)
    {
        const QRegularExpression re(QStringLiteral("/%1 (-?[0-9.]+)").arg(QLatin1String(key)));
        return re.match(QString::fromLatin1(dict)).captured(1).toDouble();
    }
    static int ref(const QByteArray &dict, const char *key)
    {
        const QRegularExpression re(QStringLiteral("/%1 (\\d+) 0 R").arg(QLatin1String(key)));
        return re.match(QString::fromLatin1(dict)).captured(1).toInt();
    }
    static QString name(const QByteArray &dict, const char *key)
    {
        const QRegularExpression re(QStringLiteral("/%1 /(\\w+)").arg(QLatin1String(key)));
        return re.match(QString::fromLatin1(dict)).captured(1);
    }
    QByteArray stream_of(int id) const
    {
        const QByteArray d = dict(id);
        // The stream data begins right after the dictionary's ">>\n" and "stream\n". The check
        // below then requires "\nendstream" exactly /Length bytes later, so a wrong /Length or an
        // unknown object gives an empty result.
        const int at = objects.value(id) + d.size() + 7; // after "stream\n"
        const int length = int(number(d, "Length"));
        if (d.isEmpty() || bytes.mid(at - 7, 7) != "stream\n" || bytes.mid(at + length, 10) != "\nendstream")
            return QByteArray();
        return bytes.mid(at, length);
    }
    bool read_page(int id, PdfPage &page)
    {
        const QByteArray d = dict(id);
        const QRegularExpression box("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]");
        const auto m = box.match(QString::fromLatin1(d));
        if (!d.contains("/Type /Page ") || !m.hasMatch())
            return fail("page " + QString::number(id) + " lacks its type or box");
        page.width = m.captured(1).toDouble();
        page.height = m.captured(2).toDouble();
        const QByteArray content = stream_of(ref(d, "Contents"));
        // The content stream must be exactly one drawing of /Im0, scaled to w by h and moved to x,
        // y. Any other content fails the match, since ^ and $ anchor the whole stream.
        const QRegularExpression cm("^q ([0-9.]+) 0 0 ([0-9.]+) ([0-9.]+) ([0-9.]+) cm /Im0 Do Q$");
        const auto c = cm.match(QString::fromLatin1(content));
        if (!c.hasMatch())
            return fail("page " + QString::number(id) + " draws no picture");
        page.w = c.captured(1).toDouble();
        page.h = c.captured(2).toDouble();
        page.x = c.captured(3).toDouble();
        page.y = c.captured(4).toDouble();
        // The image object is found through the /Im0 entry in the page's own dictionary.
        const int image = ref(d, "Im0");
        const QByteArray img = dict(image);
        page.image_width = int(number(img, "Width"));
        page.image_height = int(number(img, "Height"));
        page.color_space = name(img, "ColorSpace");
        page.filter = name(img, "Filter");
        page.stream = stream_of(image);
        // `picture` decodes only 8-bit components, so any other depth is refused here.
        if (page.stream.isEmpty() || number(img, "BitsPerComponent") != 8)
            return fail("page " + QString::number(id) + " has no usable picture");
        return true;
    }

    QByteArray bytes;
    QMap<int, int> objects; // id -> first byte after "N 0 obj\n"
};
