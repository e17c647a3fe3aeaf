/*
 * Tests for switching the window between Chinese and English, plus checks that the layout survives
 * the longer texts. `window_texts` gathers every visible string into a map keyed by object name
 * and kind of text, so two languages can be compared key by key. `layout_faults` walks the named,
 * visible widgets under a dock page and reports clipping and overflow, and `combo_shows` measures
 * each combo item against the box's edit field. A final test reads the translation source as XML
 * and pins its message counts.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBox>
#include <QXmlStreamReader>

#include "app/mycv.h"
#include "app/resources.h"
#include "test_support.h"

namespace {

// Every text the window shows or offers, keyed by where it stands.
QMap<QString, QString> window_texts(mycv &w)
{
    // The keys are "objectName/kind", for example "tab0" or "row3", so each text can be matched
    // with its counterpart in the other language.
    QMap<QString, QString> t;
    auto put = [&](const QObject *o, const char *what, const QString &text) {
        // Empty texts are left out. As a result both languages must produce the same set of
        // non-empty entries for the key comparison to pass.
        if (!text.isEmpty())
            t.insert(o->objectName() + "/" + what, text);
    };
    put(&w, "title", w.windowTitle());
    for (QWidget *wd : w.findChildren<QWidget *>()) {
        put(wd, "tooltip", wd->toolTip());
        put(wd, "statustip", wd->statusTip());
        if (auto *b = qobject_cast<QAbstractButton *>(wd))
            put(b, "text", b->text());
        if (auto *l = qobject_cast<QLabel *>(wd))
            put(l, "text", QTextDocumentFragment::fromHtml(l->text()).toPlainText());
        if (auto *g = qobject_cast<QGroupBox *>(wd))
            put(g, "title", g->title());
        if (auto *d = qobject_cast<QDockWidget *>(wd))
            put(d, "title", d->windowTitle());
        if (auto *m = qobject_cast<QMenu *>(wd))
            put(m, "title", m->title());
        if (auto *tab = qobject_cast<QTabWidget *>(wd))
            for (int i = 0; i < tab->count(); ++i)
                put(tab, qPrintable(QString("tab%1").arg(i)), tab->tabText(i));
        if (auto *box = qobject_cast<QToolBox *>(wd))
            for (int i = 0; i < box->count(); ++i)
                put(box, qPrintable(QString("page%1").arg(i)), box->itemText(i));
        if (auto *c = qobject_cast<QComboBox *>(wd))
            for (int i = 0; i < c->count(); ++i)
                put(c, qPrintable(QString("item%1").arg(i)), c->itemText(i));
        if (auto *list = qobject_cast<QListWidget *>(wd))
            for (int i = 0; i < list->count(); ++i) {
                put(list, qPrintable(QString("row%1").arg(i)), list->item(i)->text());
                put(list, qPrintable(QString("rowtip%1").arg(i)),
                    QTextDocumentFragment::fromHtml(list->item(i)->toolTip()).toPlainText());
            }
        if (auto *e = qobject_cast<QTextEdit *>(wd))
            put(e, "content", e->toPlainText());
    }
    // Actions are not widgets, so they are walked on their own, including the shortcut text.
    for (QAction *a : w.findChildren<QAction *>()) {
        put(a, "text", a->text());
        put(a, "icontext", a->iconText());
        put(a, "tooltip", a->toolTip());
        put(a, "statustip", a->statusTip());
        put(a, "shortcut", a->shortcut().toString());
    }
    return t;
}

// The range covers the CJK Unified Ideographs block, which is enough to spot untranslated text.
bool has_cjk(const QString &s) { return s.contains(QRegularExpression("[\\x{4e00}-\\x{9fff}]")); }

// Whether a combo box shows `text` whole: its label is drawn clipped to the edit field, one
// pixel in from either side.
bool combo_shows(QComboBox *c, const QString &text)
{
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.frame = c->hasFrame();
    opt.subControls = QStyle::SC_All;
    const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    // The field is narrowed by one pixel on each side, matching how the label is clipped.
    return c->fontMetrics().horizontalAdvance(text) <= field.width() - 2;
}

// What a user would see cut or pushed aside under `root`: a shown control narrower than its
// contents, a label lower than its lines, a combo box item that would not fit, a control reaching
// outside its parent, a page wider than the scroll area around it.
QStringList layout_faults(QWidget *root)
{
    QStringList faults;
    for (QWidget *c : root->findChildren<QWidget *>()) {
        const QString name = c->objectName();
        // Hidden and unnamed widgets are skipped, as are Qt's own `qt_` helpers, except the tool
        // box page buttons, which show translated text.
        if (!c->isVisibleTo(root) || name.isEmpty() || (name.startsWith("qt_") && name != "qt_toolbox_toolboxbutton"))
            continue;
        const QString what = QString("%1 (%2 x %3)").arg(name).arg(c->width()).arg(c->height());
        const QSize min = c->minimumSizeHint();
        if (c->width() < min.width())
            faults << what + QString(" needs width %1").arg(min.width());
        if (qobject_cast<QLabel *>(c)) {
            const int lines = c->hasHeightForWidth() ? c->heightForWidth(c->width()) : min.height();
            if (c->height() < lines)
                faults << what + QString(" needs height %1").arg(lines);
        }
        if (auto *combo = qobject_cast<QComboBox *>(c)) {
            if (c->width() < combo->sizeHint().width())
                faults << what + QString(" is narrower than its items' %1").arg(combo->sizeHint().width());
            for (int i = 0; i < combo->count(); ++i)
                if (!combo_shows(combo, combo->itemText(i)))
                    faults << what + " cuts " + combo->itemText(i);
        }
        // A scroll area's page sits inside its viewport, so the area is the page's grandparent.
        // For such a page, overflow appears as a horizontal scroll range instead of a geometry
        // outside its parent.
        auto *area = qobject_cast<QScrollArea *>(c->parentWidget()->parentWidget());
        if (area && area->widget() == c) {
            if (area->horizontalScrollBar()->maximum() > 0)
                faults << what + QString(" scrolls sideways in %1").arg(area->viewport()->width());
        } else if (!c->parentWidget()->rect().contains(c->geometry())) {
            faults << what + " reaches outside its parent";
        }
    }
    return faults;
}

struct Window {
    WorkDir wd;
    setting eset;
    mycv w{eset};
};

} // namespace

class TstLanguage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { mv_init_resources(); }

    void english_replaces_every_chinese_text()
    {
        Window t;
        t.w.actionChinese->trigger();
        const QMap<QString, QString> chinese = window_texts(t.w);
        t.w.actionEnglish->trigger();
        const QMap<QString, QString> english = window_texts(t.w);
        // Equal keys mean that no text became empty or appeared in only one language.
        QCOMPARE(english.keys(), chinese.keys());

        int translated = 0;
        const QRegularExpression paper_ab("^[AB][0-9] ");
        for (auto it = chinese.begin(); it != chinese.end(); ++it) {
            const QString &en = english.value(it.key());
            // Texts that begin with the Chinese language entry's name and the A/B paper sizes stay
            // the same in both languages.
            if (it.value().startsWith(QStringLiteral("中文")) || paper_ab.match(it.value()).hasMatch()) {
                QCOMPARE(en, it.value()); // the language entry and the A/B sizes read the same
                continue;
            }
            QVERIFY2(!has_cjk(en), qPrintable(it.key() + " still reads " + en));
            if (has_cjk(it.value()))
                ++translated;
            else
                QCOMPARE(en, it.value()); // "Donate", units, shortcuts, the other language entry
        }
        // More than 200 Chinese texts must have been translated, so a switch that changes only a
        // few strings fails.
        QVERIFY(translated > 200);
        QCOMPARE(t.w.windowTitle(), QStringLiteral("Morvane-mvTavik"));
        QCOMPARE(t.w.tbtn_donate->text(), QStringLiteral("Donate"));
        QCOMPARE(t.w.tab_fix_o_cb_unit->itemText(1), QStringLiteral("px"));
        QCOMPARE(t.w.action_open->shortcut(), QKeySequence("Ctrl+O"));
        QCOMPARE(t.w.actionEnglish->text(), QStringLiteral("&English"));
        QCOMPARE(t.w.tab_fix_o_cb_size->itemText(17), QStringLiteral("ID card 85.6*54mm"));

        // English twice, then Chinese: Chinese again.
        t.w.actionEnglish->trigger();
        t.w.actionChinese->trigger();
        QCOMPARE(window_texts(t.w), chinese);
    }

    void every_page_fits_with_a_photo_open_data()
    {
        // Each row opens a solid-colour photo of the given size. For 32766 × 8 the crop limit
        // becomes 32766 − 2 = 32764 and the resize limit becomes 4 × 32766 = 131064.
        QTest::addColumn<bool>("english");
        QTest::addColumn<QSize>("size");
        QTest::newRow("Chinese, 3000 x 4000") << false << QSize(3000, 4000);
        QTest::newRow("English, 3000 x 4000") << true << QSize(3000, 4000);
        // Five-digit crop limits and six-digit resize limits.
        QTest::newRow("English, widest allowed") << true << QSize(32766, 8);
    }

    void every_page_fits_with_a_photo_open()
    {
        // With a photo open (its size sets the crop and resize limits, and so the width of their
        // boxes), no page may push the window beyond its layout size, scroll sideways or cut a
        // text. The test platform's default font is larger than a desktop's, so the desktop's
        // usual 9 points are set here.
        QFETCH(bool, english);
        QFETCH(QSize, size);
        const QFont before = QApplication::font();
        // Only the point size changes; the family is kept, and the original font is restored after
        // the window is gone.
        QApplication::setFont(QFont(before.family(), 9));
        QStringList faults;
        {
            Window t;
            const QString path = t.wd.path("photo.png");
            QVERIFY(write_bytes(path, encode(cv::Mat(size.height(), size.width(), CV_8UC3, cv::Scalar(200, 210, 220)), ".png")));
            t.w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&t.w));
            QVERIFY(t.w.open_img(path));
            // Switched while shown, so texts change under sizes computed for the other language.
            (english ? t.w.actionEnglish : t.w.actionChinese)->trigger();
            QApplication::processEvents();
            // Each tab and each tool box page is made current in turn, because hidden pages are
            // skipped by `layout_faults`.
            faults << layout_faults(t.w.dockWidgetContents);
            for (int i = 0; i < t.w.tabWidget->count(); ++i) {
                t.w.tabWidget->setCurrentIndex(i);
                QApplication::processEvents();
                faults << layout_faults(t.w.dockWidgetContents_3);
            }
            for (int i = 0; i < t.w.tbox_fix->count(); ++i) {
                t.w.tbox_fix->setCurrentIndex(i);
                QApplication::processEvents();
                faults << layout_faults(t.w.dock_draw_content);
            }
            // The window keeps the size it was built with and never needs more width than that.
            if (t.w.size() != QSize(1222, 709) || t.w.minimumSizeHint().width() > 1222)
                faults << QString("window %1 x %2, at least %3 wide")
                              .arg(t.w.width())
                              .arg(t.w.height())
                              .arg(t.w.minimumSizeHint().width());
        }
        QApplication::setFont(before);
        // The same widget can be reported on several tab pages, so repeated faults are collapsed
        // before the message is shown.
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    void switching_resets_title_and_text_tool()
    {
        Window t;
        const QString path = t.wd.path("page.png");
        write_bytes(path, encode(noise_bgr(10, 10), ".png"));
        QVERIFY(t.w.open_img(path));
        // Text typed into the text tool is replaced by each language's default prompt when the
        // language changes.
        t.w.dk_draw_te_textview->setPlainText("typed");
        t.w.actionEnglish->trigger();
        QCOMPARE(t.w.windowTitle(), QStringLiteral("Morvane-mvTavik"));
        QCOMPARE(t.eset.tl_text_content, QStringLiteral("Please enter text here and click and drag on the image"));
        t.w.actionChinese->trigger();
        QCOMPARE(t.eset.tl_text_content, QStringLiteral("请在这里输入文本后在图上点击并拖动"));
    }

    void batch_rows_keep_their_place_tick_and_token()
    {
        Window t;
        QListWidget *list = t.w.tab_bat_lst_dolist;
        // The rows are rearranged and their ticks changed before the switch, to prove that a
        // translation follows its row instead of its original position.
        QListWidgetItem *tavik = list->takeItem(4);
        list->insertItem(0, tavik);
        QListWidgetItem *fix = list->takeItem(1);
        list->insertItem(3, fix);
        list->item(3)->setCheckState(Qt::Checked); // "透视校正", now fourth
        list->item(1)->setCheckState(Qt::Unchecked); // "调整尺寸"

        t.w.actionEnglish->trigger();
        const QStringList english{"Background ash removal", "Resize", "Crop edge", "Perspective correction", "Rotate/Flip"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(list->item(i)->text(), english[i]);
        // The rich tool tip went with its row.
        QVERIFY(list->item(3)->toolTip().contains("first step"));
        // The row moved to the top has no tool tip, so the tool tips must not stay at fixed
        // positions.
        QVERIFY(list->item(0)->toolTip().isEmpty());
        t.w.actionChinese->trigger();
        const QStringList chinese{"背景祛灰", "调整尺寸", "裁剪边缘", "透视校正", "旋转/翻转"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(list->item(i)->text(), chinese[i]);
        t.w.actionEnglish->trigger();
        // `mk_dolist` reads the ticked rows in their current order and stores the step tokens,
        // whatever the language shown.
        t.w.mk_dolist();
        QCOMPARE(t.eset.bat_do_list, (QStringList{"tavik", "crop", "fix"}));
    }

    void translation_source_counts()
    {
        // The English translation file is read from the source tree, whose path is compiled into
        // the test.
        QFile ts(QStringLiteral(MV_SOURCE_DIR "/ui/en.ts"));
        QVERIFY(ts.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&ts);
        int messages = 0, empty = 0, unfinished = 0;
        QStringList contexts, null_sources;
        QString source;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("name"))
                contexts << xml.readElementText();
            else if (xml.name() == QLatin1String("message"))
                ++messages;
            else if (xml.name() == QLatin1String("source"))
                source = xml.readElementText();
            else if (xml.name() == QLatin1String("translation")) {
                if (xml.attributes().value("type") == QLatin1String("unfinished"))
                    ++unfinished;
                // In Qt's translation format an empty translation means the source text is shown
                // as it stands, and these sources are collected for the checks below.
                if (xml.readElementText().isEmpty()) {
                    ++empty;
                    null_sources << source;
                }
            }
        }
        QVERIFY(!xml.hasError());
        QCOMPARE(contexts, QStringList{"MainWindow"});
        // There are 282 messages, 31 of them with an empty translation, and all of them are in the
        // single `MainWindow` context.
        QCOMPARE(messages, 282);
        QCOMPARE(empty, 31);
        QCOMPARE(unfinished, 0);
        QVERIFY(null_sources.contains("Donate") && null_sources.contains("mm") && null_sources.contains("Ctrl+Shift+Z"));
        // 27 of the untranslated sources are shortcuts beginning with "Ctrl+".
        QCOMPARE(null_sources.filter(QRegularExpression("^Ctrl\\+")).size(), 27);
    }
};

QTEST_MAIN(TstLanguage)
#include "tst_language.moc"
