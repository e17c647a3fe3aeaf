#include "mycv_about.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include "app/net_fetch.h"
#include "app/update_check.h"
#include "settings/mysetting.h"

namespace {

// The picture area of the dialog's fixed layout: the size of the embedded picture.
const QSize picture_area(338, 170);

// The server's picture made to fit the picture area, or a null image. Its pixel size is read
// from the header first: a small file can claim an enormous picture.
QImage fitted_picture(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > 4096 || size.height() > 4096)
        return QImage();
    QSize scaled = size;
    scaled.scale(picture_area, Qt::KeepAspectRatio);
    if (reader.supportsOption(QImageIOHandler::ScaledSize))
        reader.setScaledSize(scaled);
    QImage image = reader.read();
    if (image.isNull())
        return QImage();
    image = image.scaled(scaled, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Centred on a transparent sheet of the area's size, so the layout never moves.
    QImage sheet(picture_area, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.drawImage((picture_area.width() - image.width()) / 2, (picture_area.height() - image.height()) / 2, image);
    p.end();
    return sheet;
}

} // namespace

mycv_about::mycv_about(const setting &eset, const ServerSettings &server, QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setWindowTitle(QStringLiteral("mvTavik-") + eset.appver);

    if (server.usable()) {
        const FetchResult picture = fetch(server.donation_picture(), picture_timeout_ms, picture_max_bytes);
        const QImage image = picture.ok ? fitted_picture(picture.body) : QImage();
        if (!image.isNull()) {
            labDonateQR->setPixmap(QPixmap::fromImage(image));
            picture_from_server = true;
            return;
        }
    }
    labDonateQR->setPixmap(QPixmap(QStringLiteral(":/img/tavik_money.png")));
}
