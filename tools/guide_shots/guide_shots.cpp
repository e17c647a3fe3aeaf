// Redraws the screenshots of the user guide (docs/GUIDE.md) from the real window:
//   guide_shots OUTPUT_FOLDER
// Generated photographs of answered exam pages are opened in the window, which is driven through
// its own controls (perspective correction, background removal with the coloured-ink option, a
// batch with its PDF) and grabbed at each step. scripts/guide_shots.sh builds and runs it on the
// offscreen platform; under xvfb-run it works alike.
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QHash>
#include <QListWidget>
#include <QMimeData>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QUrl>

#include <climits>
#include <cstdio>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "app/mycv.h"
#include "app/resources.h"
#include "support/ink_page.h"
#include "support/synthetic_photo.h"

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The shot with a palette of 256 colours found by k-means over a sample of its pixels: a
// screenshot's flat colours need few entries and the photograph's shades share the rest, so
// the picture stays close to the window's while the file shrinks to a fraction.
QImage paletted(const QImage &shot)
{
    QImage rgb = shot.convertToFormat(QImage::Format_RGB32);
    const cv::Mat bgra(rgb.height(), rgb.width(), CV_8UC4, rgb.bits(), size_t(rgb.bytesPerLine()));
    cv::Mat pixels;
    bgra.reshape(1, int(bgra.total())).colRange(0, 3).convertTo(pixels, CV_32F);
    cv::Mat sample;
    for (int i = 0; i < pixels.rows; i += 7)
        sample.push_back(pixels.row(i));
    cv::Mat labels, centres;
    cv::setRNGSeed(1);
    cv::kmeans(sample, 256, labels, cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 20, 0.5), 1,
               cv::KMEANS_PP_CENTERS, centres);
    QVector<QRgb> table;
    for (int k = 0; k < centres.rows; ++k) {
        const float *c = centres.ptr<float>(k);
        table << qRgb(cvRound(c[2]), cvRound(c[1]), cvRound(c[0]));
    }
    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(table);
    QHash<QRgb, uchar> nearest; // a window repeats few colours many times
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *index = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb colour = line[x] | 0xff000000u;
            auto known = nearest.constFind(colour);
            if (known == nearest.constEnd()) {
                int best = 0, best_d = INT_MAX;
                for (int k = 0; k < table.size(); ++k) {
                    const int dr = qRed(colour) - qRed(table[k]), dg = qGreen(colour) - qGreen(table[k]),
                              db = qBlue(colour) - qBlue(table[k]);
                    const int d = dr * dr + dg * dg + db * db;
                    if (d < best_d)
                        best_d = d, best = k;
                }
                known = nearest.insert(colour, uchar(best));
            }
            index[x] = *known;
        }
    }
    return out;
}

bool shoot(mycv &w, const QDir &out, const char *name)
{
    settle();
    // Quality 0 is the strongest compression of the PNG writer.
    const bool ok = paletted(w.grab().toImage()).save(out.filePath(name), "PNG", 0);
    if (!ok)
        std::fprintf(stderr, "guide_shots: cannot write %s\n", qPrintable(out.filePath(name)));
    return ok;
}

// Answered exam pages lying on a table, each photographed at its own slant.
QStringList write_photos(const QDir &folder)
{
    const std::array<cv::Point2f, 4> slants[3] = {
        {cv::Point2f(260, 250), cv::Point2f(170, 2180), cv::Point2f(1560, 190), cv::Point2f(1660, 2250)},
        {cv::Point2f(200, 180), cv::Point2f(230, 2230), cv::Point2f(1600, 230), cv::Point2f(1570, 2200)},
        {cv::Point2f(150, 300), cv::Point2f(250, 2260), cv::Point2f(1520, 160), cv::Point2f(1700, 2150)},
    };
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        const cv::Mat page = ink_page(unsigned(3 + i), cv::Size(1500, 2000)).photo;
        const cv::Mat photo = photographed(page, cv::Size(1800, 2400), slants[i], unsigned(i + 1));
        const QString path = folder.filePath(QStringLiteral("exam-%1.jpg").arg(i + 1));
        if (!cv::imwrite(path.toStdString(), photo, {cv::IMWRITE_JPEG_QUALITY, 90}))
            return {};
        paths << path;
    }
    return paths;
}

// Files dropped on the window from a file manager.
void drop_files(mycv &w, const QStringList &paths)
{
    QString text;
    for (const QString &p : paths)
        text += QUrl::fromLocalFile(p).toString() + '\n';
    QMimeData mime;
    mime.setText(text);
    // Qt delivers a drop only to the widget that accepted the drag's entry.
    const QPoint at = w.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: guide_shots OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1])));
    if (!out.exists()) {
        std::fprintf(stderr, "guide_shots: no folder %s\n", argv[1]);
        return 2;
    }
    mv_init_resources();
    // The look of a desktop with the usual 9-point font, whatever the platform offers.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(QFont(QApplication::font().family(), 9));

    // The window keeps config.ini in its working folder, and the batch writes below it.
    QTemporaryDir work;
    if (!work.isValid() || !QDir::setCurrent(work.path()) || !QDir(work.path()).mkpath(QStringLiteral("photos")))
        return 1;
    const QStringList photos = write_photos(QDir(work.filePath(QStringLiteral("photos"))));
    if (photos.isEmpty())
        return 1;

    setting eset;
    mycv w(eset);
    w.actionEnglish->trigger();
    w.dock_files->hide();
    w.resize(1222, 709);
    w.show();
    settle();

    // Open a photo and switch perspective correction on: the page's corners are found and shown.
    if (!w.open_img(photos[0]))
        return 1;
    w.tabWidget->setCurrentIndex(1);
    w.tab_fix_cb_transform->click();
    if (!shoot(w, out, "guide_correct.png"))
        return 1;

    // Straighten it, then remove the background and the coloured handwriting.
    w.tab_fix_apply->click();
    w.tbar_ink_remove->click();
    w.tbtn_tavik->click();
    w.tbtn_ZoomWindow->click();
    w.tbox_fix->setCurrentIndex(1);
    if (!shoot(w, out, "guide_clean.png"))
        return 1;

    // A batch of the three photos: straighten and clean each, and make one PDF of them.
    w.tabWidget->setCurrentIndex(0);
    drop_files(w, photos);
    const Qt::CheckState ticks[] = {Qt::Checked, Qt::Unchecked, Qt::Unchecked, Qt::Unchecked, Qt::Checked};
    for (int row = 0; row < 5; ++row)
        w.tab_bat_lst_dolist->item(row)->setCheckState(ticks[row]);
    w.tab_bat_output_path->setText(QStringLiteral("./output/"));
    w.tab_bat_cb_pdf->click();
    w.tbox_fix->setCurrentIndex(0);
    if (!shoot(w, out, "guide_batch.png"))
        return 1;
    return 0;
}
