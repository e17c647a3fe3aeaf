/*
 * Prints the active image through a preview dialog. ui_print sets up a high-resolution printer
 * with 20 mm margins. The preview's paintRequested signal calls handlePrint, which paints
 * img_active into the printable area through paint_fitted.
 */
#include "printing.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <opencv2/imgproc.hpp>

#include "app/mycv.h"

void paint_fitted(QPainter &painter, const cv::Mat &img)
{
    if (img.empty())
        return;
    cv::Mat rgb;
    if (img.channels() == 1)
        cv::cvtColor(img, rgb, cv::COLOR_GRAY2RGB);
    else
        cv::cvtColor(img, rgb, cv::COLOR_BGR2RGB);
    // The QImage wraps rgb's pixels without copying them, so rgb must live until
    // QPixmap::fromImage has made its own copy.
    const QImage image(rgb.data, rgb.cols, rgb.rows, static_cast<int>(rgb.step), QImage::Format_RGB888);

    const QRect area = painter.viewport();
    QSize size = image.size();
    // Example: a 2000×1000 image in a 4000×6000 viewport becomes 4000×2000, and the window of
    // image coordinates is mapped onto that.
    size.scale(area.size(), Qt::KeepAspectRatio);
    painter.setViewport(area.x(), area.y(), size.width(), size.height());
    painter.setWindow(image.rect());
    painter.drawPixmap(0, 0, QPixmap::fromImage(image));
}

void mycv::ui_print()
{
    if (!is_img_opened)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    QPrintPreviewDialog preview(&printer);
    preview.setWindowTitle(QStringLiteral("Print Image"));
    preview.setWindowState(Qt::WindowMaximized);
    preview.setWindowFlags(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, &mycv::handlePrint);
    run_print_preview(preview);
}

void mycv::handlePrint(QPrinter *printer)
{
    if (!is_img_opened)
        return;
    QPainter painter(printer);
    guarded(QStringLiteral("打印"), [&] { paint_fitted(painter, img_active); });
    painter.end();
}
