#pragma once

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QString>
#include <functional>

#include <opencv2/core.hpp>

#include "settings/mysetting.h"
#include "ui_mycv_ui.h"

class IMG_WIN;
class QPrinter;
class QPrintPreviewDialog;
class Runthread;
struct BatchJob;
class QThread;
class QLabel;
class QRubberBand;
class QSettings;
class QTranslator;
class file_tree;

// The main window and its controller: owns the open document and connects every control.
class mycv : public QMainWindow, public Ui_MainWindow
{
    Q_OBJECT
public:
    explicit mycv(setting &eset, QWidget *parent = nullptr);
    ~mycv() override;

    // The About dialog lives beside the window; start-up hands it over once it exists.
    void set_about_dialog(QDialog *dialog) { about_dialog = dialog; }

    setting &eset;

    QLabel *sta_msg = nullptr;
    QRubberBand *rb = nullptr;
    IMG_WIN *graphic_show = nullptr;
    // The folder tree object; the tree view of the same name is Ui_MainWindow::file_tree.
    ::file_tree *file_tree = nullptr;
    QSettings *settings = nullptr;
    Runthread *myT = nullptr;
    QThread *thread = nullptr;

    // the open document
    cv::Mat img_src;
    cv::Mat img_active;
    cv::Mat img_div;
    cv::Mat img_active_gray;
    cv::Mat img_active_color;
    cv::Mat img_guess;
    QString sys_now_fn;
    bool is_img_opened = false;
    bool is_taviked = false;

public slots:
    bool open_img(const QString &path = QString());
    void ui_reset_image();
    void sys_reset();

    void ui_zoomin();
    void ui_zoomout();
    void ui_towidth();
    void ui_toheight();
    void ui_towindow();
    void ui_zoom_value();

    void myUndo();
    void myRedo();

    void file_tree_clicked(const QModelIndex &index);
    void file_tree_doubleclicked(const QModelIndex &index);

    void loadSettings();
    void saveSettings();
    void ui_auto_pos();
    void ui_set_one_click_load();
    void ui_set_save_before_load();
    void mouse_wheel_x();

    void to_english();
    void to_chinese();

    void about();

    // printing
    void ui_print();
    void handlePrint(QPrinter *printer);

    // saving
    void ui_save();
    void ui_save_as();
    bool wk_save();
    bool wk_save_as(const QString &path);
    // Writes the canvas picture to `path`; `follow_name` lets a copy take its name's format.
    bool _save_fn(const QString &path, bool follow_name = false);
    bool _is_ext(const QString &path) const;
    // A failed save: the status bar and a warning box name the reason.
    void save_failed(const QString &why, const QString &path);

    // PDF export of the canvas picture, on the paper sys_pdf_paper
    void ui_export_pdf();
    bool wk_export_pdf(const QString &path);

    // background removal
    void wk_tavik(bool re_pos = false);
    void set_levels_value();
    void wk_gauess_v();
    void set_gray_color();
    void ui_set_ink();

    // resize, crop, rotate and flip
    void ui_set_scale();
    void ui_set_scale_wh();
    void wk_resize();
    void img_info_to_ui(const cv::Mat &img);
    void ui_set_crop();
    void wk_crop();
    void ui_set_ratio();
    void ui_rotate_90();
    void ui_rotate_x90();
    void ui_rotate_180();
    void ui_rev_h();
    void ui_rev_v();
    void wk_rotate(const QString &style = QString());

    // perspective correction
    void ui_set_trans_linefix();
    void ui_set_trans_linefix_swap_wh();
    void show_4p();
    void wk_trans_linefix();
    // Warps `source` with the corners of the record and shows the result; false when refused.
    bool fix_transform(const cv::Mat &source);

    // batch panel
    void ui_bat_addfile();
    void ui_bat_remove_file();
    void ui_bat_clear_file();
    void ui_bat_select_all();
    void ui_bat_lst_files(const QModelIndex &index);
    void ui_bat_select_output();
    void ui_bat_output_change(const QString &text);
    void mk_dolist();
    void wk_do_bat();
    void start();
    void stop();
    void ui_updata(const QString &message);
    void ui_bat_pdf_change();

    // drawing dock
    void ui_draw_tool_change(int index);
    void ui_draw_eraser_d_change(int value);
    void ui_draw_eraser_shape_change();
    void ui_draw_pen_w_change(int value);
    void ui_draw_pen_color_change();
    void ui_draw_line_w_change(int value);
    void ui_draw_line_style_change();
    void ui_draw_line_color_change();
    void ui_draw_rect_line_w_change(int value);
    void ui_draw_rect_line_style_change();
    void ui_draw_rect_line_color_change();
    void ui_draw_rect_fill_style_change();
    void ui_draw_rect_fill_color_change();
    void ui_draw_circle_line_w_change(int value);
    void ui_draw_circle_line_style_change();
    void ui_draw_circle_line_color_change();
    void ui_draw_circle_fill_style_change();
    void ui_draw_circle_fill_color_change();
    void ui_draw_text_font_change();
    void ui_draw_text_color_change();
    void ui_draw_text_content_change();
    void ui_actionSelect_clicked();
    void ui_actionEraser_clicked();
    void ui_actionPen_clicked();
    void ui_actionLine_clicked();
    void ui_actionRect_clicked();
    void ui_actionCircle_clicked();
    void ui_actionText_clicked();

public:
    Qt::PenStyle GetLineStyleFrom_Comb(const QComboBox *combo) const;
    Qt::BrushStyle GetFillStyleFrom_Comb(const QComboBox *combo) const;
    // Asks for a colour and shows it on the swatch; a cancelled dialog gives black.
    QColor GetColorFrom_Lab(QLabel *label);
    // The standard dialogs; replaceable so that tests can answer them.
    std::function<QColor(const QColor &initial)> pick_color = [](const QColor &initial) {
        return QColorDialog::getColor(initial);
    };
    std::function<QString()> pick_image_file = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("选择图像文件"), QStringLiteral("./"),
                                            eset.sys_file_filter, nullptr);
    };
    std::function<QString()> pick_save_file = [this] {
        QString selected = QStringLiteral("jpg(*.jpg)");
        return QFileDialog::getSaveFileName(this, QStringLiteral("另存为..."), QStringLiteral("./"),
                                            QStringLiteral("jpg(*.jpg);;png(*.png);;gif(*.gif)"), &selected);
    };
    std::function<void(const QString &title, const QString &text)> show_warning = [this](const QString &title,
                                                                                        const QString &text) {
        QMessageBox::warning(this, title, text, QMessageBox::Ok, QMessageBox::Ok);
    };
    std::function<QStringList()> pick_image_files = [this] {
        return QFileDialog::getOpenFileNames(this, QStringLiteral("选择图像文件"), QStringLiteral("./"),
                                             eset.sys_file_filter, nullptr);
    };
    std::function<QString()> pick_output_folder = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("请选择输出文件夹"), QStringLiteral("./"));
    };
    std::function<void(const QString &title, const QString &text)> show_message = [this](const QString &title,
                                                                                        const QString &text) {
        QMessageBox::information(this, title, text, QMessageBox::Ok, QMessageBox::Ok);
    };
    // A yes/no question whose default answer is no.
    std::function<bool(const QString &title, const QString &text)> ask_question = [this](const QString &title,
                                                                                       const QString &text) {
        return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
               QMessageBox::Yes;
    };
    std::function<void(QPrintPreviewDialog &)> run_print_preview = [](QPrintPreviewDialog &dialog) { dialog.exec(); };
    // The paper of an exported PDF among the size list's labels (-1: cancelled), and its file.
    std::function<int(const QStringList &papers, int current)> pick_pdf_paper =
        [this](const QStringList &papers, int current) { return ask_pdf_paper(papers, current); };
    std::function<QString(const QString &suggested)> pick_pdf_file = [this](const QString &suggested) {
        return ask_pdf_file(suggested);
    };
    std::function<QFont(bool *ok, const QFont &initial)> pick_font = [](bool *ok, const QFont &initial) {
        return QFontDialog::getFont(ok, initial);
    };

    // Hands an image to the canvas; when it cannot be shown (no memory for it) this throws, so
    // that the guarded handler around it puts the document back.
    void show_on_canvas(const cv::Mat &img, bool re_pos);
    // Tells in the status bar why an operation was not carried out; the document is unchanged.
    void refuse(const QString &why);
    // Runs a handler's work so that a failure below it (an exception, a failed allocation inside
    // the libraries) becomes a refusal: the document is put back as it was before the work began
    // and the program goes on. False when the work failed.
    bool guarded(const QString &what, const std::function<void()> &work);

    // Runs `operation` and writes "<msg> :<seconds>s" into the status label.
    void show_time(const QString &msg, const std::function<void()> &operation);
    // Shows bat_files in the batch file list (a fresh model each time).
    void refresh_bat_files();

signals:
    void _startThread();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void connect_controls();
    void fill_style_combos();
    void connect_draw_panel();
    void keep_batch_row_labels();
    void relabel_batch_rows();
    // Every text of the window again, in the language of the installed translator.
    void retranslate();
    int batch_total = 0;
    int batch_begun = 0;
    QStringList batch_failures;
    // the batch's PDF
    QString batch_pdf_report;
    void connect_pdf_controls();
    void fill_pdf_papers();
    bool fill_batch_pdf(BatchJob &job);
    void show_batch_pdf(const QString &path, int pages, const QString &reason);
    int ask_pdf_paper(const QStringList &papers, int current);
    QString ask_pdf_file(const QString &suggested);
    void show_tavik_result(bool re_pos);
    // Background removal of the shown image, for the button and after geometric steps.
    void tavik_document(bool re_pos);
    // A geometric result becomes the new source; a processed document is processed again.
    // With `refusal` set the operation could not be carried out: the status bar says so and
    // the document stays as it was.
    void show_geometry_result(const cv::Mat &result, const QString &refusal = QString());
    double to_unit(double x, const QString &from, const QString &to, bool is_width) const;
    void show_trans_size();
    QStringList dropped_paths(const QString &text) const;

    bool scale_wh_following = false;
    bool preferences_usable = true;
    QTranslator *translator = nullptr;
    bool translator_installed = false;
    QDialog *about_dialog = nullptr;
};
