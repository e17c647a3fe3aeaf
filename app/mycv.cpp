/*
 * Builds the main window and carries its handlers for opening, zoom, history, the folder tree,
 * preferences, language and the About dialog. The constructor sets up the generated interface,
 * loads preferences, creates the canvas with a map of the controls it drives, the folder tree, the
 * translator and a worker moved to its own thread, then connects the controls. Opening reads the
 * file first and replaces the document fields only inside guarded, so a failed read or display
 * leaves the previous document. The eset record is shared with the canvas and the folder tree;
 * preferences are read at construction and written at close.
 */
#include "mycv.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QRubberBand>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QThread>
#include <QTranslator>

#include "app/file_tree.h"
#include "app/window_prefs.h"
#include "batch/runthread.h"
#include "canvas/img_win.h"
#include "imaging/image_io.h"
#include "imaging/ink.h"

mycv::mycv(setting &eset_, QWidget *parent) : QMainWindow(parent), eset(eset_)
{
    setupUi(this);
    keep_batch_row_labels();

    sta_msg = new QLabel(QStringLiteral("Ready"), this);
    statusBar()->addPermanentWidget(sta_msg, 0);

    // Sets the eset flags before the canvas and the folder tree are handed eset.
    loadSettings();

    rb = new QRubberBand(QRubberBand::Rectangle, gv_ret);
    tab_bat_pbar->hide();

    // The canvas gets the crop boxes, drawing width controls and the undo and redo buttons and
    // actions keyed by role, so it can drive them itself.
    QMap<Tui, QObject *> uis;
    uis.insert(Tui::ca_top, tab_cut_abs_top);
    uis.insert(Tui::ca_bottom, tab_cut_abs_bottom);
    uis.insert(Tui::ca_left, tab_cut_abs_left);
    uis.insert(Tui::ca_right, tab_cut_abs_right);
    uis.insert(Tui::tl_line_w, dk_draw_sbox_line_w);
    uis.insert(Tui::tl_pen_w, dk_draw_pen_w);
    uis.insert(Tui::tl_eraser_d, dk_draw_eraser_d);
    uis.insert(Tui::undo, tbtn_undo);
    uis.insert(Tui::redo, tbtn_redo);
    uis.insert(Tui::undo_menu, actionUndo);
    uis.insert(Tui::redo_menu, actionRedo);
    graphic_show = new IMG_WIN(gv_ret, rb, uis, eset, this);

    // Ui_MainWindow::file_tree names the tree view, because this class's member of the same name
    // hides it; ::file_tree below names the class.
    connect(Ui_MainWindow::file_tree, &QTreeView::doubleClicked, this, &mycv::file_tree_doubleclicked);
    connect(Ui_MainWindow::file_tree, &QTreeView::clicked, this, &mycv::file_tree_clicked);
    file_tree = new ::file_tree(Ui_MainWindow::file_tree, QStringLiteral("../"), eset);

    translator = new QTranslator(this);
    // A Chinese system keeps the built-in texts; any other locale loads the English translation.
    if (QLocale::system().name() == QLatin1String("zh_CN"))
        to_chinese();
    else
        to_english();

    setAcceptDrops(true);

    // The worker has no parent so it can move to the thread, and the destructor deletes it itself;
    // its run slot executes on that thread when _startThread is emitted, and its signal reaches
    // ui_updata as a queued call across threads.
    myT = new Runthread;
    thread = new QThread(this);
    myT->moveToThread(thread);
    connect(this, &mycv::_startThread, myT, &Runthread::run);
    connect(myT, &Runthread::signal, this, &mycv::ui_updata);

    connect_controls();
    connect_pdf_controls();
    fill_style_combos();
    connect_draw_panel();
}

void mycv::fill_style_combos()
{
    // Filled before their signals are connected, so no handler runs; the initial indexes
    // agree with the record's initial tool styles.
    const QStringList pens{"NoPen", "---", "- - -", "...", "-.-.", "-..-"};
    const QStringList brushes{"NoBrush", "Solid", "Dense1", "Dense2", "Dense3", "Dense4", "Dense5", "Dense6",
                              "Dense7", "Hor",    "Ver",    "Cross",  "BDiag",  "FDiag",  "DiagCross"};
    // Each pen combo starts on "---", the second entry; each fill combo starts on "NoBrush".
    for (QComboBox *c : {dk_draw_comb_line_style, dk_draw_comb_rect_line_style, dk_draw_comb_circle_line_style}) {
        c->addItems(pens);
        c->setCurrentIndex(1);
    }
    for (QComboBox *c : {dk_draw_comb_rect_fill_style, dk_draw_comb_circle_fill_style}) {
        c->addItems(brushes);
        c->setCurrentIndex(0);
    }
}

mycv::~mycv()
{
    // A run in progress finishes the file in hand, then the thread ends before the window goes.
    myT->request_cancel();
    stop();
    // Deleted only after stop(), so the worker is no longer running on its thread; file_tree is a
    // plain object owned here as well.
    delete myT;
    delete file_tree;
    // Only a translator that to_english installed is removed.
    if (translator_installed)
        QCoreApplication::removeTranslator(translator);
}

void mycv::connect_controls()
{
    connect(tbtn_Open, &QToolButton::clicked, this, [this] { open_img(); });
    connect(action_open, &QAction::triggered, this, [this] { open_img(); });
    connect(actionUndo, &QAction::triggered, this, &mycv::myUndo);
    connect(actionRedo, &QAction::triggered, this, &mycv::myRedo);
    connect(actionPrint, &QAction::triggered, this, &mycv::ui_print);
    connect(action_about, &QAction::triggered, this, &mycv::about);
    connect(action_revwheel, &QAction::triggered, this, &mycv::mouse_wheel_x);
    connect(action_reset, &QAction::triggered, this, &mycv::sys_reset);
    connect(action_zoomin, &QAction::triggered, this, &mycv::ui_zoomin);
    connect(action_zoomout, &QAction::triggered, this, &mycv::ui_zoomout);
    connect(action_file_click_load, &QAction::triggered, this, &mycv::ui_set_one_click_load);
    connect(action_load_auto_save, &QAction::triggered, this, &mycv::ui_set_save_before_load);
    connect(actionAuto_Pos, &QAction::triggered, this, &mycv::ui_auto_pos);
    connect(actionSelect, &QAction::triggered, this, &mycv::ui_actionSelect_clicked);
    connect(actionEraser, &QAction::triggered, this, &mycv::ui_actionEraser_clicked);
    connect(actionPen, &QAction::triggered, this, &mycv::ui_actionPen_clicked);
    connect(actionLine, &QAction::triggered, this, &mycv::ui_actionLine_clicked);
    connect(actionRect, &QAction::triggered, this, &mycv::ui_actionRect_clicked);
    connect(actionCircle, &QAction::triggered, this, &mycv::ui_actionCircle_clicked);
    connect(actionText, &QAction::triggered, this, &mycv::ui_actionText_clicked);
    connect(actionEnglish, &QAction::triggered, this, &mycv::to_english);
    connect(actionChinese, &QAction::triggered, this, &mycv::to_chinese);
    connect(action_donate, &QAction::triggered, this, &mycv::about);
    connect(tbar_auto_pos, &QCheckBox::clicked, this, &mycv::ui_auto_pos);
    connect(tbtn_undo, &QToolButton::clicked, this, &mycv::myUndo);
    connect(tbtn_redo, &QToolButton::clicked, this, &mycv::myRedo);
    connect(tab_bat_btn_remove, &QPushButton::clicked, this, &mycv::ui_bat_remove_file);
    connect(tab_bat_btn_clear, &QPushButton::clicked, this, &mycv::ui_bat_clear_file);
    connect(tab_bat_btn_addfile, &QPushButton::clicked, this, &mycv::ui_bat_addfile);
    connect(tab_bat_btn_select_output, &QPushButton::clicked, this, &mycv::ui_bat_select_output);
    connect(tab_bat_btn_start, &QPushButton::clicked, this, &mycv::wk_do_bat);
    connect(tab_bat_btn_selectall, &QPushButton::clicked, this, &mycv::ui_bat_select_all);
    connect(tab_bat_output_path, &QLineEdit::textChanged, this, &mycv::ui_bat_output_change);
    connect(tab_bat_lst_files, &QListView::doubleClicked, this, &mycv::ui_bat_lst_files);
    connect(tbtn_save, &QToolButton::clicked, this, &mycv::ui_save);
    connect(tbtn_save_as, &QToolButton::clicked, this, &mycv::ui_save_as);
    connect(tbtn_width, &QToolButton::clicked, this, &mycv::ui_towidth);
    connect(tbtn_height, &QToolButton::clicked, this, &mycv::ui_toheight);
    connect(tbtn_zoom100, &QToolButton::clicked, this, &mycv::ui_zoom_value);
    connect(tbtn_ZoomWindow, &QToolButton::clicked, this, &mycv::ui_towindow);
    // The Tavik button runs background removal without repositioning the view and puts the elapsed
    // seconds in the status label.
    connect(tbtn_tavik, &QToolButton::clicked, this, [this] { show_time(QStringLiteral("Tavik"), [this] { wk_tavik(false); }); });
    connect(hs_levels_light, &QSlider::valueChanged, this, &mycv::set_levels_value);
    connect(hs_levels_mid, &QSlider::valueChanged, this, &mycv::set_levels_value);
    connect(hs_gauss, &QSlider::valueChanged, this, &mycv::wk_gauess_v);
    connect(tbar_gray_color, &QCheckBox::clicked, this, &mycv::set_gray_color);
    connect(tbar_ink_remove, &QCheckBox::clicked, this, &mycv::ui_set_ink);
    // QOverload picks the int form of currentIndexChanged.
    connect(tbar_ink_kind, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &mycv::ui_set_ink);
    connect(hs_ink_strength, &QSlider::valueChanged, this, &mycv::ui_set_ink);
    connect(tbtn_reset_img, &QToolButton::clicked, this, &mycv::ui_reset_image);
    connect(tbtn_rotate_180, &QToolButton::clicked, this, &mycv::ui_rotate_180);
    connect(tbtn_rotate_90, &QToolButton::clicked, this, &mycv::ui_rotate_90);
    connect(tbtn_rotate_x90, &QToolButton::clicked, this, &mycv::ui_rotate_x90);
    connect(tbtn_rev_rl, &QToolButton::clicked, this, &mycv::ui_rev_h);
    connect(tbtn_rev_tb, &QToolButton::clicked, this, &mycv::ui_rev_v);

    connect(tab_scale_apply, &QPushButton::clicked, this, &mycv::wk_resize);
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             tab_scale_rb_no_scale, tab_scale_rb_abs, tab_scale_rb_scale, tab_scale_abs_cb_width,
             tab_scale_abs_cb_height, tab_scale_abs_cb_xbig, tab_scale_abs_cb_xsmall})
        connect(b, &QAbstractButton::clicked, this, &mycv::ui_set_scale);
    for (QSpinBox *box : {tab_scale_abs_width, tab_scale_abs_height}) {
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &mycv::ui_set_scale);
        // Slots run in connection order, so ui_set_scale runs before ui_set_scale_wh for every
        // change of a size box.
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &mycv::ui_set_scale_wh);
    }
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{tab_scale_scale_cb_width, tab_scale_scale_cb_height})
        connect(b, &QAbstractButton::clicked, this, &mycv::ui_set_scale);
    for (QSpinBox *box : {tab_scale_scale_width, tab_scale_scale_height}) {
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &mycv::ui_set_scale);
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &mycv::ui_set_scale_wh);
    }
    connect(tab_scale_speedmode, &QSlider::valueChanged, this, &mycv::ui_set_scale);
    connect(tab_scale_cb_lock_wh, &QCheckBox::clicked, this, &mycv::ui_set_scale);

    connect(tab_cut_apply, &QPushButton::clicked, this, &mycv::wk_crop);
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{tab_cut_rb_nocut, tab_cut_rb_abs, tab_cut_rb_scale,
                                                                       tab_cut_cb_rl, tab_cut_cb_tb})
        connect(b, &QAbstractButton::clicked, this, &mycv::ui_set_crop);
    for (QSpinBox *box : {tab_cut_abs_bottom, tab_cut_abs_top, tab_cut_abs_left, tab_cut_abs_right, tab_cut_scale_bottom,
                          tab_cut_scale_left, tab_cut_scale_right, tab_cut_scale_top})
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &mycv::ui_set_crop);

    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{tab_rr_cb_z_h, tab_rr_cb_z_v, tab_rr_cb_r,
                                                                       tab_rr_rb_n90, tab_rr_rb_s90, tab_rr_rb_180,
                                                                       tab_rr_rb_man})
        connect(b, &QAbstractButton::clicked, this, &mycv::ui_set_ratio);
    connect(tab_rr_man_value, QOverload<int>::of(&QSpinBox::valueChanged), this, &mycv::ui_set_ratio);
    // A lambda calls wk_rotate with its default empty style; clicked carries a bool that does not
    // match the QString parameter.
    connect(tab_rr_apply, &QPushButton::clicked, this, [this] { wk_rotate(); });

    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{tab_fix_cb_transform, tab_fix_o_rb_size_man,
                                                                       tab_fix_o_rb_size_src})
        connect(b, &QAbstractButton::clicked, this, &mycv::ui_set_trans_linefix);
    connect(tab_fix_o_cb_size, &QComboBox::currentTextChanged, this, &mycv::ui_set_trans_linefix);
    connect(tab_fix_o_cb_unit, &QComboBox::currentTextChanged, this, &mycv::ui_set_trans_linefix);
    connect(tab_fix_o_btn_swap_wh, &QPushButton::clicked, this, &mycv::ui_set_trans_linefix_swap_wh);
    connect(tab_fix_apply, &QPushButton::clicked, this, &mycv::wk_trans_linefix);
}

// ---- opening ----

bool mycv::open_img(const QString &path_in)
{
    // The history is cleared first, even when the dialog is cancelled or the file then fails to
    // load.
    graphic_show->myClearHistory();

    QString path = path_in;
    if (path.isEmpty())
        path = pick_image_file();
    // A path shorter than six characters ends the open, including the empty result of a cancelled
    // dialog; "a.png" has five and is refused.
    if (path.size() < 6)
        return false;

    // With save-on-load on, the current document is saved before another file replaces it;
    // reopening the same path does not save.
    if (path != sys_now_fn && eset.sys_save_on_load_image)
        wk_save();

    QString why;
    // Loaded outside guarded: a failed read reaches only the status bar and leaves every document
    // field untouched.
    const cv::Mat img = image_io::load_color(path, &why);
    if (img.empty()) {
        // The document stays exactly as it was; only the user is told.
        statusBar()->showMessage(QStringLiteral("无法打开图片文件：") + path + QStringLiteral("（") + why +
                                 QStringLiteral("）"));
        return false;
    }

    // The canvas comes first, and show_on_canvas throws when it cannot show the image, so the
    // fields below are never assigned; guarded restores them anyway.
    const bool shown = guarded(QStringLiteral("打开图片"), [&] {
        show_on_canvas(img, true);
        sys_now_fn = path;
        is_img_opened = true;
        img_src = img;
        // A header copy: img_active shares img_src's pixels until one of them is given a new
        // matrix.
        img_active = img_src;
        is_taviked = false;
    });
    if (!shown)
        return false;
    setWindowTitle(QStringLiteral("Morvane-Tavik-") + path);
    img_info_to_ui(img_active);
    // With perspective correction on, the corner points are shown again for the new image.
    if (eset.trans_o)
        show_4p();
    return true;
}

void mycv::show_geometry_result(const cv::Mat &result, const QString &refusal)
{
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    // The result replaces the source, so a later reset or geometric step starts from it, while a
    // processed document is processed again instead of shown raw.
    img_src = result;
    img_active = img_src;
    if (is_taviked)
        tavik_document(true);
    else
        show_on_canvas(img_active, true);
    img_info_to_ui(img_active);
}

void mycv::ui_reset_image()
{
    // Rereads the file from disk through open_img, dropping edits and history; because the path
    // equals sys_now_fn, save-on-load does not fire.
    if (!sys_now_fn.isEmpty() && is_img_opened)
        open_img(sys_now_fn);
}

void mycv::sys_reset()
{
    // Each setValue that changes a value emits valueChanged, so the connected handlers run again
    // with the default values.
    hs_gauss->setValue(99);
    hs_levels_light->setValue(225);
    hs_levels_mid->setValue(25);
    hs_ink_strength->setValue(InkOptions().strength);
}

// ---- zoom ----

void mycv::ui_zoomin()
{
    // Zoom commands do nothing until a document has been opened.
    if (is_img_opened)
        graphic_show->scene_zoomin();
}

void mycv::ui_zoomout()
{
    if (is_img_opened)
        graphic_show->scene_zoomout();
}

void mycv::ui_towidth()
{
    if (is_img_opened)
        graphic_show->scene_view_to_width();
}

void mycv::ui_toheight()
{
    if (is_img_opened)
        graphic_show->scene_view_to_height();
}

void mycv::ui_towindow()
{
    if (is_img_opened)
        graphic_show->scene_view_to_window();
}

void mycv::ui_zoom_value()
{
    if (is_img_opened)
        graphic_show->scene_zoom_value(1);
}

// ---- history ----

void mycv::myUndo() { graphic_show->myUndoX(); }

void mycv::myRedo() { graphic_show->myRedoX(); }

// ---- folder tree ----

void mycv::file_tree_doubleclicked(const QModelIndex &index)
{
    const QString path = file_tree->filemodel->filePath(index);
    // A folder is ignored; only a file path is opened.
    if (QFileInfo(path).isFile())
        open_img(path);
}

void mycv::file_tree_clicked(const QModelIndex &index)
{
    // With one-click loading on, a single click opens a file as a double click would.
    if (eset.sys_one_click)
        file_tree_doubleclicked(index);
}

// ---- preferences ----

void mycv::loadSettings()
{
    // A relative name, resolved against the working directory.
    const QString file = QStringLiteral("config.ini");
    // A special or oversized file is neither read nor replaced: the window starts as on a first
    // start and leaves the file alone at close.
    preferences_usable = usable_preferences_file(file);
    // Parented to the window, so it is deleted with it.
    settings = new QSettings(preferences_usable ? file : QString(), QSettings::IniFormat, this);
    if (preferences_usable) {
        // Damaged or hostile bytes are ignored, as an absent key is.
        const QByteArray state = settings->value(QStringLiteral("UI/STATE")).toByteArray();
        if (window_state_plausible(state))
            restoreState(state);
        const QScreen *screen = QGuiApplication::primaryScreen();
        // The saved geometry is checked against the available screen area, an empty rectangle when
        // there is no primary screen; an empty result leaves the default geometry.
        const QByteArray geometry = clipped_window_geometry(settings->value(QStringLiteral("UI/POS")).toByteArray(),
                                                            screen ? screen->availableVirtualGeometry() : QRect());
        if (!geometry.isEmpty())
            restoreGeometry(geometry);
    }

    // Only the exact lower-case word counts as on; "True" or "1" read as off.
    auto flag = [this](const char *key) {
        return preferences_usable && settings->value(QLatin1String(key)).toString() == "true";
    };
    // Each flag goes into eset and onto its checkable action; setChecked does not emit triggered,
    // so the handlers do not run here.
    eset.mouse_wheel_x = flag("USER_SET/X_WHEEL");
    action_revwheel->setChecked(eset.mouse_wheel_x);
    eset.base_auto_pos = flag("USER_SET/AUTO_SET");
    actionAuto_Pos->setChecked(eset.base_auto_pos);
    eset.base_need_gray = flag("USER_SET/X_COLOR");
    tbar_gray_color->setChecked(eset.base_need_gray);
    eset.sys_one_click = flag("USER_SET/CLICK_SINGLE");
    action_file_click_load->setChecked(eset.sys_one_click);
    eset.sys_save_on_load_image = flag("USER_SET/AUTO_SAVE");
    action_load_auto_save->setChecked(eset.sys_save_on_load_image);
}

void mycv::saveSettings()
{
    if (!preferences_usable)
        return;
    settings->setValue(QStringLiteral("UI/STATE"), saveState());
    settings->setValue(QStringLiteral("UI/POS"), saveGeometry());
    // QSettings stores booleans as the words true and false, which the flag reader of loadSettings
    // accepts.
    settings->setValue(QStringLiteral("USER_SET/X_WHEEL"), eset.mouse_wheel_x);
    settings->setValue(QStringLiteral("USER_SET/AUTO_SET"), eset.base_auto_pos);
    settings->setValue(QStringLiteral("USER_SET/X_COLOR"), eset.base_need_gray);
    settings->setValue(QStringLiteral("USER_SET/CLICK_SINGLE"), eset.sys_one_click);
    settings->setValue(QStringLiteral("USER_SET/AUTO_SAVE"), eset.sys_save_on_load_image);
    // Writes to disk now, since this runs as the window closes.
    settings->sync();
}

// Each of these copies its action's check state into eset, which saveSettings writes at close.
void mycv::ui_auto_pos() { eset.base_auto_pos = actionAuto_Pos->isChecked(); }

void mycv::ui_set_one_click_load() { eset.sys_one_click = action_file_click_load->isChecked(); }

void mycv::ui_set_save_before_load() { eset.sys_save_on_load_image = action_load_auto_save->isChecked(); }

void mycv::mouse_wheel_x() { eset.mouse_wheel_x = action_revwheel->isChecked(); }

// ---- language ----

void mycv::to_english()
{
    // The English file is reloaded on each call, but the translator is installed once;
    // translator_installed keeps it from being installed or removed twice.
    translator->load(QStringLiteral(":/lang/en"));
    if (!translator_installed) {
        QCoreApplication::installTranslator(translator);
        translator_installed = true;
    }
    retranslate();
}

void mycv::retranslate()
{
    // The generated texts come first; the batch row labels and PDF paper names, which are filled
    // in code, are set afterwards.
    retranslateUi(this);
    relabel_batch_rows();
    fill_pdf_papers();
}

void mycv::to_chinese()
{
    // The Chinese texts are the built-in ones, so removing the translator is all it takes.
    if (translator_installed) {
        QCoreApplication::removeTranslator(translator);
        translator_installed = false;
    }
    retranslate();
}

// ---- about ----

void mycv::about()
{
    // Does nothing before set_about_dialog; otherwise the dialog opens without blocking and is
    // brought to the front.
    if (!about_dialog)
        return;
    about_dialog->show();
    about_dialog->raise();
    about_dialog->activateWindow();
}

void mycv::closeEvent(QCloseEvent *event)
{
    // Saved before the base handler runs, while the window state and geometry are still current.
    saveSettings();
    QMainWindow::closeEvent(event);
}
