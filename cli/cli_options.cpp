/*
 * Turns the command-line arguments into the batch settings record and supplies the usage and help
 * texts. `parse_cli` walks the arguments left to right: each option takes its value through the
 * `value` lambda and checks it with `to_int`, `to_double` or `int_list`, and the first unusable
 * argument sets `error` and stops the parse. `--size` and `--unit` are only held during the walk
 * and applied once it ends, so their order on the line does not matter. The checks that look at
 * the whole command line (input files, an output, `--pdf-paper` with `--pdf`) run last.
 */
#include "cli_options.h"

#include <QRegularExpression>
#include <QThread>

#include <opencv2/imgproc.hpp>

#include "imaging/image_limits.h"
#include "imaging/pdf_pages.h"
#include "imaging/perspective.h"

namespace {

// The operation names `--ops` accepts; each one must match exactly, case included, after trimming.
const QStringList known_tokens{"fix", "size", "crop", "rotate", "tavik"};

// Bounds are inclusive. On any failure `out` is left untouched, so the setting keeps its earlier
// value: "300" for a 150..255 range fails, and so does "12a", because `ok` stays false.
bool to_int(const QString &s, int lo, int hi, int &out)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

bool to_double(const QString &s, double lo, double hi, double &out)
{
    bool ok = false;
    const double v = s.toDouble(&ok);
    // Written as a negated range test so that NaN, for which every comparison is false, is
    // rejected too.
    if (!ok || !(v >= lo && v <= hi))
        return false;
    out = v;
    return true;
}

// "W,H" or "WxH" style lists of integers.
bool int_list(const QString &s, const QString &sep, int count, int lo, int hi, QList<int> &out)
{
    // Empty parts are kept, so "10,,20,30" gives four parts and then fails on the empty one. The
    // count must match exactly: "1,2,3" for four fields fails before `out` is touched.
    const QStringList parts = s.split(sep);
    if (parts.size() != count)
        return false;
    out.clear();
    for (const QString &p : parts) {
        int v = 0;
        if (!to_int(p.trimmed(), lo, hi, v))
            return false;
        out << v;
    }
    return true;
}

// A paper size by its short name ("A4", "B2") or its whole label in either language.
int paper_index(const QString &name)
{
    // Compared without regard to case, against the whole label or its first space-separated word,
    // so " a4 " finds a label that begins with "A4 ". The first paper that matches wins; -1 when
    // none does.
    const QString wanted = name.trimmed().toLower();
    for (int i = 0; i < int(paper_sizes.size()); ++i) {
        for (const char *text : {paper_sizes[i].label, paper_sizes[i].english}) {
            const QString label = QString::fromUtf8(text);
            if (label.toLower() == wanted || label.section(' ', 0, 0).toLower() == wanted)
                return i;
        }
    }
    return -1;
}

} // namespace

QString cli_usage()
{
    return QStringLiteral("usage: mvtavik-cli [options] FILE... -o DIR [--pdf FILE]   (mvtavik-cli --help for the options)");
}

QString cli_help()
{
    // The limits are filled in at run time. `max_pixels` is shown in whole millions, so integer
    // division drops any remainder.
    return cli_usage() + QStringLiteral(R"(

Runs the batch engine of mvTavik over image files and writes each result into DIR under the
source's file name (the source's extension chooses the format).

  -o, --output DIR       output folder (must exist)
  --ops LIST             operations in order, comma-separated: fix,size,crop,rotate,tavik
                         (default: tavik)
Background removal:
  --white N              white point 150..255 (default 225)
  --mid F                midtone 0.01..0.99 (default 0.25)
  --window N             blur window 33..199, made odd (default 99)
  --auto-white           find the white point automatically for each file
  --color                keep colour (default: gray)
  --remove-ink           whiten coloured handwriting (pen strokes of any colour); black and
                         gray print stay, black ink and pencil cannot be told from print
  --ink blue|red|any     which inks to whiten (implies --remove-ink; default any)
  --ink-strength N       0..100 (default 50): higher also takes paler, grayer inks, and may take
                         coloured fringes of print
Resize:
  --resize WxH | Wx | xH absolute size in pixels
  --no-enlarge           do not enlarge smaller images
  --no-shrink            do not reduce larger images
  --no-lock              do not keep the aspect ratio when one side is given
  --scale P | PWxPH      percentages
  --interp cubic|linear|nearest   interpolation for enlarging (default linear)
Edge crop:
  --crop T,B,L,R         margins in pixels
  --crop-pct T,B,L,R     margins in percent
Rotate and flip:
  --rotate 90|x90|180|DEG   clockwise quarter turn, counter-clockwise, half turn, free angle
  --flip h|v|hv          mirror left-right, top-bottom, or both (before the rotation)
Perspective correction (auto size unless one of these is given):
  --paper NAME           a paper size such as A4, B5, "ID card 85.6*54mm"
  --size WxH             target size, with --unit mm|px|in (default mm) and --dpi N (default 96)
PDF:
  --pdf FILE             also write one PDF with a page per input file, in the given order
                         (then -o DIR may be left out, and only the PDF is written)
  --pdf-paper NAME       its paper: A4 (default), A3, A5, B5, Letter, Legal or any --paper name;
                         each page is turned to its picture, which fills it within 10 mm margins
Other:
  --overwrite-sources    allow results to replace source files in the output folder
                         (refused otherwise, with exit status 2)
  --detect               write nothing; print one JSON line per file with its page corners
  --jobs N               files processed at once (default: the number of cores)
  -h, --help             this text
  -v, --version          the version

A file whose result cannot be made (an unreadable or damaged file, an image above %1 megapixels
or %2 pixels on a side, a step that would leave nothing, a result name already written in this run)
is named on standard error with its reason and not written; the other files go on.

Exit status: 0 every file written, 1 some failed (each named with its reason), 2 unusable arguments.
)")
        .arg(image_limits::max_pixels / 1000000)
        .arg(image_limits::max_side);
}

bool parse_cli(const QStringList &args, CliConfig &config, QString &error)
{
    // The defaults are set before the walk, so any option can override them. `idealThreadCount`
    // may report zero or less, so at least one job is kept.
    setting &s = config.job.s;
    s.bat_do_list = QStringList{"tavik"};
    s.base_need_gray = true;
    s.bat_files.clear();
    config.jobs = std::max(1, QThread::idealThreadCount());
    QString unit = QStringLiteral("mm");
    bool size_given = false;
    bool pdf_paper_given = false;
    double size_w = 0, size_h = 0;

    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        // Consumes the next argument by advancing `i`, so the loop never sees it as an option or a
        // file. When the list has run out it sets `error` and returns false.
        auto value = [&](QString &out) {
            if (i + 1 >= args.size()) {
                error = a + QStringLiteral(" needs a value");
                return false;
            }
            out = args[++i];
            return true;
        };
        // Names the option together with the value it rejected.
        auto bad = [&](const QString &v) {
            error = QStringLiteral("%1: unusable value \"%2\"").arg(a, v);
            return false;
        };
        QString v;
        if (a == "-h" || a == "--help") {
            config.help = true;
        } else if (a == "-v" || a == "--version") {
            config.version = true;
        } else if (a == "-o" || a == "--output") {
            if (!value(config.output))
                return false;
        } else if (a == "--ops") {
            if (!value(v))
                return false;
            // Empty pieces are skipped, so "fix,,size" is accepted. Every name is checked before
            // the list is replaced, so a rejected `--ops` changes nothing. A later `--ops`
            // replaces an earlier one, and repeated names stay in.
            const QStringList ops = v.split(',', Qt::SkipEmptyParts);
            for (const QString &op : ops)
                if (!known_tokens.contains(op.trimmed()))
                    return bad(v);
            s.bat_do_list.clear();
            for (const QString &op : ops)
                s.bat_do_list << op.trimmed();
        } else if (a == "--white") {
            // `error` is already set only when the value was missing; otherwise the range check
            // failed, and `bad` reports the value.
            if (!value(v) || !to_int(v, 150, 255, s.base_levels_light))
                return error.isEmpty() ? bad(v) : false;
        } else if (a == "--mid") {
            if (!value(v) || !to_double(v, 0.01, 0.99, s.base_levels_mid))
                return error.isEmpty() ? bad(v) : false;
        } else if (a == "--window") {
            int w = 0;
            if (!value(v) || !to_int(v, 33, 199, w))
                return error.isEmpty() ? bad(v) : false;
            s.base_gauss_v = odd_window(w);
        } else if (a == "--auto-white") {
            config.job.auto_white = true;
        } else if (a == "--color") {
            s.base_need_gray = false;
        } else if (a == "--remove-ink") {
            s.base_ink_remove = true;
        } else if (a == "--ink") {
            if (!value(v))
                return false;
            if (v == "any")
                s.base_ink_kind = INK_ANY;
            else if (v == "blue")
                s.base_ink_kind = INK_BLUE;
            else if (v == "red")
                s.base_ink_kind = INK_RED;
            else
                return bad(v);
            // `--ink` turns removal on by itself, wherever `--remove-ink` appears or whether it
            // appears at all.
            s.base_ink_remove = true;
        } else if (a == "--ink-strength") {
            if (!value(v) || !to_int(v, 0, 100, s.base_ink_strength))
                return error.isEmpty() ? bad(v) : false;
        } else if (a == "--resize") {
            if (!value(v))
                return false;
            // Either side of the x may be empty, but not both: "800x" fixes only the width, "x600"
            // only the height, and "x" is rejected.
            const QRegularExpressionMatch m = QRegularExpression("^(\\d*)x(\\d*)$").match(v);
            if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()))
                return bad(v);
            s.scale_style = SCALE_ABS;
            // The flags come from which captures are present. Only the sides that are present are
            // parsed, each within 2..99999.
            s.scale_abs_w = !m.captured(1).isEmpty();
            s.scale_abs_h = !m.captured(2).isEmpty();
            if ((s.scale_abs_w && !to_int(m.captured(1), 2, 99999, s.scale_abs_w_v)) ||
                (s.scale_abs_h && !to_int(m.captured(2), 2, 99999, s.scale_abs_h_v)))
                return bad(v);
        } else if (a == "--no-enlarge") {
            s.scale_abs_xsmall = true;
        } else if (a == "--no-shrink") {
            s.scale_abs_xbig = true;
        } else if (a == "--no-lock") {
            s.scale_lock_wh = false;
        } else if (a == "--scale") {
            if (!value(v))
                return false;
            QList<int> p;
            s.scale_style = SCALE_SCALE;
            // The two-part form is tried first. "150x50" gives 1.5 and 0.5; "150" falls through to
            // the one-part form and gives 1.5 for both values, with only the width flag set.
            if (int_list(v, "x", 2, 1, 1000, p)) {
                s.scale_scale_w = s.scale_scale_h = true;
                s.scale_scale_w_v = p[0] / 100.0;
                s.scale_scale_h_v = p[1] / 100.0;
            } else if (int_list(v, "x", 1, 1, 1000, p)) {
                // One percentage: the width box with the aspect lock, as the panel does.
                s.scale_scale_w = true;
                s.scale_scale_h = false;
                s.scale_scale_w_v = s.scale_scale_h_v = p[0] / 100.0;
            } else {
                return bad(v);
            }
        } else if (a == "--interp") {
            if (!value(v))
                return false;
            if (v == "cubic")
                s.scale_speed_mode = cv::INTER_CUBIC;
            else if (v == "linear")
                s.scale_speed_mode = cv::INTER_LINEAR;
            else if (v == "nearest")
                s.scale_speed_mode = cv::INTER_NEAREST;
            else
                return bad(v);
        } else if (a == "--crop" || a == "--crop-pct") {
            if (!value(v))
                return false;
            QList<int> m;
            const bool pct = a == "--crop-pct";
            // Percentages may be 0..99 and pixels 0..99999. The four values are taken in the order
            // T,B,L,R, so "10,20,0,5" gives top 10, bottom 20, left 0 and right 5.
            if (!int_list(v, ",", 4, 0, pct ? 99 : 99999, m))
                return bad(v);
            s.cut_style = pct ? CUT_SCALE : CUT_ABS;
            // Points at the four percentage fields or the four pixel fields, in the same T,B,L,R
            // order as the list.
            int *fields[] = {pct ? &s.cut_scale_top : &s.cut_abs_top, pct ? &s.cut_scale_bottom : &s.cut_abs_bottom,
                             pct ? &s.cut_scale_left : &s.cut_abs_left, pct ? &s.cut_scale_right : &s.cut_abs_right};
            for (int k = 0; k < 4; ++k)
                *fields[k] = m[k];
        } else if (a == "--rotate") {
            if (!value(v))
                return false;
            // All four variants are cleared first, so the last `--rotate` wins. The fixed words
            // are tested before the number, which is why "90" means the quarter turn and not a
            // free angle of 90. A free angle must be a whole number from 0 to 360, so "45.5" is
            // rejected.
            s.rotate_rotate = true;
            s.rotate_rotate_90 = s.rotate_rotate_x90 = s.rotate_rotate_180 = s.rotate_rotate_x = false;
            if (v == "90")
                s.rotate_rotate_90 = true;
            else if (v == "x90")
                s.rotate_rotate_x90 = true;
            else if (v == "180")
                s.rotate_rotate_180 = true;
            else if (to_int(v, 0, 360, s.rotate_rotate_drg))
                s.rotate_rotate_x = true;
            else
                return bad(v);
        } else if (a == "--flip") {
            if (!value(v))
                return false;
            if (v != "h" && v != "v" && v != "hv" && v != "vh")
                return bad(v);
            // "hv" and "vh" set both flags alike.
            s.rotate_h = v.contains('h');
            s.rotate_v = v.contains('v');
        } else if (a == "--paper") {
            if (!value(v))
                return false;
            const int index = paper_index(v);
            if (index < 0)
                return bad(v);
            // Sets a manual size in millimetres straight away. A `--size` anywhere on the line
            // still replaces it, because that size is applied after the walk.
            s.trans_o_size_man = true;
            s.trans_o_unit = QStringLiteral("mm");
            s.trans_o_size_w = paper_sizes[index].width_mm;
            s.trans_o_size_h = paper_sizes[index].height_mm;
        } else if (a == "--size") {
            if (!value(v))
                return false;
            // The parts are not trimmed. Each must lie within 0.001..1e6, and they are held until
            // the walk ends so that a later `--unit` still applies to them.
            const QStringList p = v.split('x');
            if (p.size() != 2 || !to_double(p[0], 0.001, 1e6, size_w) || !to_double(p[1], 0.001, 1e6, size_h))
                return bad(v);
            size_given = true;
        } else if (a == "--unit") {
            // Read straight into `unit`. A rejected unit ends the parse, so the bad string is
            // never applied.
            if (!value(unit))
                return false;
            if (unit != "mm" && unit != "px" && unit != "in")
                return bad(unit);
        } else if (a == "--dpi") {
            double dpi = 0;
            if (!value(v) || !to_double(v, 1, 10000, dpi))
                return error.isEmpty() ? bad(v) : false;
            // One value sets both axes.
            config.job.dpi_x = config.job.dpi_y = dpi;
        } else if (a == "--overwrite-sources") {
            config.overwrite_sources = true;
        } else if (a == "--pdf") {
            if (!value(config.job.pdf_path))
                return false;
            // An explicitly empty argument is rejected, because an empty path would mean that no
            // PDF was asked for.
            if (config.job.pdf_path.isEmpty())
                return bad(config.job.pdf_path);
        } else if (a == "--pdf-paper") {
            if (!value(v))
                return false;
            // `pdf::paper_by_name` decides which names are valid and writes the chosen paper into
            // the job.
            if (!pdf::paper_by_name(v, config.job.pdf_paper))
                return bad(v);
            pdf_paper_given = true;
        } else if (a == "--detect") {
            config.detect = true;
        } else if (a == "--jobs") {
            if (!value(v) || !to_int(v, 1, 256, config.jobs))
                return error.isEmpty() ? bad(v) : false;
        } else if (a.startsWith('-') && a.size() > 1) {
            error = QStringLiteral("unknown option ") + a;
            return false;
        } else {
            config.files << a;
        }
    }
    // Applied only after the walk, so that a `--unit` given after `--size` is still honoured.
    if (size_given) {
        s.trans_o_size_man = true;
        s.trans_o_unit = unit;
        s.trans_o_size_w = size_w;
        s.trans_o_size_h = size_h;
    }
    // Help or version succeeds whatever else is missing, so `--help` on its own is a valid command
    // line.
    if (config.help || config.version)
        return true;
    if (config.files.isEmpty()) {
        error = QStringLiteral("no input files");
        return false;
    }
    // Detection writes nothing, so it needs no output at all. Any other run needs an output
    // folder, a PDF, or both.
    if (!config.detect && config.output.isEmpty() && config.job.pdf_path.isEmpty()) {
        error = QStringLiteral("no output folder (-o DIR) and no PDF (--pdf FILE)");
        return false;
    }
    if (pdf_paper_given && config.job.pdf_path.isEmpty()) {
        error = QStringLiteral("--pdf-paper needs --pdf FILE");
        return false;
    }
    // The batch engine reads its files and its output folder from the setting record, so both are
    // copied in only once everything has been checked.
    s.bat_files = config.files;
    s.bat_output_path = config.output;
    return true;
}
