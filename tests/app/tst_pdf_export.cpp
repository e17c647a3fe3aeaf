/*
 * Exercises PDF export through the main window: the single-document action that asks for a paper
 * and a file name, and the batch option that gathers every result into one PDF. Each test builds a
 * `Window` whose dialog hooks record what they are asked and return preset answers, so no real
 * dialog opens. The test drives the window, then reads the written file back with `PdfReader` to
 * check page size, placement, encoding and pixels. The chosen paper is stored in
 * `setting::sys_pdf_paper`, and both the export dialog and the batch paper list read and write it.
 */
#include <QtTest>

#include <QPainter>
#include <QStatusBar>
#include <QThread>

#include <opencv2/imgproc.hpp>

#include "app/mycv.h"
#include "app/resources.h"
#include "canvas/img_win.h"
#include "support/pdf_reader.h"
#include "test_support.h"

namespace {

// PDF points per millimetre, since a point is 1/72 inch: 210 mm is 210 * pt, about 595.28 points.
constexpr double pt = 72.0 / 25.4;

// Builds a deterministic noise picture: the same variant always gives the same pixels, and
// different variants give different pictures.
cv::Mat picture(int w, int h, int variant)
{
    cv::Mat img(h, w, CV_8UC3);
    // Values stay between 60 and 250, so a pure black pixel can only come from a stroke painted
    // later.
    cv::RNG(variant).fill(img, cv::RNG::UNIFORM, 60, 250);
    return img;
}

// One main window with its own work folder and settings, its dialogs replaced by the recording
// lambdas set up in the constructor.
struct Window {
    WorkDir wd;
    setting eset;
    mycv w{eset};
    // What the dialogs are asked and answer.
    QStringList papers_offered;
    // Starts at -1 so a test can tell whether the paper dialog was shown at all.
    int paper_current = -1;
    // Index 4 is A4 in the paper list, per the first test's check; -1 stands for a cancelled
    // dialog.
    int paper_answer = 4;
    QString file_suggested;
    // Left empty, it makes the file dialog act as cancelled.
    QString file_answer;
    int file_asked = 0;
    QStringList messages;

    Window()
    {
        // Records the offered list and the preselected index, then answers with `paper_answer`.
        w.pick_pdf_paper = [this](const QStringList &papers, int current) {
            papers_offered = papers;
            paper_current = current;
            return paper_answer;
        };
        // Counts every question so a test can prove the file dialog was skipped after a cancelled
        // paper choice.
        w.pick_pdf_file = [this](const QString &suggested) {
            file_suggested = suggested;
            ++file_asked;
            return file_answer;
        };
        w.show_message = [this](const QString &title, const QString &text) { messages << title + "|" + text; };
    }
    // Encodes `img` in the given format and writes it into the work folder, returning the full
    // path for `open_img`.
    QString make(const QString &name, const cv::Mat &img, const char *format)
    {
        const QString path = wd.path(name);
        write_bytes(path, encode(img, format));
        return path;
    }
    // Paints a black square onto the canvas picture, as a retouching stroke would.
    void stroke()
    {
        QPainter p(&w.graphic_show->pixmap);
        // Covers pixels 2 to 6 in both directions, so pixel (4, 4) lies inside the square.
        p.fillRect(2, 2, 5, 5, Qt::black);
        p.end();
        // Without the redraw, the change would stay in the pixmap and not reach the canvas.
        w.graphic_show->redraw();
    }
    PdfReader read(const QString &path) const
    {
        PdfReader reader;
        // A parse failure is only logged; the returned reader then has no pages, which the
        // page-count checks catch.
        if (!reader.read(file_bytes(path)))
            qWarning() << reader.error;
        return reader;
    }
    QString status() const { return w.statusBar()->currentMessage(); }
};

} // namespace

class TstPdfExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { mv_init_resources(); }

    void exports_the_retouched_picture_on_the_chosen_paper()
    {
        Window t;
        const cv::Mat source = picture(120, 80, 1);
        const QString doc = t.make("doc.png", source, ".png");
        QVERIFY(t.w.open_img(doc));
        t.stroke();

        // The answer differs from the preselected A4, so the checks below show the answer was used
        // and stored.
        t.paper_answer = 5; // A5
        t.file_answer = t.wd.path("doc.pdf");
        t.w.action_export_pdf->trigger();

        // The size list of the perspective tab, A4 first in line; the document's name suggested.
        QCOMPARE(t.papers_offered.size(), 25);
        QCOMPARE(t.papers_offered[4], QStringLiteral("A4 210*297mm"));
        QCOMPARE(t.paper_current, 4);
        QCOMPARE(t.file_suggested, t.wd.path("doc.pdf"));
        // The saved path is reported in the status bar.
        QCOMPARE(t.status(), QStringLiteral("已保存：") + t.wd.path("doc.pdf"));
        // The choice is remembered in the settings, and the batch tab's paper list follows it.
        QCOMPARE(t.eset.sys_pdf_paper, 5);
        QCOMPARE(t.w.tab_bat_pdf_paper->currentIndex(), 5);

        const PdfReader pdf = t.read(t.wd.path("doc.pdf"));
        QCOMPARE(pdf.pages.size(), 1);
        const PdfPage &page = pdf.pages[0];
        // A wide picture: A5 lying across, the picture fitted inside 10 mm and centred.
        QVERIFY(std::abs(page.width - 210 * pt) < 1e-3 && std::abs(page.height - 148 * pt) < 1e-3);
        QVERIFY(std::abs(page.w - 190 * pt) < 1e-3 && std::abs(page.x - 10 * pt) < 1e-3);
        // The picture's middle sits on the page's middle vertically.
        QVERIFY(std::abs(page.y + page.h / 2 - page.height / 2) < 1e-3);
        // A PNG document's page is the canvas picture bit for bit, stroke included.
        QCOMPARE(page.filter, QStringLiteral("FlateDecode"));
        cv::Mat canvas_rgb;
        // The canvas gives BGR pixels while the PDF image holds RGB, so the channels are swapped
        // before comparing.
        cv::cvtColor(t.w.graphic_show->QPixmapToCVImage(), canvas_rgb, cv::COLOR_BGR2RGB);
        const cv::Mat pixels = PdfReader::picture(page);
        QVERIFY(same_pixels(pixels, canvas_rgb));
        // Pixel (4, 4) is inside the stroke, so black there proves the edit reached the PDF.
        QCOMPARE(pixels.at<cv::Vec3b>(4, 4), cv::Vec3b(0, 0, 0));
        // The document itself is as it was.
        QVERIFY(same_pixels(t.w.img_active, source));
    }

    void a_gray_picture_gives_a_gray_page()
    {
        Window t;
        // A tall 90 by 160 JPEG, so the page stays upright.
        QVERIFY(t.w.open_img(t.make("scan.jpg", picture(90, 160, 2), ".jpg")));
        // Clicks the toggle only when gray is off, since a click on an already-on toggle would
        // turn gray off.
        if (!t.eset.base_need_gray)
            t.w.tbar_gray_color->click();
        // Processing is what turns the image into a single channel here.
        t.w.wk_tavik();
        QCOMPARE(t.w.img_active.channels(), 1);
        t.file_answer = t.wd.path("scan.pdf");
        t.w.action_export_pdf->trigger();
        const PdfReader pdf = t.read(t.wd.path("scan.pdf"));
        QCOMPARE(pdf.pages.size(), 1);
        QCOMPARE(pdf.pages[0].color_space, QStringLiteral("DeviceGray"));
        // A JPEG document is embedded with JPEG encoding at its own 90 by 160 size.
        QCOMPARE(pdf.pages[0].filter, QStringLiteral("DCTDecode"));
        QCOMPARE(QSize(pdf.pages[0].image_width, pdf.pages[0].image_height), QSize(90, 160));
        QVERIFY(std::abs(pdf.pages[0].width - 210 * pt) < 1e-3); // upright A4
    }

    void refusals_leave_every_file_alone()
    {
        Window t;
        // Nothing open: nothing is asked.
        t.w.action_export_pdf->trigger();
        // With no image the action returns before any dialog.
        QVERIFY(t.papers_offered.isEmpty());

        QVERIFY(t.w.open_img(t.make("doc.png", picture(40, 30, 3), ".png")));
        t.paper_answer = -1; // cancelled
        t.w.action_export_pdf->trigger();
        // A cancelled paper choice ends the action before the file dialog.
        QCOMPARE(t.file_asked, 0);
        t.paper_answer = 4;
        t.file_answer.clear(); // cancelled
        t.w.action_export_pdf->trigger();
        // The file dialog was reached once, and its empty answer wrote nothing.
        QCOMPARE(t.file_asked, 1);

        // A name without the suffix gets it, unless a file of the completed name exists.
        t.file_answer = t.wd.path("plain");
        // The suffix is appended: "plain" becomes "plain.pdf".
        t.w.action_export_pdf->trigger();
        QVERIFY(QFile::exists(t.wd.path("plain.pdf")));
        write_bytes(t.wd.path("kept.pdf"), "old");
        t.file_answer = t.wd.path("kept");
        // After the suffix is added the name matches an existing file, so nothing is written and
        // the status reports the existing file.
        t.w.action_export_pdf->trigger();
        QCOMPARE(t.status(), QStringLiteral("未保存：文件已存在 - ") + t.wd.path("kept.pdf"));
        QCOMPARE(file_bytes(t.wd.path("kept.pdf")), QByteArray("old"));

        // A read-only file and a missing folder: reported, nothing written.
        QFile::setPermissions(t.wd.path("kept.pdf"), QFile::ReadOwner);
        t.file_answer = t.wd.path("kept.pdf");
        t.w.action_export_pdf->trigger();
        QVERIFY(t.status().startsWith(QStringLiteral("未保存：")));
        QCOMPARE(file_bytes(t.wd.path("kept.pdf")), QByteArray("old"));
        t.file_answer = t.wd.path("missing/x.pdf");
        t.w.action_export_pdf->trigger();
        QVERIFY(t.status().startsWith(QStringLiteral("未保存：")));
        // The missing folder is not created on the way.
        QVERIFY(!QFile::exists(t.wd.path("missing")));
    }

    void the_batch_writes_one_pdf_of_its_results()
    {
        Window t;
        QDir(t.wd.dir.path()).mkdir("out");
        // An existing output folder, so only the PDF settings decide what the batch does.
        t.w.tab_bat_output_path->setText(t.wd.path("out"));
        QVERIFY(!t.w.tab_bat_pdf_name->isEnabled());
        // The check box sets `bat_pdf` and enables the name and paper fields, which start
        // disabled.
        t.w.tab_bat_cb_pdf->click();
        QVERIFY(t.eset.bat_pdf && t.w.tab_bat_pdf_name->isEnabled() && t.w.tab_bat_pdf_paper->isEnabled());
        QCOMPARE(t.w.tab_bat_pdf_paper->count(), 25);
        t.w.tab_bat_pdf_name->setText("exam");
        // Changing the batch list writes `sys_pdf_paper` at once.
        t.w.tab_bat_pdf_paper->setCurrentIndex(13); // B5
        QCOMPARE(t.eset.sys_pdf_paper, 13);

        const QString broken = t.wd.path("broken.png");
        write_bytes(broken, "garbage");
        // A broken file sits between two good ones, so the batch must skip it and still write two
        // pages.
        t.eset.bat_files = QStringList{t.make("a.png", picture(60, 40, 4), ".png"), broken,
                                       t.make("b.jpg", picture(40, 60, 5), ".jpg")};
        t.w.tab_bat_btn_start->click();
        // The batch runs on a thread; waits up to 20 s until the thread has stopped and the start
        // button is enabled again.
        QTRY_VERIFY_WITH_TIMEOUT(t.w.tab_bat_btn_start->isEnabled() && !t.w.thread->isRunning(), 20000);

        const QString pdf_path = t.wd.path("out") + "/exam.pdf";
        QCOMPARE(t.messages.size(), 1);
        QVERIFY(t.messages[0].contains(broken));
        // One closing message names the skipped file, the page count and the PDF path.
        QVERIFY2(t.messages[0].contains(QStringLiteral("已写入PDF（2页）：") + pdf_path), qPrintable(t.messages[0]));
        const PdfReader pdf = t.read(pdf_path);
        QCOMPARE(pdf.pages.size(), 2);
        // B5 is 182 by 257 mm: the wide 60 by 40 picture lies across (257 wide), the tall one
        // stands upright (182 wide).
        QVERIFY(std::abs(pdf.pages[0].width - 257 * pt) < 1e-3); // B5 across for the wide one
        QVERIFY(std::abs(pdf.pages[1].width - 182 * pt) < 1e-3);

        // A name with a path is refused before anything runs.
        t.messages.clear();
        // The name is checked before the thread starts, so a rejected name leaves the button
        // enabled and the thread idle.
        t.w.tab_bat_pdf_name->setText("../exam.pdf");
        t.w.tab_bat_btn_start->click();
        QCOMPARE(t.messages, QStringList{QStringLiteral("Morvane-提示|设置错误：PDF文件名无效！文件名不能为空，也不能含有路径。")});
        QVERIFY(!t.w.thread->isRunning());
        QVERIFY(t.w.tab_bat_btn_start->isEnabled());

        // In English the paper list reads as the perspective tab's does.
        t.w.actionEnglish->trigger();
        QCOMPARE(t.w.tab_bat_pdf_paper->itemText(23), QStringLiteral("Business card 90*55mm"));
        QCOMPARE(t.w.tab_bat_pdf_paper->currentIndex(), 13);
        QCOMPARE(t.w.tab_bat_cb_pdf->text(), QStringLiteral("Also write one PDF"));
        QCOMPARE(t.w.action_export_pdf->text(), QStringLiteral("Export PDF…"));
    }
};

QTEST_MAIN(TstPdfExport)
#include "tst_pdf_export.moc"
