#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

#include <opencv2/core.hpp>

// A PDF of page pictures, written by the program itself. Each picture is embedded at its own
// pixel size and never resampled: a JPEG as its own bytes (DCTDecode), a PNG's compressed rows as
// they stand (FlateDecode with PNG predictors, lossless), gray as one channel (DeviceGray).
// Qt's PDF engine cannot stand in here: it turns gray pictures into colour and re-encodes every
// picture as a JPEG of its own quality.
namespace pdf {

// One page's picture as the file embeds it.
struct PageImage {
    int width = 0;
    int height = 0;
    int channels = 0;   // 1 gray, 3 colour
    bool flate = false; // a PNG's rows; otherwise a JPEG file
    QByteArray data;
};

// Takes a JPEG (baseline or progressive, 8 bits, gray or colour) or a PNG (8 bits, gray or
// colour, not interlaced) as it stands. False for any other bytes or form.
bool image_from_encoded(const QByteArray &bytes, PageImage &out);

// A picture in pixels, as a PNG (lossless) or as a JPEG of the encoder's default quality, 95.
// A three-channel picture whose channels agree everywhere becomes a gray page.
bool image_from_pixels(const cv::Mat &img, bool lossless, PageImage &out);

// A batch result as a file of its source's extension would hold it: a ".jpg", ".jpeg" or
// ".jfif" result as that JPEG, a ".png" result as that PNG, any other one as a JPEG (quality 95).
bool image_from_result(const cv::Mat &img, const QString &ext, PageImage &out);

// A written result file: its JPEG or PNG bytes as they stand; another format is decoded and
// embedded as a JPEG (quality 95), or losslessly when the bytes are a PNG of a rarer form.
bool image_from_file(const QByteArray &bytes, PageImage &out);

struct Paper {
    double width_mm = 210;
    double height_mm = 297;
};

// A paper by name: the size list's entries by short name ("A4", "B5") or whole label in either
// language, and the North American "Letter" (215.9 x 279.4 mm) and "Legal" (215.9 x 355.6 mm).
// Case does not matter.
bool paper_by_name(const QString &name, Paper &out);

// Where a picture stands on its page, in points (1/72 inch), origin at the page's lower left.
struct Placement {
    double page_w = 0, page_h = 0;
    double x = 0, y = 0, w = 0, h = 0;
};

// The paper turned to the picture (a picture wider than high gets the paper's longer side across,
// any other the shorter), the picture as large as its aspect ratio allows inside `margin_mm` on
// every side, and centred.
Placement place(const Paper &paper, int width, int height, double margin_mm);

// Builds the file in memory, page after page. A page's picture may be dropped once added.
class Writer
{
public:
    explicit Writer(const Paper &paper, double margin_mm = 10);

    // False when the picture is not a usable one or the file would outgrow what one byte array
    // holds (about 2 GB).
    bool add_page(const PageImage &image);
    int pages() const { return page_ids.size(); }
    // Makes room for pictures of this many bytes at once, so that the file is not moved as it
    // grows. False when they would not fit.
    bool reserve(qint64 picture_bytes, int pictures);

    // The whole file, once; the writer is spent then. Empty without a page (a PDF needs one) or
    // when memory ran out.
    QByteArray finish();

private:
    int begin_object();
    Paper paper;
    double margin_mm;
    QByteArray out;
    QList<qint64> offsets; // of objects 1, 2, ...; 1 and 2 (catalogue, page tree) come last
    QList<int> page_ids;
};

// Writes one PDF of the pictures at `path` in one step (see image_io::write_file_atomic): nothing
// of it is left when it cannot be completed. Empty pictures are skipped; each one is dropped once
// it is in the file. Empty, or why no file was written.
QString write_pdf(const QString &path, std::vector<PageImage> &images, const Paper &paper, double margin_mm = 10);

} // namespace pdf
