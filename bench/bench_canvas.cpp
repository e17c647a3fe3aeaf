// The window on real phone-photo sizes, driven offscreen through its widgets and mouse events,
// against the bare library calls measured in the same run:
//   lut     one cv::LUT over the decoded page (the arithmetic of a levels step)
//   decode  one cv::imdecode of the file's bytes
// and the window's
//   open    open_img on the file, then the viewport repainted
//   open+4p the same with perspective correction switched on (corners detected, handles shown)
//   slider  one key step of the white-point slider after a background removal, then a repaint
//   eraser  one mouse move of an eraser stroke, then a repaint
//   undo    the undo button after a small eraser stroke, then a repaint
// at 12 MP (4000 x 3000) and 48 MP (8000 x 6000), the page fitted to the window. Google Benchmark
// times each on its own; the ratios come from rounds that run everything one after another, so
// that a slow spell of the shared machine weighs on all of them alike, and take the medians.
// Last, the resident memory that six small eraser strokes add.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSlider>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "app/mycv.h"
#include "app/resources.h"
#include "canvas/img_win.h"
#include "synthetic_page.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double rss_mb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Counts the paint events of the view's viewport.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// One page size: its JPEG file, the bytes and the decoded page for the floors, and a window.
struct Page {
    int megapixels;
    QString path;
    QByteArray bytes;
    cv::Mat decoded, lut_out, table;
    std::unique_ptr<setting> eset;
    std::unique_ptr<mycv> w;
    PaintCounter counter;
    int slider_step = 0;
    int unpainted = 0; // timed actions after which nothing was painted (should stay 0)

    Page(int mp, int width, int height, const QDir &dir) : megapixels(mp)
    {
        const cv::Mat page = synthetic_page(width, height);
        std::vector<uchar> buf;
        cv::imencode(".jpg", page, buf, {cv::IMWRITE_JPEG_QUALITY, 92});
        bytes = QByteArray(reinterpret_cast<const char *>(buf.data()), int(buf.size()));
        path = dir.filePath(QStringLiteral("photo_%1mp.jpg").arg(mp));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        decoded = decode();
        table = cv::Mat(1, 256, CV_8UC1);
        for (int i = 0; i < 256; ++i)
            table.at<uchar>(i) = uchar(255 - i);

        eset = std::make_unique<setting>();
        w = std::make_unique<mycv>(*eset);
        w->resize(1280, 800);
        w->show();
        w->gv_ret->viewport()->installEventFilter(&counter);
        settle();
        w->open_img(path);
        w->tbtn_ZoomWindow->click(); // the zoom carries over to every later open
        settle();
    }

    cv::Mat decode() const
    {
        return cv::imdecode(cv::Mat(1, bytes.size(), CV_8UC1, const_cast<char *>(bytes.data())), cv::IMREAD_COLOR);
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // What the user waits for after an event: the updates it caused delivered and painted, as
    // the event loop does it (scene changes, then the viewport's update request, then the paint).
    void repaint()
    {
        const int before = counter.paints;
        for (int i = 0; i < 10; ++i) {
            const int now = counter.paints;
            QApplication::processEvents();
            if (counter.paints == now && now > before)
                return;
        }
        if (counter.paints == before)
            ++unpainted;
    }

    QWidget *vp() const { return w->gv_ret->viewport(); }

    // A viewport point over the page, `f` of the way across and down.
    QPoint over_page(double fx, double fy) const
    {
        const QRectF r = w->graphic_show->pixmapItem->sceneBoundingRect();
        return QPointF(r.left() + r.width() * fx, r.top() + r.height() * fy).toPoint();
    }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent ev(type, at, vp()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(vp(), &ev);
    }

    // ---- the floors ----
    double floor_lut()
    {
        const auto t = Clock::now();
        cv::LUT(decoded, table, lut_out);
        return ms_since(t);
    }
    double floor_decode() const
    {
        const auto t = Clock::now();
        const cv::Mat m = decode();
        benchmark::DoNotOptimize(m.data);
        return ms_since(t);
    }

    // ---- the window ----
    double open()
    {
        const auto t = Clock::now();
        w->open_img(path);
        repaint();
        return ms_since(t);
    }

    double open_with_corners()
    {
        w->tab_fix_cb_transform->click();
        repaint();
        const double t = open();
        w->tab_fix_cb_transform->click();
        repaint();
        return t;
    }

    void remove_background()
    {
        w->tbtn_tavik->click();
        repaint();
    }

    double slider()
    {
        QKeyEvent key(QEvent::KeyPress, (slider_step++ % 2) ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
        const auto t = Clock::now();
        QApplication::sendEvent(w->hs_levels_light, &key);
        repaint();
        return ms_since(t);
    }

    // Presses the eraser at the middle of the page; `moves` mouse moves on a small circle, each
    // timed into `times` when given; then the release.
    void eraser_stroke(double fx, double fy, int moves, std::vector<double> *times = nullptr)
    {
        w->actionEraser->trigger();
        const QPoint centre = over_page(fx, fy);
        mouse(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        QPoint at = centre;
        for (int i = 0; i < moves; ++i) {
            const double a = i * 0.7;
            at = centre + QPoint(int(24 * std::cos(a)), int(24 * std::sin(a)));
            const auto t = Clock::now();
            mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
            repaint();
            if (times)
                times->push_back(ms_since(t));
        }
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        repaint();
    }

    double undo()
    {
        eraser_stroke(0.3, 0.6, 4);
        const auto t = Clock::now();
        w->tbtn_undo->click();
        repaint();
        return ms_since(t);
    }

    // Resident memory that six small eraser strokes add to a freshly opened page.
    double strokes_memory()
    {
        w->open_img(path);
        repaint();
        malloc_trim(0);
        const double before = rss_mb();
        for (int i = 0; i < 6; ++i)
            eraser_stroke(0.2 + 0.1 * i, 0.5, 10);
        return rss_mb() - before;
    }
};

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

std::vector<std::unique_ptr<Page>> &pages()
{
    static std::vector<std::unique_ptr<Page>> all;
    return all;
}

Page &page_of(int mp)
{
    for (auto &p : pages())
        if (p->megapixels == mp)
            return *p;
    std::abort();
}

// ---- Google Benchmark's own view of each ----

template <class F>
void run_manual(benchmark::State &state, F f)
{
    for (auto _ : state)
        state.SetIterationTime(f() / 1000.0);
}

void BM_floor_lut(benchmark::State &s) { run_manual(s, [&] { return page_of(int(s.range(0))).floor_lut(); }); }
void BM_floor_decode(benchmark::State &s) { run_manual(s, [&] { return page_of(int(s.range(0))).floor_decode(); }); }
void BM_open(benchmark::State &s) { run_manual(s, [&] { return page_of(int(s.range(0))).open(); }); }
void BM_slider_step(benchmark::State &s)
{
    Page &p = page_of(int(s.range(0)));
    p.remove_background();
    run_manual(s, [&] { return p.slider(); });
}
void BM_eraser_move(benchmark::State &s)
{
    Page &p = page_of(int(s.range(0)));
    for (auto _ : s) {
        std::vector<double> t;
        p.eraser_stroke(0.5, 0.5, 1, &t);
        s.SetIterationTime(t[0] / 1000.0);
    }
}
void BM_undo(benchmark::State &s) { run_manual(s, [&] { return page_of(int(s.range(0))).undo(); }); }

#define MV_CANVAS_BENCH(fn) BENCHMARK(fn)->Arg(12)->Arg(48)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.5)
MV_CANVAS_BENCH(BM_floor_lut);
MV_CANVAS_BENCH(BM_floor_decode);
MV_CANVAS_BENCH(BM_open);
MV_CANVAS_BENCH(BM_slider_step);
MV_CANVAS_BENCH(BM_eraser_move);
MV_CANVAS_BENCH(BM_undo);

// The offscreen platform says once per shown window that it cannot pass size hints on.
QtMessageHandler default_handler = nullptr;
void quiet_handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.contains(QLatin1String("propagateSizeHints")) && default_handler)
        default_handler(type, context, message);
}

struct Samples {
    std::vector<double> lut, decode, open, open_4p, slider, eraser, undo;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    default_handler = qInstallMessageHandler(quiet_handler);
    QApplication app(argc, argv);
    mv_init_resources();
    // config.ini and any relative path land in a folder of their own.
    QDir::setCurrent(folder().path());
    const QDir dir(folder().path());
    pages().push_back(std::make_unique<Page>(12, 4000, 3000, dir));
    pages().push_back(std::make_unique<Page>(48, 8000, 6000, dir));

    benchmark::RunSpecifiedBenchmarks();

    constexpr int rounds = 9, steps = 5;
    std::map<int, Samples> s;
    for (int r = 0; r < rounds; ++r) {
        for (auto &p : pages()) {
            Samples &m = s[p->megapixels];
            m.decode.push_back(p->floor_decode());
            m.open.push_back(p->open());
            m.lut.push_back(p->floor_lut());
            m.open_4p.push_back(p->open_with_corners());
            p->remove_background();
            for (int i = 0; i < steps; ++i)
                m.slider.push_back(p->slider());
            m.lut.push_back(p->floor_lut());
            p->eraser_stroke(0.5, 0.5, steps, &m.eraser);
            m.lut.push_back(p->floor_lut());
            for (int i = 0; i < steps; ++i)
                m.undo.push_back(p->undo());
        }
    }
    std::map<int, double> memory;
    for (auto &p : pages())
        memory[p->megapixels] = p->strokes_memory();

    std::printf("\nmedians of %d interleaved rounds, the page fitted to a 1280 x 800 window:\n", rounds);
    for (auto &[mp, m] : s)
        std::printf("%2d MP: lut %.2f ms, decode %.1f ms | open %.1f ms (with corners %.1f ms), slider step %.2f ms, "
                    "eraser move %.2f ms, undo %.2f ms\n",
                    mp, median(m.lut), median(m.decode), median(m.open), median(m.open_4p), median(m.slider),
                    median(m.eraser), median(m.undo));
    for (auto &[mp, m] : s) {
        const double lut = median(m.lut);
        std::printf("\n%d MP\n", mp);
        std::printf("  slider step (handler + repaint) / lut : %6.2f   goal <= 4\n", median(m.slider) / lut);
        std::printf("  eraser move (+ repaint) / lut         : %6.2f   goal <= 1\n", median(m.eraser) / lut);
        std::printf("  open (decode + show) / decode         : %6.2f   goal <= 1.3\n", median(m.open) / median(m.decode));
        std::printf("  open with corner detection / decode   : %6.2f   goal < 2\n", median(m.open_4p) / median(m.decode));
        std::printf("  undo (+ repaint) / lut                : %6.2f   goal <= 6\n", median(m.undo) / lut);
        std::printf("  memory added by six small eraser strokes: %.1f MB%s\n", memory[mp],
                    mp == 12 ? "   goal <= 24 MB" : "");
    }
    std::printf("\neraser move at 48 MP / at 12 MP: %.2f   goal <= 1.5\n", median(s[48].eraser) / median(s[12].eraser));
    for (auto &p : pages())
        if (p->unpainted)
            std::printf("warning: %d timed actions at %d MP painted nothing\n", p->unpainted, p->megapixels);
    pages().clear();
    return 0;
}
