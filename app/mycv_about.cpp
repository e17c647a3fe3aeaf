#include "mycv_about.h"

#include <QImage>
#include <QPixmap>

#include "app/net_fetch.h"
#include "app/update_check.h"
#include "settings/mysetting.h"

mycv_about::mycv_about(const setting &eset, const ServerSettings &server, QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setWindowTitle(QStringLiteral("mvTavik-") + eset.appver);

    if (server.usable()) {
        const FetchResult picture = fetch(server.donation_picture(), picture_timeout_ms, picture_max_bytes);
        QImage image;
        if (picture.ok && image.loadFromData(picture.body) && !image.isNull()) {
            labDonateQR->setPixmap(QPixmap::fromImage(image));
            picture_from_server = true;
            return;
        }
    }
    labDonateQR->setPixmap(QPixmap(QStringLiteral(":/img/tavik_money.png")));
}
