// make_icons: draws every picture of the two resource bundles (tool-button
// icons, small menu icons, drawing-tool icons, the splash picture and the
// donation placeholder) with QPainter, so that the artwork is reproducible
// from source instead of living only as binary files.
//
//   QT_QPA_PLATFORM=offscreen make_icons <output-folder>
//
// writes <output-folder>/tbtn/*.png, s_ico/*.png, bat_file/*.png,
// draw_tool/*.png, big_pic/splash.png and img/tavik_money.png, then reads
// every file back and fails if one does not have the pixel size the program
// expects (the layouts and the corner handles rely on those sizes).

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QString>
#include <QStringList>
#include <QtMath>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// palette: a small fixed set keeps the icons looking like one family
// ---------------------------------------------------------------------------
const QColor kInk(0x3a, 0x44, 0x50);
// Second ink shade, used for outlines of paper sheets, sliders, frames and door sides, so they
// read lighter than lines drawn with kInk.
const QColor kInkSoft(0x6b, 0x76, 0x82);
// Main accent colour; the blue arrows and fills below share it, and kBlueDark outlines the same
// shapes so their edges stay visible on white.
const QColor kBlue(0x2d, 0x7b, 0xe5);
const QColor kBlueDark(0x1c, 0x56, 0xad);
// Pale blue fill for the rectangle, circle, scale and mirrored-triangle icons; it pairs with a
// kInk or kBlueDark outline.
const QColor kBlueLight(0xcf, 0xe2, 0xfb);
const QColor kGreen(0x2f, 0xa8, 0x4f);
const QColor kRed(0xe0, 0x46, 0x3c);
const QColor kGold(0xf5, 0xb4, 0x00);
// The three folder colours are read only by folder(): back panel, front flap gradient and outline.
const QColor kFolderBack(0xe3, 0xa2, 0x2c);
const QColor kFolderFront(0xf8, 0xcd, 0x5a);
const QColor kFolderLine(0xb0, 0x76, 0x14);
// Page fill for paperSheet, printer sheets, floppy label and list check boxes, with kPaperLine for
// the ruled lines on them.
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kPaperLine(0x9a, 0xa3, 0xad);

// ---------------------------------------------------------------------------
// fonts: the Chinese texts need a CJK face; without one they are replaced by
// English wording rather than drawn as empty boxes
// ---------------------------------------------------------------------------
QString g_cjkFamily;
// Empty until pickFonts() runs, so every font helper must be called after it; main calls
// pickFonts() before building the asset list.
QString g_latinFamily;

// Fills both family globals. It checks each preferred name in list order against the installed
// families and keeps the first match; failing that it falls back to a database query, and a name
// stays empty only when nothing matches.
void pickFonts()
{
    // Querying the font database needs the QGuiApplication that main creates before calling this.
    QFontDatabase db;
    const QStringList all = db.families();
    const QStringList cjkPreferred = {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Source Han Sans SC",
                                      "WenQuanYi Zen Hei", "Droid Sans Fallback"};
    // The first preferred CJK family present wins, so the list order sets the priority.
    for (const QString &f : cjkPreferred) {
        if (all.contains(f)) {
            g_cjkFamily = f;
            break;
        }
    }
    if (g_cjkFamily.isEmpty()) {
        // Fallback: the first installed family that the database reports as supporting Simplified
        // Chinese, whatever its name.
        const QStringList zh = db.families(QFontDatabase::SimplifiedChinese);
        if (!zh.isEmpty())
            g_cjkFamily = zh.first();
    }
    const QStringList latinPreferred = {"DejaVu Sans", "Liberation Sans", "Noto Sans", "FreeSans"};
    for (const QString &f : latinPreferred) {
        if (all.contains(f)) {
            g_latinFamily = f;
            break;
        }
    }
    // Last resort is the first family of any kind; with an empty database the name stays empty and
    // Qt picks its default face.
    if (g_latinFamily.isEmpty() && !all.isEmpty())
        g_latinFamily = all.first();
}

// Each Chinese caption tests this to choose its text and its font together, so Chinese text is
// never given the Latin face.
bool haveCjk() { return !g_cjkFamily.isEmpty(); }

// Pixel-sized, not point-sized, so text size matches the icon grid whatever the screen DPI; the
// size is rounded and kept at least 1, e.g. 7.5 becomes 8.
QFont latinFont(qreal px, bool bold = false)
{
    QFont f(g_latinFamily);
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(qMax(1, qRound(px)));
    f.setBold(bold);
    // Hinting off keeps outlines at their exact scaled shape, which centredText relies on when it
    // measures the path.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Looks the serif family up anew on each call; when the named serif face is absent it uses the
// Latin family, with only the style hint left to ask for serifs.
QFont serifFont(qreal px, bool bold = false)
{
    QFontDatabase db;
    QFont f(db.families().contains("DejaVu Serif") ? QString("DejaVu Serif") : g_latinFamily);
    f.setStyleHint(QFont::Serif);
    f.setPixelSize(qMax(1, qRound(px)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont cjkFont(qreal px, bool bold = false)
{
    // With no CJK face the Latin family is used; callers also swap the text to English in that
    // case, so the fallback never has to draw Chinese glyphs.
    QFont f(haveCjk() ? g_cjkFamily : g_latinFamily);
    f.setPixelSize(qMax(1, qRound(px)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Draws text centred in a box as a filled path, so that it is placed by its
// real outline rather than by the font's line box (small icons need that).
void centredText(QPainter &p, const QRectF &box, const QString &text, const QFont &font, const QColor &c)
{
    // The text is laid out with its baseline at y = 0, so most of its outline lies above the
    // origin; only the measured bounding box is used for placement.
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF b = path.boundingRect();
    // Moves the outline's centre onto the box centre, e.g. box (1.5, 3.5, 21, 17) has centre (12,
    // 12). Nothing clips, so text wider than the box spills past it.
    path.translate(box.center() - b.center());
    // save/restore keep the caller's pen and brush, since helpers are chained inside one asset's
    // drawing.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
    p.restore();
}

// ---------------------------------------------------------------------------
// shared shapes
// ---------------------------------------------------------------------------

// Filled arrow head whose tip is at `tip`, pointing along `dir` (screen
// coordinates, y downwards).
void arrowHead(QPainter &p, QPointF tip, QPointF dir, qreal len, qreal halfWidth, const QColor &c)
{
    // A zero-length direction cannot be normalised, so no head is drawn at all.
    const qreal n = std::hypot(dir.x(), dir.y());
    if (n <= 0)
        return;
    dir /= n;
    // The perpendicular is the direction turned by 90 degrees; the two base corners sit halfWidth
    // either side of the point len behind the tip, e.g. tip (4.2, 12), dir (-1, 0), len 5.5 gives
    // a base at x = 9.7.
    const QPointF perp(-dir.y(), dir.x());
    const QPointF base = tip - dir * len;
    QPolygonF tri;
    tri << tip << base + perp * halfWidth << base - perp * halfWidth;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(tri);
    p.restore();
}

// Circular arc with an arrow head at its end. Angles follow Qt's convention
// (degrees, counter-clockwise positive, 0 at three o'clock).
void arcArrow(QPainter &p, QPointF centre, qreal r, qreal startDeg, qreal spanDeg, qreal width, const QColor &c,
              qreal headLen, qreal headHalf)
{
    // the stroke stops under the head so that its end does not poke out
    const qreal headDeg = qRadiansToDegrees(headLen * 0.7 / r);
    // The sign makes the same code serve clockwise (negative) and counter-clockwise spans; it
    // shortens the stroke and turns the tangent the right way.
    const qreal sign = spanDeg > 0 ? 1.0 : -1.0;
    // The head's tip is placed at the full span; only the stroke is cut short, by headDeg. For
    // resetall, start 150 plus span 290 ends at 440, the same point as 80 degrees.
    const qreal endDeg = startDeg + spanDeg;
    QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    QPainterPath arc;
    // arcMoveTo puts the path's start on the circle, so no straight segment runs in from the path
    // origin.
    arc.arcMoveTo(box, startDeg);
    // headDeg is 70% of the head length turned into an angle (len / r radians), e.g. 6.5 * 0.7 / 8
    // is about 0.57 rad, about 33 degrees.
    arc.arcTo(box, startDeg, spanDeg - sign * headDeg);
    p.save();
    // A flat cap ends the stroke exactly at the shortened angle; a round or square cap would reach
    // out past the head's sides.
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    p.restore();

    // the head follows the tangent half-way along its own length, which
    // keeps it lying on the curve even on small radii
    const qreal endRad = qDegreesToRadians(endDeg);
    const qreal midRad = qDegreesToRadians(endDeg - sign * headDeg * 0.5);
    // Qt angles turn counter-clockwise on screen while y grows downwards, hence the minus on the
    // sine.
    const QPointF tip(centre.x() + r * std::cos(endRad), centre.y() - r * std::sin(endRad));
    // (-sin, -cos) is the on-screen tangent for increasing angle; it is taken at the middle of the
    // head's span, not at the tip, and flipped by sign for clockwise arcs.
    const QPointF dir = QPointF(-std::sin(midRad), -std::cos(midRad)) * sign;
    // Pushing the tip a quarter head length forward along the tangent lets the head's base cover
    // the stroke's flat end.
    arrowHead(p, tip + dir * (headLen * 0.25), dir, headLen, headHalf, c);
}

// Straight arrow from a to b with a head at b.
void lineArrow(QPainter &p, QPointF a, QPointF b, qreal width, const QColor &c, qreal headLen, qreal headHalf)
{
    // The raw difference is passed to arrowHead, which normalises it itself; the unit vector here
    // only shortens the shaft.
    QPointF d = b - a;
    const qreal n = std::hypot(d.x(), d.y());
    const QPointF u = d / n;
    p.save();
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::FlatCap));
    // The shaft stops 0.8 head lengths before b, inside the head, so the flat end is hidden.
    p.drawLine(a, b - u * (headLen * 0.8));
    p.restore();
    arrowHead(p, b, d, headLen, headHalf, c);
}

// Sheet of paper with a folded top-right corner.
void paperSheet(QPainter &p, const QRectF &r, qreal fold, int lines, qreal penW = 1.0)
{
    // Outline is the rectangle with its top-right corner cut off along a 45 degree line of size
    // fold.
    QPainterPath sheet;
    sheet.moveTo(r.left(), r.top());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.right(), r.bottom());
    sheet.lineTo(r.left(), r.bottom());
    sheet.closeSubpath();
    p.save();
    p.setPen(QPen(kInkSoft, penW, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(kPaper);
    p.drawPath(sheet);
    // The ear path is left open: the fill still covers the triangle, but the pen draws only the
    // two inner edges, leaving the diagonal from the sheet outline.
    QPainterPath ear;
    ear.moveTo(r.right() - fold, r.top());
    ear.lineTo(r.right() - fold, r.top() + fold);
    ear.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(0xdd, 0xe3, 0xea));
    p.drawPath(ear);
    if (lines > 0) {
        // Ruled lines are at least 1 px wide even when the outline pen is thinner.
        p.setPen(QPen(kPaperLine, qMax<qreal>(1.0, penW * 0.9), Qt::SolidLine, Qt::FlatCap));
        const qreal x0 = r.left() + r.width() * 0.2;
        const qreal x1 = r.right() - r.width() * 0.2;
        const qreal top = r.top() + fold + (r.height() - fold) * 0.18;
        // Lines run from 18% below the fold down to 12% of the height above the bottom; qMax keeps
        // a single line from dividing by zero. File2 (top 9.38, step 3.53) gives y = 9.5, 12.5,
        // 16.5, 19.5.
        const qreal step = (r.bottom() - top - r.height() * 0.12) / qMax(1, lines - 1);
        for (int i = 0; i < lines; ++i) {
            // floor + 0.5 puts each 1 px line on a pixel centre so it renders crisp instead of
            // smeared over two rows.
            const qreal y = std::floor(top + i * step) + 0.5;
            // The last line stops half-way, like the end of a paragraph.
            p.drawLine(QPointF(x0, y), QPointF(i == lines - 1 ? (x0 + x1) / 2 : x1, y));
        }
    }
    p.restore();
}

// Closed folder with a tab; `open` tilts the front flap and shows a sheet.
void folder(QPainter &p, const QRectF &r, bool open)
{
    // Tab is 38% of the width and 16% of the height; the back outline climbs the tab with a 45
    // degree slope and 1 px rounded corners from the quadTo calls.
    const qreal tabW = r.width() * 0.38;
    const qreal tabH = r.height() * 0.16;
    QPainterPath back;
    back.moveTo(r.left(), r.top() + 1);
    back.quadTo(r.left(), r.top(), r.left() + 1, r.top());
    back.lineTo(r.left() + tabW, r.top());
    back.lineTo(r.left() + tabW + tabH, r.top() + tabH);
    back.lineTo(r.right() - 1, r.top() + tabH);
    back.quadTo(r.right(), r.top() + tabH, r.right(), r.top() + tabH + 1);
    back.lineTo(r.right(), r.bottom());
    back.lineTo(r.left(), r.bottom());
    back.closeSubpath();
    p.save();
    p.setPen(QPen(kFolderLine, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(kFolderBack);
    p.drawPath(back);
    // Open: a sheet rises out of the back, then a front flap is drawn over the sheet's lower part;
    // the flap's top edge reaches 12% past the right side so it looks tilted forward.
    if (open) {
        QRectF sheet(r.left() + r.width() * 0.18, r.top() + tabH * 0.9, r.width() * 0.66, r.height() * 0.6);
        p.setPen(QPen(kPaperLine, 1.0));
        p.setBrush(kPaper);
        p.drawRect(sheet);
        QPolygonF flap;
        const qreal fy = r.top() + r.height() * 0.40;
        flap << QPointF(r.left() + r.width() * 0.20, fy) << QPointF(r.right() + r.width() * 0.12, fy)
             << QPointF(r.right() - r.width() * 0.06, r.bottom()) << QPointF(r.left(), r.bottom());
        p.setPen(QPen(kFolderLine, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        QLinearGradient g(0, fy, 0, r.bottom());
        g.setColorAt(0, kFolderFront.lighter(108));
        g.setColorAt(1, kFolderFront);
        p.setBrush(g);
        p.drawPolygon(flap);
    } else {
        // Closed: the front starts two tab heights down, leaving a band of the back panel showing
        // above it.
        QRectF front(r.left(), r.top() + tabH * 2.0, r.width(), r.height() - tabH * 2.0);
        QLinearGradient g(0, front.top(), 0, front.bottom());
        g.setColorAt(0, kFolderFront.lighter(108));
        g.setColorAt(1, kFolderFront);
        p.setBrush(g);
        p.drawRoundedRect(front, 1, 1);
    }
    p.restore();
}

// Floppy disk; used by save and save-as.
void floppy(QPainter &p, const QRectF &r)
{
    // The cut corner is 18% of the width; the other three corners are rounded with 1.5 px curves.
    const qreal cut = r.width() * 0.18;
    QPainterPath body;
    body.moveTo(r.left() + 1.5, r.top());
    body.lineTo(r.right() - cut, r.top());
    body.lineTo(r.right(), r.top() + cut);
    body.lineTo(r.right(), r.bottom() - 1.5);
    body.quadTo(r.right(), r.bottom(), r.right() - 1.5, r.bottom());
    body.lineTo(r.left() + 1.5, r.bottom());
    body.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - 1.5);
    body.lineTo(r.left(), r.top() + 1.5);
    body.quadTo(r.left(), r.top(), r.left() + 1.5, r.top());
    p.save();
    p.setPen(QPen(kBlueDark, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, kBlue.lighter(112));
    g.setColorAt(1, kBlue.darker(108));
    p.setBrush(g);
    p.drawPath(body);
    // metal shutter
    const QRectF shutter(r.left() + r.width() * 0.24, r.top(), r.width() * 0.50, r.height() * 0.32);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe4, 0xe9, 0xef));
    p.drawRect(shutter);
    p.setBrush(kInk);
    p.drawRect(QRectF(shutter.left() + shutter.width() * 0.62, shutter.top() + shutter.height() * 0.18,
                      shutter.width() * 0.22, shutter.height() * 0.62));
    // label
    const QRectF label(r.left() + r.width() * 0.16, r.top() + r.height() * 0.52, r.width() * 0.68,
                       r.height() * 0.48 - 1.0);
    p.setBrush(kPaper);
    p.drawRoundedRect(label, 0.8, 0.8);
    // Ruled label lines are skipped on floppies narrower than 14 px; the two used here are 19 and
    // 16 wide, so both get them.
    if (r.width() >= 14) {
        p.setPen(QPen(kPaperLine, 1.0, Qt::SolidLine, Qt::FlatCap));
        for (int i = 1; i <= 2; ++i) {
            const qreal y = std::floor(label.top() + label.height() * i / 3.0) + 0.5;
            p.drawLine(QPointF(label.left() + 1.5, y), QPointF(label.right() - 1.5, y));
        }
    }
    p.restore();
}

// Printer seen from the front, paper going in at the top and out at the bottom.
void printer(QPainter &p, const QRectF &r)
{
    // Drawing order gives the depth: the incoming sheet, then the body covering its lower part
    // (body top at 30%, sheet bottom at 36%), then slot and light, then the outgoing sheet over
    // the body's bottom.
    p.save();
    const qreal w = r.width(), h = r.height();
    const QRectF inSheet(r.left() + w * 0.24, r.top(), w * 0.52, h * 0.36);
    p.setPen(QPen(kInkSoft, 1.0));
    p.setBrush(kPaper);
    p.drawRect(inSheet);
    const QRectF body(r.left(), r.top() + h * 0.30, w, h * 0.44);
    QLinearGradient g(0, body.top(), 0, body.bottom());
    g.setColorAt(0, QColor(0x7a, 0x86, 0x92));
    g.setColorAt(1, QColor(0x4b, 0x55, 0x60));
    p.setPen(QPen(QColor(0x3a, 0x42, 0x4b), 1.0));
    p.setBrush(g);
    p.drawRoundedRect(body, w * 0.08, w * 0.08);
    // paper slot and status light
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2a, 0x30, 0x36));
    p.drawRect(QRectF(r.left() + w * 0.18, body.bottom() - h * 0.12, w * 0.64, h * 0.06));
    p.setBrush(QColor(0x5e, 0xe0, 0x7a));
    p.drawEllipse(QPointF(body.right() - w * 0.14, body.top() + h * 0.12), w * 0.05, w * 0.05);
    // The outgoing sheet starts 9% of the height above the body's bottom edge and runs down to the
    // bottom of r, so it appears to come out of the slot.
    const QRectF outSheet(r.left() + w * 0.22, body.bottom() - h * 0.09, w * 0.56, r.bottom() - body.bottom() + h * 0.09);
    p.setPen(QPen(kInkSoft, 1.0));
    p.setBrush(kPaper);
    p.drawRect(outSheet);
    // Only the 24 px printer (21 wide) gets a text line on the outgoing sheet; the 15 px one does
    // not.
    if (w >= 20) {
        p.setPen(QPen(kPaperLine, 1.0, Qt::SolidLine, Qt::FlatCap));
        const qreal y = std::floor(outSheet.top() + outSheet.height() * 0.55) + 0.5;
        p.drawLine(QPointF(outSheet.left() + 2, y), QPointF(outSheet.right() - 2, y));
    }
    p.restore();
}

// Gear with `teeth` teeth and a hole in the middle.
void gear(QPainter &p, QPointF c, qreal rOut, qreal rIn, qreal rHole, int teeth, const QColor &fill)
{
    // Each tooth adds four points: two root points at plus or minus 0.30 of the tooth pitch and
    // two tip points at plus or minus 0.17, so teeth taper. With 8 teeth the pitch is 45 degrees,
    // tips span 15.3 degrees and root gaps 18 degrees.
    QPolygonF poly;
    const qreal step = 2 * M_PI / teeth;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = i * step;
        auto pt = [&](qreal r, qreal ang) { return QPointF(c.x() + r * std::cos(ang), c.y() + r * std::sin(ang)); };
        poly << pt(rIn, a - step * 0.30) << pt(rOut, a - step * 0.17) << pt(rOut, a + step * 0.17)
             << pt(rIn, a + step * 0.30);
    }
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    // The centre hole is a second subpath; odd-even filling turns it into a hole rather than
    // painting over it.
    path.addEllipse(c, rHole, rHole);
    path.setFillRule(Qt::OddEvenFill);
    p.save();
    // The outline is a darker shade of the fill, so any fill colour gets a matching edge.
    p.setPen(QPen(fill.darker(130), 0.8, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

// Four-pointed sparkle.
void sparkle(QPainter &p, QPointF c, qreal r, const QColor &col)
{
    // Each of the four curves has its control point close to the centre (0.3 * 0.28 * r), which
    // pulls the sides inward and gives thin, concave points.
    const qreal k = r * 0.28;
    QPainterPath s;
    s.moveTo(c.x(), c.y() - r);
    s.quadTo(c.x() + k * 0.3, c.y() - k * 0.3, c.x() + r, c.y());
    s.quadTo(c.x() + k * 0.3, c.y() + k * 0.3, c.x(), c.y() + r);
    s.quadTo(c.x() - k * 0.3, c.y() + k * 0.3, c.x() - r, c.y());
    s.quadTo(c.x() - k * 0.3, c.y() - k * 0.3, c.x(), c.y() - r);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawPath(s);
    p.restore();
}

// Magic wand from `a` (handle) to `b` (tip) with a few sparkles near the tip.
void wand(QPainter &p, QPointF a, QPointF b, qreal width, qreal sparkR)
{
    // The stick is drawn first; a narrower light band then covers it from 22% to 2% before the
    // tip, leaving a dark rim and the round cap at the end.
    p.save();
    p.setPen(QPen(kInk, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    const QPointF d = b - a;
    const QPointF tipStart = b - d * 0.22;
    p.setPen(QPen(QColor(0xf0, 0xf2, 0xf5), width * 0.62, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(tipStart, b - d * 0.02);
    p.restore();
    // Sparkle offsets scale with sparkR, so the 24 px and 16 px wands and the splash keep the same
    // layout; only the first one also moves with d.y().
    sparkle(p, b + QPointF(d.y() * 0.05 + sparkR * 0.7, -sparkR * 0.9), sparkR, kGold);
    sparkle(p, b + QPointF(-sparkR * 1.2, -sparkR * 1.3), sparkR * 0.55, kGold);
    sparkle(p, b + QPointF(sparkR * 1.6, sparkR * 0.9), sparkR * 0.55, kGold);
}

// Rounded badge with one or two characters, used for the language choices.
void badge(QPainter &p, const QRectF &r, const QColor &bg, const QString &text, const QFont &font)
{
    // Corner radius is 22% of the height; the gradient runs from a lighter top to bg, and the
    // outline is a darker bg.
    p.save();
    p.setPen(QPen(bg.darker(125), 1.0));
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, bg.lighter(115));
    g.setColorAt(1, bg);
    p.setBrush(g);
    p.drawRoundedRect(r, r.height() * 0.22, r.height() * 0.22);
    p.restore();
    centredText(p, r, text, font, Qt::white);
}

// Blue round "information" mark: a dot above a bar, built from shapes so it
// does not depend on any font.
void infoMark(QPainter &p, QPointF c, qreal r)
{
    p.save();
    // The gradient's centre is moved up and left from the disc centre, putting the highlight in
    // the upper-left.
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.4), r * 1.3);
    g.setColorAt(0, kBlue.lighter(125));
    g.setColorAt(1, kBlueDark);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::white);
    // The dot sits 0.47 r above the centre and the bar spans from 0.18 r above to 0.54 r below it,
    // so they stay apart at any radius.
    p.drawEllipse(QPointF(c.x(), c.y() - r * 0.47), r * 0.15, r * 0.15);
    p.drawRoundedRect(QRectF(c.x() - r * 0.13, c.y() - r * 0.18, r * 0.26, r * 0.72), r * 0.08, r * 0.08);
    p.restore();
}

// Gold coin with a yen/yuan sign.
void coin(QPainter &p, QPointF c, qreal r)
{
    p.save();
    QRadialGradient g(c - QPointF(r * 0.35, r * 0.35), r * 1.4);
    g.setColorAt(0, QColor(0xff, 0xe2, 0x7a));
    g.setColorAt(1, QColor(0xe0, 0x9a, 0x00));
    // The rim is at least 1 px wide, else a tenth of the radius; the disc radius is r - 0.5 so the
    // stroke stays inside the asked-for circle.
    p.setPen(QPen(QColor(0xb3, 0x78, 0x00), qMax<qreal>(1.0, r * 0.1)));
    p.setBrush(g);
    p.drawEllipse(c, r - 0.5, r - 0.5);
    // the sign, drawn from strokes
    const qreal s = r * 0.5;
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x00), qMax<qreal>(1.1, r * 0.16), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - s * 0.8, c.y() - s), QPointF(c.x(), c.y() - s * 0.05));
    p.drawLine(QPointF(c.x() + s * 0.8, c.y() - s), QPointF(c.x(), c.y() - s * 0.05));
    p.drawLine(QPointF(c.x(), c.y() - s * 0.05), QPointF(c.x(), c.y() + s * 1.05));
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x00), qMax<qreal>(0.9, r * 0.12), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(c.x() - s * 0.6, c.y() + s * 0.25), QPointF(c.x() + s * 0.6, c.y() + s * 0.25));
    p.drawLine(QPointF(c.x() - s * 0.6, c.y() + s * 0.62), QPointF(c.x() + s * 0.6, c.y() + s * 0.62));
    p.restore();
}

// Open door with an arrow leaving through it.
void exitDoor(QPainter &p, const QRectF &r)
{
    p.save();
    const qreal w = r.width(), h = r.height();
    p.setPen(QPen(kInk, qMax<qreal>(1.0, w * 0.08), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    QPolygonF frame;
    // The frame's right side is left open between 30% and 70% of the height; the arrow drawn at
    // the vertical centre passes through that gap.
    frame << QPointF(r.left() + w * 0.55, r.top() + h * 0.30) << QPointF(r.left() + w * 0.55, r.top() + h * 0.06)
          << QPointF(r.left() + w * 0.06, r.top() + h * 0.06) << QPointF(r.left() + w * 0.06, r.bottom() - h * 0.06)
          << QPointF(r.left() + w * 0.55, r.bottom() - h * 0.06) << QPointF(r.left() + w * 0.55, r.top() + h * 0.70);
    p.drawPolyline(frame);
    QPolygonF leaf;
    // The door leaf is a quadrilateral hinged on the left side, wider at its free edge so it looks
    // swung open.
    leaf << QPointF(r.left() + w * 0.06, r.top() + h * 0.06) << QPointF(r.left() + w * 0.36, r.top() + h * 0.18)
         << QPointF(r.left() + w * 0.36, r.bottom() - h * 0.0) << QPointF(r.left() + w * 0.06, r.bottom() - h * 0.06);
    p.setPen(QPen(QColor(0x7a, 0x4a, 0x1c), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(QColor(0xb8, 0x7a, 0x3c));
    p.drawPolygon(leaf);
    p.restore();
    // The arrow is drawn last so it lies over the leaf; it starts at 42% of the width and ends at
    // the right edge of r.
    lineArrow(p, QPointF(r.left() + w * 0.42, r.center().y()), QPointF(r.right(), r.center().y()),
              qMax<qreal>(1.6, w * 0.12), kRed, w * 0.30, w * 0.22);
}

// Horizontal row of three dots ("more").
void threeDots(QPainter &p, const QRectF &r, const QColor &c)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Dot radius is 11% of the width and the centres are at 18%, 50% and 82%, so the three dots
    // are spaced evenly across the box.
    const qreal rad = r.width() * 0.11;
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(r.left() + r.width() * (0.18 + 0.32 * i), r.center().y()), rad, rad);
    p.restore();
}

// Thin colour swatch under a tool picture (colour buttons).
void colourBar(QPainter &p, const QRectF &r, const QColor &c)
{
    p.save();
    p.setPen(QPen(c.darker(140), 0.8));
    p.setBrush(c);
    p.drawRect(r);
    p.restore();
}

// Pencil from the tip at `tip` back to `tail`.
void pencil(QPainter &p, QPointF tip, QPointF tail, qreal width)
{
    // u runs from tip to tail and n across it; the cone is 1.25 widths long and the eraser 0.9
    // widths, and the wooden body fills the rest. Tip and tail must differ, since u divides by
    // their distance.
    const QPointF d = tail - tip;
    const qreal len = std::hypot(d.x(), d.y());
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    const qreal hw = width / 2;
    const QPointF coneEnd = tip + u * (width * 1.25);
    const QPointF eraserStart = tail - u * (width * 0.9);
    // Parts are drawn body, eraser, cone, then lead, so each later part covers the seams of the
    // earlier ones.
    p.save();
    p.setPen(QPen(QColor(0x5a, 0x3e, 0x10), 0.8, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    QPolygonF bodyPoly;
    bodyPoly << coneEnd + n * hw << eraserStart + n * hw << eraserStart - n * hw << coneEnd - n * hw;
    p.setBrush(QColor(0xf7, 0xb7, 0x2c));
    p.drawPolygon(bodyPoly);
    QPolygonF eraserPoly;
    eraserPoly << eraserStart + n * hw << tail + n * hw << tail - n * hw << eraserStart - n * hw;
    p.setBrush(QColor(0xf2, 0x8a, 0x9a));
    p.drawPolygon(eraserPoly);
    QPolygonF cone;
    cone << tip << coneEnd + n * hw << coneEnd - n * hw;
    p.setBrush(QColor(0xf3, 0xd9, 0xb1));
    p.drawPolygon(cone);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    QPolygonF lead;
    // The lead is a small dark triangle half a width long and 0.4 of the half-width wide, on the
    // very tip of the cone.
    lead << tip << tip + u * (width * 0.5) + n * (hw * 0.4) << tip + u * (width * 0.5) - n * (hw * 0.4);
    p.drawPolygon(lead);
    p.restore();
}

// Curved "undo" arrow; redo is its mirror image.
void undoArrow(QPainter &p, qreal s)
{
    // Coordinates are on a 16 px grid multiplied by s. The curve ends at x = 6.2 s, while the head
    // spans x 1.2 s to 6.6 s, so the stroke's end is hidden under it.
    QPainterPath path;
    path.moveTo(13.6 * s, 13.2 * s);
    path.cubicTo(14.6 * s, 8.5 * s, 11.5 * s, 5.8 * s, 6.2 * s, 5.8 * s);
    p.save();
    p.setPen(QPen(kBlue, 2.0 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
    arrowHead(p, QPointF(1.2 * s, 5.8 * s), QPointF(-1, 0), 5.4 * s, 4.2 * s, kBlue);
}

// ---------------------------------------------------------------------------
// the pictures
// ---------------------------------------------------------------------------
using Painter = std::function<void(QPainter &, int, int)>;

// One picture: path is relative to the output folder, w and h are both the canvas size and the
// size checkPicture demands back, and draw receives the same w and h.
struct Asset {
    QString path;
    int w;
    int h;
    Painter draw;
    bool storeUncompressed; // left for the resource compiler to compress
};

// The window icon, drawn on a 24 x 24 grid; larger copies scale the painter.
void draw_window_icon(QPainter &p)
{
    // a grey photographed page turning into a clean white one
    QLinearGradient bg(0, 0, 24, 24);
    // Rounded blue tile with a half-pixel inset so its 23 px square lands on pixel centres.
    bg.setColorAt(0, QColor(0x3f, 0x8c, 0xf0));
    bg.setColorAt(1, QColor(0x1c, 0x56, 0xad));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 4.5, 4.5);
    QRectF page(5.5, 3.5, 13, 17);
    // The colour stops at 0.49 and 0.51 make a near-hard diagonal split between grey and white
    // across the page.
    QLinearGradient pg(page.topLeft(), page.bottomRight());
    pg.setColorAt(0, QColor(0xa8, 0xae, 0xb4));
    pg.setColorAt(0.49, QColor(0xc4, 0xc8, 0xcc));
    pg.setColorAt(0.51, Qt::white);
    pg.setColorAt(1, Qt::white);
    p.setPen(QPen(QColor(0x2a, 0x33, 0x3d), 1.0));
    p.setBrush(pg);
    p.drawRect(page);
    p.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 4; ++i) {
        const qreal y = 7.5 + i * 3;
        p.drawLine(QPointF(8, y), QPointF(i == 3 ? 12.5 : 16, y));
    }
    sparkle(p, QPointF(18.5, 17.5), 3.8, kGold);
    }

// Builds the whole list in the order it is written and checked; every Painter draws in image
// pixels unless it scales the painter itself.
std::vector<Asset> assets()
{
    std::vector<Asset> a;
    // raw defaults to false, so only assets passed true are written uncompressed.
    auto add = [&](const QString &path, int w, int h, Painter fn, bool raw = false) {
        a.push_back(Asset{path, w, h, std::move(fn), raw});
    };

    // ---------------- tool-button row and window icon (24 x 24) ----------
    add("tbtn/background.png", 24, 24, [](QPainter &p, int, int) { draw_window_icon(p); });
    // The same picture at the size desktops use for the application's launcher icon.
    add("app/mvtavik.png", 256, 256, [](QPainter &p, int, int) {
        // Scaling by 256 / 24 (about 10.67) makes the 24-unit design fill the 256 px canvas.
        p.scale(256 / 24.0, 256 / 24.0);
        draw_window_icon(p);
    });

    // The open folder shows the sheet and tilted flap; the files icon below uses two closed
    // folders.
    add("tbtn/open.png", 24, 24, [](QPainter &p, int, int) { folder(p, QRectF(1.5, 4.5, 19, 15), true); });

    add("tbtn/save.png", 24, 24, [](QPainter &p, int, int) { floppy(p, QRectF(2.5, 2.5, 19, 19)); });

    add("tbtn/saveas.png", 24, 24, [](QPainter &p, int, int) {
        floppy(p, QRectF(1.5, 1.5, 16, 16));
        // The pencil is drawn after the smaller floppy so it lies across its lower-right corner.
        pencil(p, QPointF(10.5, 22.5), QPointF(22.5, 10.5), 4.2);
    });

    add("tbtn/print2.png", 24, 24, [](QPainter &p, int, int) { printer(p, QRectF(1.5, 2.5, 21, 19)); });

    add("tbtn/100%.png", 24, 24, [](QPainter &p, int, int) {
        // "1:1" in a frame: one image pixel per screen pixel
        p.setPen(QPen(kInk, 1.6));
        p.setBrush(QColor(0xea, 0xf3, 0xff));
        p.drawRoundedRect(QRectF(1.5, 3.5, 21, 17), 3, 3);
        // The frame rectangle is reused as the text box, so "1:1" lands at its centre (12, 12).
        centredText(p, QRectF(1.5, 3.5, 21, 17), "1:1", latinFont(13, true), kBlueDark);
    });

    add("tbtn/width.png", 24, 24, [](QPainter &p, int, int) {
        p.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(2, 4), QPointF(2, 20));
        p.drawLine(QPointF(22, 4), QPointF(22, 20));
        // Both arrows start at the centre, 0.1 px apart, so their flat shaft ends overlap and no
        // seam shows between them.
        lineArrow(p, QPointF(12, 12), QPointF(4.2, 12), 2.2, kBlue, 5.5, 4.5);
        lineArrow(p, QPointF(11.9, 12), QPointF(19.8, 12), 2.2, kBlue, 5.5, 4.5);
    });

    add("tbtn/height.png", 24, 24, [](QPainter &p, int, int) {
        p.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(4, 2), QPointF(20, 2));
        p.drawLine(QPointF(4, 22), QPointF(20, 22));
        lineArrow(p, QPointF(12, 12), QPointF(12, 4.2), 2.2, kBlue, 5.5, 4.5);
        lineArrow(p, QPointF(12, 11.9), QPointF(12, 19.8), 2.2, kBlue, 5.5, 4.5);
    });

    add("tbtn/fullscr.png", 24, 24, [](QPainter &p, int, int) {
        p.setPen(QPen(kInkSoft, 1.0));
        p.setBrush(QColor(0xea, 0xf3, 0xff));
        p.drawRect(QRectF(7.5, 7.5, 9, 9));
        const QPointF c(12, 12);
        const QPointF corners[4] = {{2, 2}, {22, 2}, {22, 22}, {2, 22}};
        for (const QPointF &k : corners) {
            // Each arrow starts 38% of the way from the centre to its corner, e.g. (2, 2) gives
            // (8.2, 8.2), just inside the small frame.
            const QPointF from = c + (k - c) * 0.38;
            lineArrow(p, from, k, 2.0, kBlue, 5.6, 3.6);
        }
    });

    // The arc starts at 150 degrees and turns 290 degrees counter-clockwise, ending at 80 degrees
    // with a 70 degree gap left open.
    add("tbtn/resetall.png", 24, 24, [](QPainter &p, int, int) {
        // counter-clockwise circle: back to the original
        arcArrow(p, QPointF(12, 12.5), 8.0, 150, 290, 2.6, kGreen, 6.5, 4.6);
    });

    add("tbtn/magic.png", 24, 24, [](QPainter &p, int, int) {
        wand(p, QPointF(3, 21), QPointF(14.5, 9.5), 3.0, 4.2);
    });

    // 25 px wide, one column more than the other tool buttons; checkPicture enforces that width.
    add("tbtn/files.png", 25, 24, [](QPainter &p, int, int) {
        folder(p, QRectF(7.5, 1.5, 16, 13), false);
        folder(p, QRectF(1.5, 8.5, 17, 14), false);
    });

    add("tbtn/setting.png", 24, 24, [](QPainter &p, int, int) {
        // Outer radius 11.2 fills the 24 px icon; teeth are 3 px deep and the hole radius is 3.6.
        gear(p, QPointF(12, 12), 11.2, 8.2, 3.6, 8, QColor(0x5f, 0x6f, 0x80));
    });

    add("tbtn/more.png", 24, 24, [](QPainter &p, int, int) {
        // stacked layers: several operations applied in turn
        p.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPolygonF l3, l2;
        l3 << QPointF(2.5, 16.5) << QPointF(12, 21.5) << QPointF(21.5, 16.5);
        l2 << QPointF(2.5, 12.5) << QPointF(12, 17.5) << QPointF(21.5, 12.5);
        p.drawPolyline(l3);
        p.drawPolyline(l2);
        QPolygonF top;
        top << QPointF(12, 2.5) << QPointF(21.5, 7.8) << QPointF(12, 13) << QPointF(2.5, 7.8);
        p.setPen(QPen(kBlueDark, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QLinearGradient g(0, 2.5, 0, 13);
        g.setColorAt(0, kBlue.lighter(120));
        g.setColorAt(1, kBlue);
        p.setBrush(g);
        p.drawPolygon(top);
    });

    add("tbtn/Donate.png", 77, 26, [](QPainter &p, int w, int h) {
        // The radius is half of the height minus one, so both ends are full semicircles.
        QRectF pill(0.5, 0.5, w - 1, h - 1);
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, QColor(0xff, 0xdc, 0x6e));
        g.setColorAt(1, QColor(0xf5, 0xa6, 0x23));
        p.setPen(QPen(QColor(0xd0, 0x84, 0x10), 1.0));
        p.setBrush(g);
        p.drawRoundedRect(pill, (h - 1) / 2.0, (h - 1) / 2.0);
        // heart
        QPainterPath heart;
        const QPointF c(12.0, 13.2);
        const qreal s = 5.2;
        heart.moveTo(c.x(), c.y() + s * 0.95);
        heart.cubicTo(c.x() - s * 1.3, c.y() + s * 0.05, c.x() - s * 1.05, c.y() - s * 1.05, c.x(), c.y() - s * 0.45);
        heart.cubicTo(c.x() + s * 1.05, c.y() - s * 1.05, c.x() + s * 1.3, c.y() + s * 0.05, c.x(), c.y() + s * 0.95);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe0, 0x33, 0x3c));
        p.drawPath(heart);
        // the word must stay inside the pill whatever the font's width
        const QRectF textBox(20, 0, w - 25, h);
        qreal px = 15;
        // Shrinks in 0.5 px steps until "Donate" fits the box, stopping at 8 px even if it still
        // does not fit.
        while (px > 8 && QFontMetricsF(latinFont(px, true)).horizontalAdvance("Donate") > textBox.width())
            px -= 0.5;
        centredText(p, textBox, "Donate", latinFont(px, true), QColor(0x23, 0x34, 0x63));
    });

    add("tbtn/dot.png", 24, 24, [](QPainter &p, int, int) {
        // corner handle of the perspective quadrilateral; its centre (12, 12)
        // is the grabbed point, so the disc is centred exactly there
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x9b, 0xbf, 0xfd));
        p.drawEllipse(QPointF(12, 12), 11.0, 11.0);
        p.setBrush(QColor(0x37, 0x7f, 0xfc));
        p.drawEllipse(QPointF(12, 12), 7.0, 7.0);
    });

    // ------------- kept in the bundle, not shown anywhere (24 x 24) -------
    add("tbtn/exit2.png", 24, 24, [](QPainter &p, int, int) { exitDoor(p, QRectF(1.5, 2, 21, 20)); });

    // Drawn from shapes only, so no font is needed.
    add("tbtn/div2.png", 24, 24, [](QPainter &p, int, int) {
        // division sign: the background is removed by dividing by a blur
        p.setPen(QPen(kInkSoft, 1.0));
        p.setBrush(QColor(0xf2, 0xf5, 0xf8));
        p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
        p.setPen(QPen(kBlue, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(12, 6.8), 2.0, 2.0);
        p.drawEllipse(QPointF(12, 17.2), 2.0, 2.0);
    });

    add("tbtn/file2.png", 24, 24, [](QPainter &p, int, int) { paperSheet(p, QRectF(4.5, 1.5, 15, 21), 5, 4); });

    add("tbtn/lang_en2.png", 24, 24, [](QPainter &p, int, int) {
        badge(p, QRectF(1.5, 3.5, 21, 17), kBlue, "EN", latinFont(11, true));
    });

    add("tbtn/lang_cn2.png", 24, 24, [](QPainter &p, int, int) {
        // Text and font switch together: the CJK character with a CJK face, or "CN" in the Latin
        // face when none was found.
        badge(p, QRectF(1.5, 3.5, 21, 17), kRed, haveCjk() ? QString::fromUtf8("中") : QString("CN"),
              haveCjk() ? cjkFont(14, true) : latinFont(11, true));
    });

    add("tbtn/more2.png", 24, 24, [](QPainter &p, int, int) { threeDots(p, QRectF(1, 4, 22, 16), kInk); });

    add("tbtn/pay2.png", 24, 24, [](QPainter &p, int, int) { coin(p, QPointF(12, 12), 11); });

    add("tbtn/setting2.png", 24, 24, [](QPainter &p, int, int) {
        // three sliders
        const qreal ys[3] = {5.5, 12, 18.5};
        // Knob positions differ on each slider so the three lines do not look identical.
        const qreal knobs[3] = {15, 7.5, 12.5};
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(kInkSoft, 1.8, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(2.5, ys[i]), QPointF(21.5, ys[i]));
            p.setPen(QPen(kBlueDark, 1.0));
            p.setBrush(kBlue);
            p.drawEllipse(QPointF(knobs[i], ys[i]), 2.8, 2.8);
        }
    });

    add("tbtn/about2.png", 24, 24, [](QPainter &p, int, int) { infoMark(p, QPointF(12, 12), 11); });

    // ---------------- small icons (16 x 16) ------------------------------
    add("s_ico/r_R.png", 16, 16, [](QPainter &p, int, int) {
        p.setPen(QPen(kInkSoft, 1.0));
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 8.5, 6, 6));
        // Span -175 turns clockwise from 170 degrees to -5 degrees, over the top of the small
        // square on the left.
        arcArrow(p, QPointF(8.5, 9.5), 5.8, 170, -175, 1.9, kBlue, 5.0, 3.4);
    });

    add("s_ico/r_L.png", 16, 16, [](QPainter &p, int, int) {
        p.setPen(QPen(kInkSoft, 1.0));
        p.setBrush(kPaper);
        p.drawRect(QRectF(8.5, 8.5, 6, 6));
        // Mirror of the previous icon: counter-clockwise from 10 degrees to 185 degrees, with the
        // square on the right.
        arcArrow(p, QPointF(7.5, 9.5), 5.8, 10, 175, 1.9, kBlue, 5.0, 3.4);
    });

    // Both arcs turn clockwise by 140 degrees from starting points 180 degrees apart.
    add("s_ico/r_180.png", 16, 16, [](QPainter &p, int, int) {
        // two half turns chasing each other
        arcArrow(p, QPointF(8, 8), 5.6, 165, -140, 1.8, kBlue, 4.6, 3.2);
        arcArrow(p, QPointF(8, 8), 5.6, -15, -140, 1.8, kBlue, 4.6, 3.2);
    });

    add("s_ico/fz_I.png", 16, 16, [](QPainter &p, int, int) {
        // mirror left-right about a vertical axis
        QPolygonF left, right;
        left << QPointF(6.5, 2.5) << QPointF(6.5, 13.5) << QPointF(0.8, 8);
        right << QPointF(9.5, 2.5) << QPointF(9.5, 13.5) << QPointF(15.2, 8);
        p.setPen(QPen(kBlueDark, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(kBlue);
        p.drawPolygon(left);
        p.setBrush(kBlueLight);
        p.drawPolygon(right);
        p.setPen(QPen(kInk, 1.0, Qt::DashLine, Qt::FlatCap));
        p.drawLine(QPointF(8, 0.5), QPointF(8, 15.5));
    });

    add("s_ico/fz_T.png", 16, 16, [](QPainter &p, int, int) {
        // mirror top-bottom about a horizontal axis
        QPolygonF top, bottom;
        top << QPointF(2.5, 6.5) << QPointF(13.5, 6.5) << QPointF(8, 0.8);
        bottom << QPointF(2.5, 9.5) << QPointF(13.5, 9.5) << QPointF(8, 15.2);
        p.setPen(QPen(kBlueDark, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(kBlue);
        p.drawPolygon(top);
        p.setBrush(kBlueLight);
        p.drawPolygon(bottom);
        p.setPen(QPen(kInk, 1.0, Qt::DashLine, Qt::FlatCap));
        p.drawLine(QPointF(0.5, 8), QPointF(15.5, 8));
    });

    add("s_ico/r_x.png", 16, 16, [](QPainter &p, int, int) {
        // free angle: two rays and the turn between them
        p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF o(2.5, 13.5);
        p.drawLine(o, QPointF(15, 13.5));
        p.drawLine(o, o + QPointF(std::cos(qDegreesToRadians(55.0)), -std::sin(qDegreesToRadians(55.0))) * 12.5);
        // The arc runs from 2 to 54 degrees, between the 0 degree ray and the 55 degree ray drawn
        // just before.
        arcArrow(p, o, 9.0, 2, 52, 1.5, kBlue, 4.2, 2.8);
    });

    add("s_ico/fix.png", 16, 16, [](QPainter &p, int, int) {
        // a tilted page quadrilateral with its four corner handles
        QPolygonF quad;
        // The four corners are all slightly off a rectangle, so the shape reads as tilted.
        quad << QPointF(3.5, 3.5) << QPointF(12.5, 2.2) << QPointF(13.8, 13.2) << QPointF(2.2, 12.2);
        p.setPen(QPen(QColor(0x88, 0x88, 0xff), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xf4, 0xf7, 0xff));
        p.drawPolygon(quad);
        p.setPen(Qt::NoPen);
        // The handles are small copies of tbtn/dot.png's two discs, centred on each vertex.
        for (const QPointF &k : quad) {
            p.setBrush(QColor(0x9b, 0xbf, 0xfd));
            p.drawEllipse(k, 2.3, 2.3);
            p.setBrush(QColor(0x37, 0x7f, 0xfc));
            p.drawEllipse(k, 1.3, 1.3);
        }
    });

    add("s_ico/scale.png", 16, 16, [](QPainter &p, int, int) {
        p.setPen(QPen(kInkSoft, 1.0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(kBlueDark, 1.0));
        p.setBrush(kBlueLight);
        p.drawRect(QRectF(1.5, 8.5, 6, 6));
        lineArrow(p, QPointF(6.5, 9.5), QPointF(14, 2), 1.6, kBlue, 4.6, 2.8);
    });

    add("s_ico/cut.png", 16, 16, [](QPainter &p, int, int) {
        // the two overlapping corners of a crop frame
        p.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        QPolygonF a, b;
        a << QPointF(4, 0.5) << QPointF(4, 12) << QPointF(15.5, 12);
        b << QPointF(0.5, 4) << QPointF(12, 4) << QPointF(12, 15.5);
        p.drawPolyline(a);
        p.setPen(QPen(kBlue, 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPolyline(b);
    });

    add("s_ico/bat.png", 16, 16, [](QPainter &p, int, int) {
        wand(p, QPointF(2, 14.5), QPointF(10, 6.5), 2.2, 2.9);
    });

    add("s_ico/print1.png", 16, 16, [](QPainter &p, int, int) { printer(p, QRectF(0.5, 1.5, 15, 13.5)); });

    add("s_ico/about1.png", 16, 16, [](QPainter &p, int, int) { infoMark(p, QPointF(8, 8), 7.5); });

    add("s_ico/lang_cn1.png", 16, 16, [](QPainter &p, int, int) {
        // Same text and font switch as the 24 px language badge, at sizes for a 16 px badge.
        badge(p, QRectF(0.5, 1.5, 15, 13), kRed, haveCjk() ? QString::fromUtf8("中") : QString("CN"),
              haveCjk() ? cjkFont(11, true) : latinFont(7.5, true));
    });

    add("s_ico/lang_en1.png", 16, 16, [](QPainter &p, int, int) {
        badge(p, QRectF(0.5, 1.5, 15, 13), kBlue, "EN", latinFont(8, true));
    });

    add("s_ico/exit1.png", 16, 16, [](QPainter &p, int, int) { exitDoor(p, QRectF(0.5, 1, 15, 14)); });

    add("s_ico/file1.png", 16, 16, [](QPainter &p, int, int) { paperSheet(p, QRectF(2.5, 0.5, 11, 15), 4, 3); });

    add("s_ico/more1.png", 16, 16, [](QPainter &p, int, int) { threeDots(p, QRectF(0.5, 3, 15, 10), kInk); });

    add("s_ico/pay1.png", 16, 16, [](QPainter &p, int, int) { coin(p, QPointF(8, 8), 7.5); });

    add("s_ico/setting1.png", 16, 16, [](QPainter &p, int, int) {
        gear(p, QPointF(8, 8), 7.5, 5.4, 2.3, 8, QColor(0x5f, 0x6f, 0x80));
    });

    // ---------------- batch file list buttons (16 x 16) -------------------
    add("bat_file/add.png", 16, 16, [](QPainter &p, int, int) {
        // With 0 lines paperSheet draws only the sheet and its fold; the round mark is then placed
        // over its lower-right corner.
        paperSheet(p, QRectF(1.5, 0.5, 10, 13), 3, 0);
        p.setPen(QPen(Qt::white, 0.8));
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(11, 11), 4.6, 4.6);
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(8.4, 11), QPointF(13.6, 11));
        p.drawLine(QPointF(11, 8.4), QPointF(11, 13.6));
    });

    add("bat_file/all.png", 16, 16, [](QPainter &p, int, int) {
        // every entry ticked
        for (int i = 0; i < 2; ++i) {
            // Two entries 7.5 px apart; each tick starts inside its box and ends past its
            // top-right corner.
            const qreal y = 1.5 + i * 7.5;
            p.setPen(QPen(kInkSoft, 1.0));
            p.setBrush(kPaper);
            p.drawRect(QRectF(0.5, y, 5.5, 5.5));
            p.setPen(QPen(kGreen, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPolygonF tick;
            tick << QPointF(1.6, y + 2.8) << QPointF(3.0, y + 4.3) << QPointF(6.8, y - 0.6);
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(tick);
            p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(8.5, y + 2.75), QPointF(15.5, y + 2.75));
        }
    });

    add("bat_file/del.png", 16, 16, [](QPainter &p, int, int) {
        paperSheet(p, QRectF(1.5, 0.5, 10, 13), 3, 0);
        p.setPen(QPen(Qt::white, 0.8));
        p.setBrush(kRed);
        p.drawEllipse(QPointF(11, 11), 4.6, 4.6);
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::FlatCap));
        // Only the horizontal bar, unlike add.png's plus sign, making a minus.
        p.drawLine(QPointF(8.4, 11), QPointF(13.6, 11));
    });

    add("bat_file/clear.png", 16, 16, [](QPainter &p, int, int) {
        // waste bin
        p.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.setBrush(QColor(0xd8, 0xde, 0xe5));
        QPolygonF bin;
        bin << QPointF(3.5, 4.5) << QPointF(12.5, 4.5) << QPointF(11.5, 15) << QPointF(4.5, 15);
        p.drawPolygon(bin);
        p.drawLine(QPointF(6.5, 6.5), QPointF(6.8, 13));
        p.drawLine(QPointF(9.5, 6.5), QPointF(9.2, 13));
        p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(1.8, 3.2), QPointF(14.2, 3.2));
        p.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPolygonF handle;
        handle << QPointF(6, 3) << QPointF(6.5, 1) << QPointF(9.5, 1) << QPointF(10, 3);
        p.drawPolyline(handle);
    });

    // ---------------- drawing tools (16 x 16 unless noted) ----------------
    add("draw_tool/undo.png", 16, 16, [](QPainter &p, int, int) { undoArrow(p, 1.0); });

    add("draw_tool/redo.png", 16, 16, [](QPainter &p, int w, int) {
        // Translating by the width and scaling x by -1 maps x to w - x, so the undo drawing comes
        // out mirrored inside the same 16 px canvas.
        p.translate(w, 0);
        p.scale(-1, 1);
        undoArrow(p, 1.0);
    });

    add("draw_tool/sel.png", 16, 16, [](QPainter &p, int, int) {
        QPolygonF arrow;
        arrow << QPointF(3.5, 1.0) << QPointF(3.5, 13.2) << QPointF(6.4, 10.5) << QPointF(8.4, 15.0)
              << QPointF(10.4, 14.1) << QPointF(8.5, 9.7) << QPointF(12.4, 9.7);
        p.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::white);
        p.drawPolygon(arrow);
    });

    add("draw_tool/eraser.png", 16, 16, [](QPainter &p, int, int) {
        p.save();
        // The eraser is drawn around the origin, then turned 45 degrees about the point (8.5,
        // 7.5); restore() returns to unrotated axes for the floor line.
        p.translate(8.5, 7.5);
        p.rotate(-45);
        const QRectF whole(-6.5, -3.4, 13, 6.8);
        p.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.setBrush(QColor(0xf3, 0x8d, 0xa0));
        p.drawRoundedRect(whole, 1.2, 1.2);
        p.setBrush(Qt::white);
        // The white end is drawn over the left part of the pink body, making a two-tone eraser.
        p.drawRoundedRect(QRectF(-6.5, -3.4, 5, 6.8), 1.2, 1.2);
        p.restore();
        p.setPen(QPen(kInkSoft, 1.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(1.5, 15), QPointF(14.5, 15));
    });

    add("draw_tool/pen_free.png", 16, 16, [](QPainter &p, int, int) {
        QPainterPath wave;
        wave.moveTo(1.5, 14.5);
        wave.cubicTo(4, 11.5, 6, 16.5, 8.5, 14);
        wave.cubicTo(10.5, 12, 12.5, 15.5, 15, 14);
        p.setPen(QPen(kBlue, 1.3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
        // The pencil is drawn after the wave, so its tip sits at the wave's left end.
        pencil(p, QPointF(2.5, 11.5), QPointF(14.5, 0.8), 3.6);
    });

    // 17 px wide; checkPicture enforces this size too.
    add("draw_tool/line.png", 17, 16, [](QPainter &p, int, int) {
        p.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 13), QPointF(14, 3));
        p.setPen(QPen(kBlueDark, 0.8));
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(3, 13), 2.2, 2.2);
        p.drawEllipse(QPointF(14, 3), 2.2, 2.2);
    });

    add("draw_tool/rectangle.png", 16, 16, [](QPainter &p, int, int) {
        p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(kBlueLight);
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
    });

    add("draw_tool/rect.png", 16, 16, [](QPainter &p, int, int) {
        p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(QColor(0xdd, 0xe2, 0xe8));
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
    });

    add("draw_tool/circle.png", 16, 16, [](QPainter &p, int, int) {
        p.setPen(QPen(kInk, 1.6));
        p.setBrush(kBlueLight);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    });

    add("draw_tool/text.png", 16, 16, [](QPainter &p, int, int) {
        // a serif capital T built from rectangles, so it reads at 16 px
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawRect(QRectF(2, 1.5, 12, 2.2));
        p.drawRect(QRectF(2, 1.5, 1.4, 4.2));
        p.drawRect(QRectF(12.6, 1.5, 1.4, 4.2));
        p.drawRect(QRectF(6.8, 1.5, 2.4, 12.5));
        p.drawRect(QRectF(5, 12.6, 6, 1.6));
    });

    add("draw_tool/font.png", 24, 24, [](QPainter &p, int, int) {
        // Two centredText calls in overlapping boxes; the small blue "a" is drawn last, over the
        // capital's lower right.
        centredText(p, QRectF(0, 1, 16, 22), "A", serifFont(21, true), kInk);
        centredText(p, QRectF(13, 9, 11, 14), "a", serifFont(13, false), kBlue);
    });

    add("draw_tool/font_color.png", 24, 24, [](QPainter &p, int, int) {
        centredText(p, QRectF(2, 0.5, 20, 17), "A", serifFont(18, true), kInk);
        colourBar(p, QRectF(2.5, 18.5, 19, 4), kRed);
    });

    add("draw_tool/line_color.png", 16, 16, [](QPainter &p, int, int) {
        pencil(p, QPointF(2.5, 10.5), QPointF(13.5, 0.5), 3.4);
        colourBar(p, QRectF(1.5, 12.5, 13, 3), kRed);
    });

    add("draw_tool/text_color.png", 16, 16, [](QPainter &p, int, int) {
        centredText(p, QRectF(1, 0, 14, 12), "A", serifFont(13, true), kInk);
        colourBar(p, QRectF(1.5, 12.5, 13, 3), kBlue);
    });

    add("draw_tool/back_color.png", 16, 16, [](QPainter &p, int, int) {
        // a filled area: the fill (background) colour of shapes
        p.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(QColor(0xfd, 0xe9, 0xa8));
        p.drawRect(QRectF(2.5, 1.5, 11, 9));
        p.setPen(Qt::NoPen);
        // The hatch pattern is drawn inside the filled rectangle, inset by 0.7 px so the outline
        // stays clear.
        p.setBrush(QBrush(QColor(0xd9, 0x95, 0x00), Qt::BDiagPattern));
        p.drawRect(QRectF(3.2, 2.2, 9.6, 7.6));
        colourBar(p, QRectF(1.5, 12.5, 13, 3), kGold);
    });

    // the selection marquees are crisp one-pixel dashes, like the frame they
    // stand for; they are written without PNG compression, and the resource
    // compiler then stores them zlib-compressed at about a tenth of their size
    add("draw_tool/rect_sel.png", 16, 16, [](QPainter &p, int, int) {
        // With antialiasing off and a zero-width (cosmetic) pen, the dashes stay exactly one pixel
        // wide and fully opaque.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(kInk, 0, Qt::DashLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(1, 2, 13, 11));
    }, true);

    add("draw_tool/circle_sel.png", 16, 16, [](QPainter &p, int, int) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(kInk, 0, Qt::DashLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRect(1, 2, 13, 11));
    }, true);

    // ---------------- splash picture (340 x 190) -------------------------
    add("big_pic/splash.png", 340, 190, [](QPainter &p, int w, int h) {
        // The gradient runs corner to corner and fills the whole canvas, so the splash has no
        // transparent pixels.
        QLinearGradient bg(0, 0, w, h);
        bg.setColorAt(0, QColor(0x1b, 0x4f, 0x9c));
        bg.setColorAt(1, QColor(0x2e, 0x9c, 0xc4));
        p.fillRect(QRect(0, 0, w, h), bg);
        // soft light circles for depth
        p.setPen(Qt::NoPen);
        // White at alpha 18 only slightly lightens the background; the circles reach past the
        // edges and are cut by the canvas.
        p.setBrush(QColor(255, 255, 255, 18));
        p.drawEllipse(QPointF(300, 20), 90, 90);
        p.drawEllipse(QPointF(40, 200), 70, 70);

        // before / after: a grey photographed sheet behind a clean one
        auto sheet = [&](QPointF centre, qreal angle, bool clean) {
            // Each sheet is drawn around its own centre after translating and rotating there, so
            // the rectangle coordinates stay fixed whatever the angle.
            p.save();
            p.translate(centre);
            p.rotate(angle);
            const QRectF r(-38, -50, 76, 100);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 50));
            // A half-transparent black copy offset by (3, 4) gives a drop shadow under the sheet.
            p.drawRect(r.translated(3, 4));
            if (clean) {
                p.setBrush(Qt::white);
            } else {
                QRadialGradient g(QPointF(-10, -20), 110);
                g.setColorAt(0, QColor(0xc9, 0xc6, 0xbf));
                g.setColorAt(1, QColor(0x86, 0x84, 0x7e));
                p.setBrush(g);
            }
            p.drawRect(r);
            const QColor ink = clean ? QColor(0x22, 0x22, 0x22) : QColor(0x3d, 0x3c, 0x38);
            p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(-22, -38), QPointF(22, -38));
            p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap));
            for (int i = 0; i < 8; ++i) {
                const qreal y = -26 + i * 9;
                // Every third line (i % 3 == 2) is shorter, like the end of a paragraph.
                p.drawLine(QPointF(-28, y), QPointF(i % 3 == 2 ? 6 : 28, y));
            }
            p.restore();
        };
        // The grey sheet is drawn first and the clean one second, so the clean one overlaps it;
        // the wand is drawn next to them.
        sheet(QPointF(262, 90), -9, false);
        sheet(QPointF(288, 102), 6, true);
        wand(p, QPointF(212, 172), QPointF(240, 144), 4.0, 6.0);

        // product name
        centredText(p, QRectF(14, 38, 190, 56), "mvTavik", latinFont(38, true), Qt::white);
        // Chinese subtitle with a CJK face, or an English line with a smaller Latin font when no
        // CJK face exists.
        const QString sub = haveCjk() ? QString::fromUtf8("试卷背景清除工具") : QString("Exam paper background cleaner");
        centredText(p, QRectF(14, 96, 190, 26), sub, haveCjk() ? cjkFont(19) : latinFont(13),
                    QColor(0xe6, 0xf1, 0xff));
        p.setPen(QPen(QColor(255, 255, 255, 120), 1.0));
        p.drawLine(QPointF(34.5, 130.5), QPointF(184.5, 130.5));
        centredText(p, QRectF(14, 136, 190, 18), "Morvane", latinFont(12), QColor(0xcf, 0xe2, 0xfb));
    });

    // ---------------- donation placeholder (338 x 170) --------------------
    add("img/tavik_money.png", 338, 170, [](QPainter &p, int w, int h) {
        // two empty frames where the payment codes would go; the real codes
        // are supplied by the web server at run time
        p.fillRect(QRect(0, 0, w, h), Qt::white);
        // Per-slot data: horizontal offset, frame colour and the caption in both languages;
        // haveCjk() picks one.
        struct Slot {
            qreal x;
            QColor accent;
            const char *cjk;
            const char *latin;
        };
        const Slot places[2] = {{14, QColor(0x16, 0x77, 0xff), "支付宝", "AliPay"},
                               {184, QColor(0x07, 0xc1, 0x60), "微信", "WeChat Pay"}};
        for (const Slot &s : places) {
            // The half-pixel offset puts the 2 px frame on whole pixels; the dashed inner square
            // is 18 px inside it.
            const QRectF frame(s.x + 0.5, 15.5, 140, 140);
            p.setPen(QPen(s.accent, 2.0));
            p.setBrush(QColor(0xf6, 0xf8, 0xfa));
            p.drawRoundedRect(frame, 8, 8);
            p.setPen(QPen(QColor(0xb8, 0xc0, 0xc8), 1.0, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(frame.adjusted(18, 18, -18, -18));
            const QString name = haveCjk() ? QString::fromUtf8(s.cjk) : QString(s.latin);
            centredText(p, QRectF(frame.left(), frame.top() + 34, frame.width(), 30), name,
                        haveCjk() ? cjkFont(20, true) : latinFont(16, true), s.accent);
            centredText(p, QRectF(frame.left(), frame.top() + 72, frame.width(), 20), "placeholder",
                        latinFont(13), QColor(0x8a, 0x93, 0x9c));
            centredText(p, QRectF(frame.left(), frame.top() + 92, frame.width(), 18),
                        haveCjk() ? QString::fromUtf8("占位图片") : QString("no code"),
                        haveCjk() ? cjkFont(12) : latinFont(11), QColor(0xa0, 0xa8, 0xb0));
        }
    });

    return a;
}

bool writePicture(const QString &root, const Asset &asset)
{
    // The image is painted in premultiplied ARGB32 and starts fully transparent, so the pixels a
    // picture leaves blank stay see-through.
    QImage img(asset.w, asset.h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // The painter lives in its own block so it has finished with the image before the image is
        // converted.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        asset.draw(p, asset.w, asset.h);
    }
    // Converting to straight, non-premultiplied ARGB32 before writing, so the PNG gets plain RGBA
    // values.
    const QImage out = img.convertToFormat(QImage::Format_ARGB32);
    const QString file = root + '/' + asset.path;
    // mkpath creates any missing folders such as tbtn or draw_tool below the root, and returns
    // true when they already exist.
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        std::fprintf(stderr, "make_icons: cannot create folder for %s\n", qPrintable(file));
        return false;
    }
    QImageWriter writer(file, "png");
    // PNG quality 100 means "no deflate", -1 the writer's usual compression
    writer.setQuality(asset.storeUncompressed ? 100 : -1);
    if (!writer.write(out)) {
        std::fprintf(stderr, "make_icons: cannot write %s: %s\n", qPrintable(file),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

// Runs after every picture is written and reads each file back from disk, so it catches both an
// unreadable file and a size different from the asset's w and h.
bool checkPicture(const QString &root, const Asset &asset)
{
    const QString file = root + '/' + asset.path;
    QImage back(file);
    if (back.isNull()) {
        std::fprintf(stderr, "make_icons: %s does not read back\n", qPrintable(file));
        return false;
    }
    if (back.width() != asset.w || back.height() != asset.h) {
        std::fprintf(stderr, "make_icons: %s is %dx%d, expected %dx%d\n", qPrintable(file), back.width(),
                     back.height(), asset.w, asset.h);
        return false;
    }
    return true;
}

} // namespace

// The QGuiApplication must exist before pickFonts() queries the font database; without a display
// the usage line asks for Qt's offscreen platform.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons <output-folder>\n");
        return 2;
    }
    // Made absolute so that messages and the asset paths joined onto it name full paths.
    const QString root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    pickFonts();
    // A missing CJK face is only a warning; those captions are drawn in English and the run still
    // succeeds.
    if (!haveCjk())
        std::fprintf(stderr, "make_icons: no Chinese font found; Chinese captions fall back to English\n");

    const std::vector<Asset> all = assets();
    bool ok = true;
    for (const Asset &asset : all)
        ok = writePicture(root, asset) && ok;
    for (const Asset &asset : all)
        ok = checkPicture(root, asset) && ok;
    if (!ok)
        return 1;
    std::printf("make_icons: %d pictures written to %s\n", int(all.size()), qPrintable(root));
    return 0;
}
